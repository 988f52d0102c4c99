/*
 * Checks that a left click in the address bar named Text1 asks the shell to open an address taken
 * from the bar's text, and that the click leaves the text unchanged. The fixture's shell records
 * each open request in shell.opened, which the tests read after the clicks.
 */
#include "support/Form1Fixture.h"

#include "support/Printing.h"
#include "support/Text.h"

#include <QLineEdit>
#include <QTest>

namespace {

using support::S;

using UrlBarClick = Form1Fixture;

TEST_F(UrlBarClick, OpensTheSecondSpaceSeparatedFieldOrTheWholeText) {
    // The text is split at single spaces. When there is a second field, that field is opened: "one
    // two three" opens "two". When there is no space, the whole text is opened. Two spaces leave
    // the second field empty, so "" is opened. A leading space makes the first field empty and the
    // address the second.
    const std::pair<const char*, const char*> cases[] = {
        {"Site http://example.com/", "http://example.com/"},
        {"http://example.com/", "http://example.com/"},
        {"one two three", "two"},
        {"Site  http://example.com/", ""},
        {" http://example.com/", "http://example.com/"},
        {"", ""},
    };
    Start();
    auto& bar = Find<QLineEdit>("Text1");
    for (const auto& [text, url] : cases) {
        // Clearing the record before each case means each case checks only the requests made by
        // its own click.
        shell.opened.clear();
        bar.setText(S(text));

        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

        EXPECT_EQ(shell.opened, QStringList{S(url)}) << text;
        EXPECT_EQ(bar.text(), S(text));
    }
}

TEST_F(UrlBarClick, EveryClickOpensAgain) {
    Start();
    auto& bar = Find<QLineEdit>("Text1");

    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));

    // Two clicks at different points give two equal requests: a click opens the address again even
    // though it was opened just before.
    EXPECT_EQ(shell.opened, QStringList(2, S("https://www.aol.com/")));
}

} // namespace
