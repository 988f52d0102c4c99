/*
 * Checks that FormActivation runs its callback when the form first becomes active and again when
 * activation comes back to it from the program's other window, while activating that other window
 * adds no call.
 */
#include "platform/forms/FormActivation.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

bool MakeActive(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

TEST(FormActivation, RaisedOnFirstActivationAndOnComingBackFromAnotherOwnWindow) {
    QWidget form;
    QWidget other;
    int activations = 0;
    new platform::FormActivation(form, [&] { ++activations; });

    form.show();
    ASSERT_TRUE(MakeActive(form));
    EXPECT_EQ(activations, 1);

    other.show();
    ASSERT_TRUE(MakeActive(other));
    EXPECT_EQ(activations, 1);

    ASSERT_TRUE(MakeActive(form));
    EXPECT_EQ(activations, 2);
}

} // namespace
