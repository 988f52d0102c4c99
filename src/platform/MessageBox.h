#pragma once

#include <QString>

namespace platform {

// Tells the user something, or asks a question, in a box that waits for the answer.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Tells why a command failed.
    virtual void ShowFailure(const QString& text) = 0;
    // Tells what was done.
    virtual void ShowNote(const QString& text) = 0;
    // Asks whether to do what `doText` says: true for it. The other answer, `keepText`, is the
    // default, and what Escape or closing the box gives: nothing is let go without a word.
    virtual bool Confirm(const QString& text, const QString& doText, const QString& keepText) = 0;
};

} // namespace platform
