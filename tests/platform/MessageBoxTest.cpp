#include "platform/WidgetMessageBox.h"
#include "support/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using support::S;

TEST(WidgetMessageBox, AFailureWaitsAsAWarningForOkAndShowsItsTextAsItIs) {
    const QString text = S("/tmp/<b>list</b>.dat can't be read: Permission denied.");
    bool shown = false;
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = true;
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->windowTitle(), S("Tarnwick"));
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    look.start(0);

    platform::WidgetMessageBox().ShowFailure(text);

    EXPECT_TRUE(shown);
}

} // namespace
