#include "common/Module1.h"
#include "editing/Form2.h"
#include "help/AboutContent.h"
#include "support/Form1Fixture.h"
#include "support/Text.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <cstdlib>
#include <functional>

namespace {

using support::S;

using DoubleClick = Form1Fixture;

// Through the window, as the window system reports it: press, release, press, release in quick
// succession, which Qt turns into press, release, double-click, release for the control.
void DoubleClickOn(QWidget& control) {
    QWidget& window = *control.window();
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                       control.mapTo(&window, QPoint(4, 4)));
}

TEST_F(DoubleClick, IsOneClickForEveryControlThatReactsToClicks) {
    const struct {
        const char* control;
        std::function<QWidget&()> show;
        std::function<bool()> clickedOnce;
    } cases[] = {
        {"the URL bar", [this]() -> QWidget& { return Find<QWidget>("Text1"); },
         [this] { return shell.opened == QStringList{S("https://www.aol.com/")}; }},
        {"the drop-down button", [this]() -> QWidget& { return Find<QWidget>("Picture1"); },
         [this] { return !Module1::Collapsed && std::abs(OuterHeight() - 3690) <= OnePixel; }},
        {"the About link",
         [this]() -> QWidget& {
             Trigger("h_about");
             return Dialog()->LinkLabel();
         },
         [this] { return shell.opened == QStringList{help::MakerAddress}; }},
    };
    for (const auto& row : cases) {
        form.reset();
        Module1::Reset();
        shell.opened.clear();
        Start();
        QWidget& control = row.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(control.window())) << row.control;

        DoubleClickOn(control);

        EXPECT_TRUE(row.clickedOnce())
            << row.control << ", opened: " << shell.opened.join(u' ').toStdString();
    }
}

} // namespace
