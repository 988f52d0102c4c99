/*
 * Answers WidgetMessageBox's blocking dialogs from a zero-delay single-shot timer. The timer fires
 * inside the dialog's own event loop, finds the box as the active modal widget, checks it and
 * answers it. That lets ShowFailure or Confirm return. A failure must be a plain-text warning with
 * only Ok. Confirm must return true only for its first button.
 */
#include "platform/WidgetMessageBox.h"
#include "support/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using support::S;

TEST(WidgetMessageBox, AFailureWaitsAsAWarningForOkAndShowsItsTextAsItIs) {
    // The markup shows whether the text is rendered; the PlainText check requires it to stay as
    // written.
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
    // Started before the blocking call, so it fires once the dialog's loop runs events.
    look.start(0);

    platform::WidgetMessageBox().ShowFailure(text);

    // Without this flag, a dialog the timer never found would leave the test passing with no
    // checks made.
    EXPECT_TRUE(shown);
}

// A question that could let something go is answered "keep" by every way of leaving it but the
// one button that says otherwise.
TEST(WidgetMessageBox, AQuestionKeepsUnlessItsOtherAnswerIsChosen) {
    // Escape, Return on the default, closing the window, button 1 (Keep) and button 0 (Discard);
    // the lambda checks this order before answering.
    const std::vector<std::pair<const char*, std::function<void(QMessageBox&)>>> answers = {
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"Enter on the default", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"the window closed", [](QMessageBox& box) { box.close(); }},
        {"the keep button", [](QMessageBox& box) { box.buttons().at(1)->click(); }},
        {"the do button", [](QMessageBox& box) { box.buttons().at(0)->click(); }}};
    for (const auto& [name, answer] : answers) {
        QTimer look;
        look.setSingleShot(true);
        // The structured binding is captured through a named reference, because a lambda cannot
        // capture a structured binding directly before C++20.
        QObject::connect(&look, &QTimer::timeout, [&, &answer = answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            ASSERT_EQ(box->buttons().size(), 2);
            EXPECT_EQ(box->buttons().at(0)->text(), S("Discard"));
            EXPECT_EQ(box->defaultButton()->text(), S("Keep"));
            answer(*box);
        });
        look.start(0);

        const bool done =
            platform::WidgetMessageBox().Confirm(S("Discard them?"), S("Discard"), S("Keep"));

        // Only clicking Discard counts as done; every other way out of the box answers Keep.
        EXPECT_EQ(done, QByteArray(name) == "the do button") << name;
    }
}

} // namespace
