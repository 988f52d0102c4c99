// Every window in every layout, drawn in the program's font: each visible label's and button's
// text fits inside its control, the control inside its window, and no text lies over another.
// The test runs once at 96 dots per inch and once with Qt's scale factor 2, as on a screen of
// 192 dots per inch.

#include "editing/Form2.h"
#include "help/HelpCommands.h"
#include "import/Form3.h"
#include "import/PickList.h"
#include "platform/forms/ProgramFont.h"
#include "support/Form1Fixture.h"
#include "support/Text.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

using editing::Form2;
using support::S;

// The space that a control's text takes, with the margins that the style draws around it.
QSize TextSpace(const QWidget& control, const QString& text) {
    // With Qt::TextShowMnemonic, an ampersand that marks a shortcut is not measured as drawn text,
    // and each line of a multi-line text adds to the height.
    const QSize textSize = control.fontMetrics().size(Qt::TextShowMnemonic, text);
    // A label keeps its margin and frame on every side, so twice their sum is added to both width
    // and height. For example, a margin of 2 and a frame of 1 add 6 by 6.
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return textSize + QSize(2 * (label->margin() + label->frameWidth()),
                                2 * (label->margin() + label->frameWidth()));
    // Other controls are buttons here, and only the style's button margin is added, to the width
    // alone.
    const int margin = control.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &control);
    return textSize + QSize(margin, 0);
}

void ExpectTextsFit(const QWidget& window, const std::string& layout) {
    // An ASSERT in a void function returns at once, so a hidden window gets no further checks.
    ASSERT_TRUE(window.isVisible()) << layout;
    const QRect inside = window.rect();
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            text = button->text();
        // Controls without text, and controls hidden within the window, such as ones in a hidden
        // parent, are skipped.
        if (text.isEmpty() || !control->isVisibleTo(&window))
            continue;
        const std::string where = layout + ", " + text.toStdString();
        const QSize needed = TextSpace(*control, text);
        EXPECT_LE(needed.width(), control->width()) << where;
        EXPECT_LE(needed.height(), control->height()) << where;
        // The control's rectangle is mapped into window coordinates, so a control cut off by any
        // window edge fails the containment check.
        const QRect placed(control->mapTo(&window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(inside.contains(placed)) << where;
    }
}

// What shows text in a window: its control, or none for a line printed on the item dialog.
struct TextBox {
    // Null for a line that the item dialog prints itself; such a line is then compared with every
    // other box.
    const QWidget* control;
    // Used only to name the box in failure messages.
    std::string what;
    // In the window's coordinates, so boxes from different parents can be compared.
    QRect box;
};

std::vector<TextBox> TextBoxes(const QWidget& window) {
    std::vector<TextBox> boxes;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            text = button->text();
        else if (qobject_cast<const QLineEdit*>(control) != nullptr)
            text = control->objectName();
        if (text.isEmpty() || !control->isVisibleTo(&window))
            continue;
        boxes.push_back({control,
                         text.toStdString(),
                         {control->mapTo(&window, QPoint(0, 0)), control->size()}});
    }
    // Only the item dialog adds printed lines. A line whose rectangle is empty is left out, and
    // its trimmed text names it in messages.
    if (const auto* dialog = qobject_cast<const Form2*>(&window)) {
        for (int line = 0; line < dialog->PrintedLines().size(); ++line) {
            const QRect printed = dialog->PrintedTextRect(line);
            if (!printed.isEmpty())
                boxes.push_back(
                    {nullptr, dialog->PrintedLines()[line].trimmed().toStdString(), printed});
        }
    }
    return boxes;
}

void ExpectNoTextsOverlap(const QWidget& window, const std::string& layout) {
    const std::vector<TextBox> boxes = TextBoxes(window);
    // The second box always starts after the first, so each unordered pair is checked once: 4
    // boxes give 6 checks.
    for (auto first = boxes.begin(); first != boxes.end(); ++first) {
        for (auto second = first + 1; second != boxes.end(); ++second) {
            // A control's own parts (a line edit's buttons) lie inside it.
            if (first->control != nullptr && second->control != nullptr &&
                (first->control->isAncestorOf(second->control) ||
                 second->control->isAncestorOf(first->control)))
                continue;
            // QRect::intersects is false for boxes that only share an edge, so controls placed
            // edge to edge pass.
            EXPECT_FALSE(first->box.intersects(second->box))
                << layout << ": \"" << first->what << "\" overlaps \"" << second->what << "\"";
        }
    }
}

void ExpectReadable(const QWidget& window, const std::string& layout) {
    ExpectTextsFit(window, layout);
    ExpectNoTextsOverlap(window, layout);
}

class TextsFit : public Form1Fixture {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        // The program font is set before Start so that every window is laid out in the font the
        // checks measure.
        platform::UseProgramFont();
        // The third line's name has no spaces, so the "already listed" label cannot break it at a
        // word.
        WriteList({support::Line("ZU01", "News"), support::Line("ZU01 01", "Daily http://a/"),
                   support::Line("ZU01 02", "The-daily-news-of-every-town-in-the-country "
                                            "http://long.example/")});
        Start();
    }
};

// The dialog prints when the window system has activated it.
bool Printed(const Form2& dialog) {
    // Waits up to 5000 ms; false means the dialog never printed a line.
    return QTest::qWaitFor([&] { return !dialog.PrintedLines().isEmpty(); }, 5000);
}

TEST_F(TextsFit, MainWindowFoldedAndUnfolded) {
    const QMenuBar& menus = *form->menuBar();
    // The menu bar's wanted width is checked before and after ClickPicture, which changes the main
    // window's layout; the readability check covers the layout left by the click.
    EXPECT_LE(menus.sizeHint().width(), menus.width());
    ClickPicture();
    EXPECT_LE(menus.sizeHint().width(), menus.width());
    ExpectReadable(*form, "main window");
}

TEST_F(TextsFit, ItemDialogInEveryLayout) {
    // Items follow the list's line order: 1 is the group News and 2 is the address Daily, as the
    // rename cases below show.
    Select(1);
    WhileWaiting("e_addURL", [](Form2& dialog) {
        ASSERT_TRUE(Printed(dialog));
        ExpectReadable(dialog, "Add URL");
        dialog.UrlField().setText(S("HTTP://A"));
        ASSERT_TRUE(dialog.ListedLabel().isVisibleTo(&dialog));
        ExpectReadable(dialog, "Add URL, a listed address");
        dialog.UrlField().setText(S("http://long.example"));
        // The label breaks before "as" to fit the long name, while the tooltip keeps the whole
        // text on one line.
        EXPECT_TRUE(dialog.ListedLabel().text().startsWith(S("Already in News\nas The-daily")));
        EXPECT_EQ(dialog.ListedLabel().toolTip(),
                  S("Already in News as The-daily-news-of-every-town-in-the-country"));
        ExpectReadable(dialog, "Add URL, a listed address with a long name");
    });
    WhileWaiting("e_addgroup", [](Form2& dialog) { ExpectReadable(dialog, "Add group"); });
    WhileWaiting("e_rename", [](Form2& dialog) { ExpectReadable(dialog, "Rename a group"); });
    Select(2);
    WhileWaiting("e_rename", [](Form2& dialog) { ExpectReadable(dialog, "Rename a URL"); });
    // Delete and About are opened directly, not through WhileWaiting, so the test waits for the
    // printing itself and unloads each dialog before the next one opens.
    form->Commands().Delete();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(Printed(*Dialog()));
    ExpectReadable(*Dialog(), "Delete");
    form->Commands().Dialog().Unload();
    form->Help().About();
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(Printed(*Dialog()));
    ExpectReadable(*Dialog(), "About");
    form->Commands().Dialog().Unload();
}

TEST_F(TextsFit, PickListFromBothSources) {
    Select(1);
    WhileWaiting("e_addURL", [&](Form2& dialog) {
        // Each source button loads a pick list; the list just loaded is checked before the other
        // button replaces it.
        QTest::mouseClick(&dialog.BrowserButton(), Qt::LeftButton);
        ASSERT_NE(form->Picks().Loaded(), nullptr);
        ExpectReadable(*form->Picks().Loaded(), "pick list, browser");
        QTest::mouseClick(&dialog.FavoritesButton(), Qt::LeftButton);
        ASSERT_NE(form->Picks().Loaded(), nullptr);
        ExpectReadable(*form->Picks().Loaded(), "pick list, Favorites");
    });
}

} // namespace
