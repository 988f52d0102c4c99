#pragma once

#include "editing/EditCommands.h"
#include "editing/Form2.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace support {

// Runs `inside` while the command that `open` starts waits for the item dialog. The dialog is
// closed afterwards whatever `inside` did, so that a failed check can't leave the wait hanging.
inline void WhileDialogWaits(editing::EditCommands& commands, const std::function<void()>& open,
                             const std::function<void(editing::Form2&)>& inside) {
    bool ran = false;
    // A timer of this call's own: if the command does not wait, it goes with the call unfired.
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        ran = true;
        if (editing::Form2* dialog = commands.Dialog().Loaded())
            inside(*dialog);
        else
            ADD_FAILURE() << "the command did not open the item dialog";
        commands.Dialog().Unload();
    });
    look.start(0);
    open();
    EXPECT_TRUE(ran) << "the command did not wait";
}

} // namespace support
