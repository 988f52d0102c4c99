// The real Firefox ESR (headless) and the real Chromium (on an X server of its own) of the system
// run with two tabs each in a home folder of the test's own; the real program, started with that
// home folder, must list all four tabs in "Add from the browser" and Firefox's own default
// bookmarks, long addresses whole, in "Add from IE Favorites", and a pick must fill the dialog.
// The pick list's rows are read as a user could copy them: Ctrl+C copies a list's current row.

#include "browsers/ChromiumOpenWindows.h"
#include "browsers/Firefox.h"
#include "store/ListFile.h"
#include "support/Processes.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using namespace support;

// The browsers take some seconds to start and to write their session files.
constexpr int BrowserStartMs = 60'000;
// The pick list's rows are read one by one; a list longer than this is a fault of its own.
constexpr int MaxRows = 50;
// The INI reader's buffer of old cut every address at 127 characters.
constexpr int CutAddressLength = 127;
const QString NothingCopied = u"(nothing copied)"_s;

// Addresses of a port where nothing listens: the browsers show their error page, and keep the
// address in the tab as they would a page that loaded. The pick takes only web addresses.
const QStringList FirefoxPages = {u"http://127.0.0.1:9/firefox-first"_s,
                                  u"http://127.0.0.1:9/firefox-second"_s};
const QStringList ChromiumPages = {u"http://127.0.0.1:9/chromium-first"_s,
                                   u"http://127.0.0.1:9/chromium-second"_s};

int Pixels(int twips) {
    return static_cast<int>(std::lround(twips * 96 / 1440.0));
}

QProcessEnvironment BrowserEnvironment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.remove(u"XDG_CONFIG_HOME"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"DISPLAY"_s);
    return environment;
}

// Firefox makes the profile, listed in profiles.ini of the home folder as a user's is. The
// test's own profile sets two preferences in the file that a user may write: the session is
// written every half second instead of every 15, and the first start opens no tab of its own
// (the privacy notice) beside the test's two.
std::optional<QString> MakeFirefoxProfile(const QString& firefox, const QString& home,
                                          std::string& error) {
    QProcess create;
    create.setProcessEnvironment(BrowserEnvironment(home));
    create.start(firefox, {u"--headless"_s, u"-CreateProfile"_s, u"e2e"_s});
    if (!create.waitForFinished(BrowserStartMs) || create.exitCode() != 0) {
        error = "firefox could not make a profile: " + Describe(create);
        return std::nullopt;
    }
    const QDir root(home + u"/.config/mozilla/firefox"_s);
    const QStringList made = root.entryList({u"*.e2e"_s}, QDir::Dirs);
    QFile preferences(root.filePath(made.value(0)) + u"/user.js"_s);
    if (made.size() != 1 || !preferences.open(QIODevice::WriteOnly) ||
        preferences.write("user_pref(\"browser.sessionstore.interval\", 500);\n"
                          "user_pref(\"datareporting.policy.firstRunURL\", \"\");\n") < 0) {
        error = "no profile of the test's in " + root.path().toStdString();
        return std::nullopt;
    }
    return root.filePath(made.value(0));
}

// The bookmarks as a plain query of the database finds them, as the Favorites list shows them:
// the title, three spaces, the address. A fresh profile has no tags, whose rows would be
// bookmarks too. The running browser keeps recent changes in the log, so it is read on a copy.
std::optional<QStringList> PlacesEntries(const QString& profile, std::string& error) {
    QTemporaryDir copy;
    const QString database = copy.filePath(u"places.sqlite"_s);
    if (!QFile::copy(profile + u"/places.sqlite"_s, database) ||
        !QFile::copy(profile + u"/places.sqlite-wal"_s, database + u"-wal"_s)) {
        error = "places.sqlite could not be copied";
        return std::nullopt;
    }
    sqlite3* connection = nullptr;
    sqlite3_stmt* query = nullptr;
    QStringList entries;
    if (sqlite3_open(QFile::encodeName(database).constData(), &connection) == SQLITE_OK &&
        sqlite3_prepare_v2(connection,
                           "SELECT b.title, p.url FROM moz_bookmarks b "
                           "JOIN moz_places p ON p.id = b.fk WHERE b.type = 1",
                           -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW) {
            const auto text = [&](int column) {
                return QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(query, column)));
            };
            entries.append(text(0).simplified() + u"   "_s + text(1));
        }
    }
    sqlite3_finalize(query);
    if (entries.isEmpty())
        error = std::string("no bookmarks queried: ") + sqlite3_errmsg(connection);
    sqlite3_close(connection);
    return entries.isEmpty() ? std::nullopt : std::optional(entries);
}

QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

qsizetype LongestAddress(const QStringList& entries) {
    qsizetype longest = 0;
    for (const QString& entry : entries)
        longest = std::max(longest, entry.section(u"   "_s, 1).size());
    return longest;
}

std::vector<std::string> ToStd(const QStringList& lines) {
    std::vector<std::string> result;
    for (const QString& line : lines)
        result.push_back(line.toStdString());
    return result;
}

class BrowsersEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        firefox_ = QStandardPaths::findExecutable(u"firefox-esr"_s);
        chromium_ = QStandardPaths::findExecutable(u"chromium"_s);
        if (firefox_.isEmpty() || chromium_.isEmpty())
            GTEST_SKIP() << "the firefox-esr and chromium packages are not both installed";
        ASSERT_TRUE(home_.isValid() && folder_.isValid());
        // The readers in this process look for the browsers' files where the programs do.
        qunsetenv("XDG_CONFIG_HOME");
    }

    void StartBrowsers() {
        std::string error;
        const std::optional<QString> profile = MakeFirefoxProfile(firefox_, home_.path(), error);
        ASSERT_TRUE(profile) << error;
        firefoxProfile_ = *profile;
        firefoxProcess_.process.setProcessEnvironment(BrowserEnvironment(home_.path()));
        firefoxProcess_.process.start(
            firefox_,
            QStringList{u"--headless"_s, u"--no-remote"_s, u"-P"_s, u"e2e"_s} + FirefoxPages);
        ASSERT_TRUE(firefoxProcess_.process.waitForStarted()) << Describe(firefoxProcess_.process);

        ASSERT_TRUE(chromiumScreen_.Start({}, error)) << error;
        QProcessEnvironment environment = BrowserEnvironment(home_.path());
        environment.insert(u"DISPLAY"_s, chromiumScreen_.Display());
        chromiumProcess_.process.setProcessEnvironment(environment);
        chromiumProcess_.process.start(
            chromium_, QStringList{u"--no-sandbox"_s, u"--no-first-run"_s,
                                   u"--no-default-browser-check"_s, u"--password-store=basic"_s} +
                           ChromiumPages);
        ASSERT_TRUE(chromiumProcess_.process.waitForStarted())
            << Describe(chromiumProcess_.process);

        // Both have written their sessions with both tabs once the readers see them: a pick list
        // opened earlier would rightly miss them.
        const std::vector<browsers::WindowTabs> firefoxTabs = {FirefoxPages};
        const std::vector<browsers::WindowTabs> chromiumTabs = {ChromiumPages};
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return browsers::FirefoxOpenWindows(home_.path()) == firefoxTabs &&
                       browsers::ChromiumOpenWindows(home_.path()) == chromiumTabs;
            },
            BrowserStartMs))
            << "the browsers did not write their sessions with both tabs";
    }

    void StartProgram() {
        program_ = folder_.filePath(u"tarnwick"_s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARNWICK_BINARY), program_));
        listPath_ = folder_.filePath(store::ListFileName);
        QFile list(listPath_);
        const QByteArray bytes = store::ScrambledListBytes(u"ZU01\\*\\Picked\r\n"_s);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly) && list.write(bytes) == bytes.size());
        list.close();

        std::string error;
        ASSERT_TRUE(session_.Start({.windowManager = true}, error)) << error;
        QProcessEnvironment environment = EnvironmentFor(Display());
        environment.insert(u"HOME"_s, home_.path());
        environment.remove(u"XDG_CONFIG_HOME"_s);
        tarnwick_.process.setProcessEnvironment(environment);
        tarnwick_.process.setProcessChannelMode(QProcess::ForwardedChannels);
        tarnwick_.process.start(program_, {});
        ASSERT_TRUE(tarnwick_.process.waitForStarted(StepTimeoutMs)) << Describe(tarnwick_.process);
        const std::optional<QString> main = WaitForWindow(Display(), u"Tarnwick"_s, error);
        ASSERT_TRUE(main) << error;
        main_ = *main;

        // The drop-down button at the right end of the URL bar unfolds the tree.
        const std::optional<Geometry> inside = WindowGeometry(Display(), main_, error);
        ASSERT_TRUE(inside) << error;
        urlBarMiddle_ = inside->height - Pixels(135);
        ClickIn(main_, inside->width - Pixels(150), urlBarMiddle_);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const std::optional<Geometry> now = WindowGeometry(Display(), main_, error);
                return now && now->height > inside->height;
            },
            StepTimeoutMs));
    }

    const QString& Display() const { return session_.Display(); }

    void Run(const QStringList& xdotoolArguments) const {
        std::string error;
        ASSERT_TRUE(Xdotool(Display(), xdotoolArguments, error)) << error;
    }

    void ClickIn(const QString& window, int x, int y) const {
        std::string error;
        ASSERT_TRUE(support::ClickIn(Display(), window, x, y, error)) << error;
    }

    // Selects the group, the tree's first row (an added URL goes into the selected group), and
    // opens Edit, Add URL; then the pick list through the dialog's button.
    QString OpenPickList(int buttonTop, const QString& title) {
        ClickIn(main_, Pixels(1000), urlBarMiddle_ + Pixels(270));
        Run({u"key"_s, u"--clearmodifiers"_s, u"alt+e"_s});
        std::string error;
        EXPECT_TRUE(WaitForVisibleWindows(Display(), tarnwick_.process.processId(), 2, error))
            << error;
        Run({u"key"_s, u"Return"_s});
        const std::optional<QString> dialog = WaitForWindow(Display(), u"Add URL"_s, error);
        EXPECT_TRUE(dialog) << error;
        dialog_ = dialog.value_or(QString());
        // The buttons stand at 2460 twips, 1815 wide.
        ClickIn(dialog_, Pixels(2460 + 900), Pixels(buttonTop + 150));
        const std::optional<QString> pickList = WaitForWindow(Display(), title, error);
        EXPECT_TRUE(pickList) << error;
        return pickList.value_or(QString());
    }

    // The list's current row, as Ctrl+C copies it. The clipboard is given to a placeholder first,
    // so that the copy is waited for and not a row copied before.
    std::optional<QString> CopyCurrentRow() const {
        const QProcessEnvironment environment = EnvironmentFor(Display());
        std::string error;
        if (!RunTool(u"sh"_s,
                     {u"-c"_s, u"printf %s \"$1\" | xclip -selection clipboard -i >/dev/null"_s,
                      u"sh"_s, NothingCopied},
                     error, StepTimeoutMs, environment))
            return std::nullopt;
        Run({u"key"_s, u"ctrl+c"_s});
        std::optional<QString> copied;
        const bool done = QTest::qWaitFor(
            [&] {
                copied = RunTool(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s}, error,
                                 StepTimeoutMs, environment);
                return copied && *copied != NothingCopied;
            },
            StepTimeoutMs);
        if (!done)
            return std::nullopt;
        return copied;
    }

    // Every row of the pick list, top to bottom. Down on the last row leaves it current.
    QStringList Rows(const QString& pickList) const {
        ClickIn(pickList, Pixels(2000), Pixels(240 + 120));
        Run({u"key"_s, u"Home"_s});
        QStringList rows;
        while (rows.size() < MaxRows) {
            const std::optional<QString> row = CopyCurrentRow();
            if (!row || (!rows.isEmpty() && *row == rows.back()))
                break;
            rows.append(*row);
            Run({u"key"_s, u"Down"_s});
        }
        return rows;
    }

    // Enter on the row picks it into the dialog.
    void Pick(int row) const {
        Run({u"key"_s, u"Home"_s});
        for (int down = 0; down < row; ++down)
            Run({u"key"_s, u"Down"_s});
        Run({u"key"_s, u"Return"_s});
    }

    // Types after what the name field holds and presses Enter, which is OK there.
    void AppendToNameAndOk(const QString& text) const {
        Run({u"windowactivate"_s, u"--sync"_s, dialog_});
        ClickIn(dialog_, Pixels(720 + 1400), Pixels(690 + 135));
        Run({u"key"_s, u"End"_s});
        if (!text.isEmpty())
            Run({u"type"_s, text});
        Run({u"key"_s, u"Return"_s});
    }

    // The URL lines of the list file once it holds `count` of them: every change is saved at once.
    QStringList SavedUrlLines(int count) const {
        QStringList urls;
        const bool saved = QTest::qWaitFor(
            [&] {
                const std::optional<QStringList> lines = store::ReadListLines(listPath_);
                urls = lines ? lines->filter(u"ZU01 "_s) : QStringList();
                return urls.size() >= count;
            },
            StepTimeoutMs);
        EXPECT_TRUE(saved) << "the list file did not come to hold " << count << " URLs";
        return urls;
    }

    QString firefox_;
    QString chromium_;
    QTemporaryDir home_;
    QTemporaryDir folder_;
    QString firefoxProfile_;
    ChildProcessGroup firefoxProcess_;
    XSession chromiumScreen_;
    ChildProcessGroup chromiumProcess_;
    XSession session_;
    QString program_;
    QString listPath_;
    ChildProcess tarnwick_;
    QString main_;
    QString dialog_;
    int urlBarMiddle_ = 0;
};

TEST_F(BrowsersEndToEnd, TheRunningBrowsersTabsAndBookmarksArePickedThroughTheProgram) {
    ASSERT_NO_FATAL_FAILURE(StartBrowsers());
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    // "Add from the browser", the dialog's upper button: the tabs, Firefox's before Chromium's.
    const QString browserList = OpenPickList(0, u"Add URL from the browser"_s);
    ASSERT_FALSE(browserList.isEmpty());
    EXPECT_EQ(ToStd(Rows(browserList)), ToStd(FirefoxPages + ChromiumPages));
    // A tab gives the address alone; the name is the user's to type.
    Pick(3);
    AppendToNameAndOk(u"Tab"_s);
    EXPECT_EQ(ToStd(SavedUrlLines(1)), ToStd({u"ZU01 01\\*\\Tab "_s + ChromiumPages[1]}));

    // "Add from IE Favorites", the lower button at 300 twips: the bookmarks of the new profile.
    std::string error;
    const std::optional<QStringList> bookmarks = PlacesEntries(firefoxProfile_, error);
    ASSERT_TRUE(bookmarks) << error;
    ASSERT_GT(LongestAddress(*bookmarks), CutAddressLength);
    const QString favoritesList = OpenPickList(300, u"Add URL from IE Favorites"_s);
    ASSERT_FALSE(favoritesList.isEmpty());
    const QStringList rows = Rows(favoritesList);
    EXPECT_EQ(ToStd(Sorted(rows)), ToStd(Sorted(*bookmarks)));

    // The bookmark of the longest address fills both fields: its title without spaces, and the
    // address whole.
    const QString longest = *std::max_element(bookmarks->begin(), bookmarks->end(),
                                              [](const QString& a, const QString& b) {
                                                  return LongestAddress({a}) < LongestAddress({b});
                                              });
    const qsizetype row = rows.indexOf(longest);
    ASSERT_GE(row, 0);
    Pick(static_cast<int>(row));
    AppendToNameAndOk(QString());
    const QString title = longest.section(u"   "_s, 0, 0).remove(u' ');
    const QString address = longest.section(u"   "_s, 1);
    EXPECT_EQ(ToStd(SavedUrlLines(2)), ToStd({u"ZU01 01\\*\\Tab "_s + ChromiumPages[1],
                                              u"ZU01 02\\*\\"_s + title + u' ' + address}));
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
