// Two machines on one host, each with a home folder, an X server, a Syncthing and a real program
// of its own, on one list that Syncthing carries between their synced folders: an edit made in
// one program's window shows in the other's tree, and edits made on both while they are apart
// end in one list on both, with nothing put aside in the synced folders.

#include "store/ListFile.h"
#include "support/ListFiles.h"
#include "support/Processes.h"
#include "support/Syncthing.h"
#include "support/Text.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using namespace support;

// Longer than a watcher's delay and a program's answer to a change together: a folder that has
// stayed in sync this long has settled.
constexpr int QuietMs = 3000;
constexpr int SettleTimeoutMs = 45'000;
// The tree's search by typed text starts anew after this long without a key (Qt's 400 ms).
constexpr int NewSearchMs = 600;
const QString NothingCopied = u"(nothing copied)"_s;

QElapsedTimer Started() {
    QElapsedTimer timer;
    timer.start();
    return timer;
}

// What lies in a synced folder besides Syncthing's own marker.
QStringList FolderEntries(const QString& folder) {
    QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    entries.removeAll(u".stfolder"_s);
    return entries;
}

QStringList ListLines(const QString& path) {
    return store::ListLinesOfBytes(ReadBytes(path));
}

std::vector<std::string> ToStd(const QStringList& lines) {
    std::vector<std::string> result;
    for (const QString& line : lines)
        result.push_back(line.toStdString());
    return result;
}

// At the X servers' 96 dots per inch.
int Pixels(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

// How the Syncthing that the machines share behaves, without the program: what a sync tool does
// to a file changed on both sides while they were apart.
TEST(SyncthingOnLoopback, CarriesAFileAndKeepsTheOlderOfTwoConcurrentChangesAsAConflictCopy) {
    QTemporaryDir a;
    QTemporaryDir b;
    ASSERT_TRUE(a.isValid() && b.isValid());
    Syncthing syncthing;
    std::string error;
    ASSERT_TRUE(syncthing.Start({a.path(), b.path()}, error)) << error;
    ASSERT_TRUE(syncthing.WaitUntilConnected(error)) << error;

    ASSERT_NO_FATAL_FAILURE(WriteBytes(a.filePath(u"note.txt"_s), "first"));
    ASSERT_TRUE(Eventually([&] { return ReadBytes(b.filePath(u"note.txt"_s)) == "first"; }))
        << syncthing.Logs();

    ASSERT_TRUE(syncthing.PauseLinks(error)) << error;
    ASSERT_NO_FATAL_FAILURE(WriteBytes(a.filePath(u"note.txt"_s), "older, from a"));
    // Syncthing tells the newer change by the file's time of modification.
    QThread::msleep(100);
    ASSERT_NO_FATAL_FAILURE(WriteBytes(b.filePath(u"note.txt"_s), "newer, from b"));
    ASSERT_TRUE(syncthing.ScanNow(error)) << error;
    ASSERT_TRUE(syncthing.ResumeLinks(error)) << error;
    // No program answers the change here: a second without one is settled.
    ASSERT_TRUE(syncthing.WaitUntilInSync(1000, SettleTimeoutMs, error)) << error;

    // The newer change keeps the name on both sides; the older one lies beside it, named after
    // the file, the time of the conflict and a device.
    static const QRegularExpression copyName(
        uR"(^note\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7}\.txt$)"_s);
    for (const QTemporaryDir* folder : {&a, &b}) {
        const QStringList entries = FolderEntries(folder->path());
        ASSERT_EQ(entries.size(), 2) << entries.join(u", "_s).toStdString();
        EXPECT_TRUE(copyName.match(entries[0]).hasMatch()) << entries[0].toStdString();
        EXPECT_EQ(ReadBytes(folder->filePath(entries[0])), "older, from a");
        EXPECT_EQ(ReadBytes(folder->filePath(u"note.txt"_s)), "newer, from b");
    }
}

// One machine: a home folder with the user's data, configuration and runtime folders, a synced
// folder that holds the list, an X server, and the real program on that list, driven as a user
// would through its menus and its item dialog.
class Machine {
public:
    void Prepare() {
        ASSERT_TRUE(root_.isValid());
        for (const QString& folder :
             {u"home/.local/share"_s, u"home/.config"_s, u"runtime"_s, u"home/Sync"_s})
            ASSERT_TRUE(QDir().mkpath(root_.filePath(folder)));
        // The runtime folder is the user's own, as the session makes it.
        ASSERT_EQ(::chmod(QFile::encodeName(root_.filePath(u"runtime"_s)).constData(), 0700), 0);
        std::string error;
        ASSERT_TRUE(screen_.Start({}, error)) << error;
    }

    QString SyncedFolder() const { return root_.filePath(u"home/Sync"_s); }
    QString List() const { return SyncedFolder() + u'/' + store::ListFileName; }

    void StartProgram() {
        QProcessEnvironment environment = EnvironmentFor(Display());
        environment.insert(u"HOME"_s, root_.filePath(u"home"_s));
        environment.insert(u"XDG_DATA_HOME"_s, root_.filePath(u"home/.local/share"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, root_.filePath(u"home/.config"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, root_.filePath(u"runtime"_s));
        QProcess& tarnwick = program_.process;
        tarnwick.setProcessEnvironment(environment);
        tarnwick.setProcessChannelMode(QProcess::ForwardedChannels);
        tarnwick.start(QStringLiteral(TARNWICK_BINARY), {u"--list"_s, List()});
        ASSERT_TRUE(tarnwick.waitForStarted(StepTimeoutMs)) << Describe(tarnwick);
        std::string error;
        const std::optional<QString> main = WaitForWindow(Display(), u"Tarnwick"_s, error);
        ASSERT_TRUE(main) << error;
        main_ = *main;

        // The drop-down button at the right end of the URL bar unfolds the tree.
        const std::optional<Geometry> folded = WindowGeometry(Display(), main_, error);
        ASSERT_TRUE(folded) << error;
        urlBarMiddle_ = folded->height - Pixels(135);
        ClickIn(main_, folded->width - Pixels(150), urlBarMiddle_);
        ASSERT_TRUE(Eventually([&] {
            const std::optional<Geometry> now = WindowGeometry(Display(), main_, error);
            return now && now->height > folded->height;
        })) << "the tree did not unfold";
    }

    // Makes the row whose text begins with `group` current in the tree, and then, when given,
    // the row of the URL in that group whose text begins with `url`; the current row's text.
    QString Select(const QString& group, const QString& url = {}) const {
        // The tree's first row is a group, whose click opens nothing.
        ClickIn(main_, Pixels(1000), urlBarMiddle_ + Pixels(270));
        Search(group);
        if (!url.isEmpty()) {
            // "+" unfolds the group, whether it was folded or not.
            Run({u"key"_s, u"plus"_s});
            Search(url);
        }
        return CurrentRow();
    }

    // The text of the tree's current row, as Ctrl+C copies it from the tree: what the running
    // program holds, not what its file says. The clipboard is given to a placeholder first, so
    // that the copy is waited for and not a row copied before.
    QString CurrentRow() const {
        const QProcessEnvironment environment = EnvironmentFor(Display());
        std::string error;
        EXPECT_TRUE(
            RunTool(u"sh"_s,
                    {u"-c"_s, u"printf %s \"$1\" | xclip -selection clipboard -i >/dev/null"_s,
                     u"sh"_s, NothingCopied},
                    error, StepTimeoutMs, environment))
            << error;
        Run({u"key"_s, u"ctrl+c"_s});
        std::optional<QString> copied;
        Eventually([&] {
            copied = RunTool(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-o"_s}, error,
                             StepTimeoutMs, environment);
            return copied && *copied != NothingCopied;
        });
        return copied.value_or(QString());
    }

    // Edit, Add URL on the selected group: the name and the address typed into the item dialog,
    // then OK.
    void AddUrl(const QString& group, const QString& name, const QString& address) {
        ASSERT_EQ(Select(group).toStdString(), group.toStdString());
        ASSERT_NO_FATAL_FAILURE(OpenEditItem(0));
        const QString dialog = Dialog(u"Add URL"_s);
        ASSERT_FALSE(dialog.isEmpty());
        ClickIn(dialog, Pixels(720 + 700), Pixels(690 + 135));
        Run({u"type"_s, name});
        ClickIn(dialog, Pixels(720 + 1750), Pixels(990 + 135));
        Run({u"type"_s, address});
        ClickOk(dialog);
    }

    // Edit, Add Group, with a group selected: the name typed, and Enter.
    void AddGroup(const QString& selectedGroup, const QString& name) {
        ASSERT_EQ(Select(selectedGroup).toStdString(), selectedGroup.toStdString());
        ASSERT_NO_FATAL_FAILURE(OpenEditItem(1));
        const QString dialog = Dialog(u"Add group"_s);
        ASSERT_FALSE(dialog.isEmpty());
        ClickIn(dialog, Pixels(720 + 700), Pixels(690 + 135));
        Run({u"type"_s, name});
        Run({u"key"_s, u"Return"_s});
    }

    // Edit, Delete on a URL, confirmed with OK. The menu's first item that a URL enables is
    // Rename, then Delete. The row's text is checked first, so that no other row is deleted.
    void DeleteUrl(const QString& group, const QString& url, const QString& rowText) {
        ASSERT_EQ(Select(group, url).toStdString(), rowText.toStdString());
        ASSERT_NO_FATAL_FAILURE(OpenEditItem(1));
        const QString dialog = Dialog(u"Remove item"_s);
        ASSERT_FALSE(dialog.isEmpty());
        ClickOk(dialog);
    }

    // File, Exit: the File menu is the menu bar's first title, at the window's top left, and
    // "x" is the mnemonic of its Exit item. The program must end well.
    void Exit() {
        ClickIn(main_, 20, 10);
        std::string error;
        ASSERT_TRUE(WaitForVisibleWindows(Display(), program_.process.processId(), 2, error))
            << error;
        Run({u"key"_s, u"x"_s});
        ASSERT_TRUE(program_.process.waitForFinished(StepTimeoutMs)) << "the program did not exit";
        EXPECT_EQ(program_.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.process.exitCode(), 0);
    }

private:
    const QString& Display() const { return screen_.Display(); }

    void Run(const QStringList& xdotoolArguments) const {
        std::string error;
        EXPECT_TRUE(Xdotool(Display(), xdotoolArguments, error)) << error;
    }

    // xdotool's move that waits for the pointer to get there would wait for ever where the
    // pointer stands already, as it does at a second click on the same row: the pointer goes to
    // the screen's corner first.
    void ClickIn(const QString& window, int x, int y) const {
        Run({u"mousemove"_s, u"0"_s, u"0"_s});
        std::string error;
        EXPECT_TRUE(support::ClickIn(Display(), window, x, y, error)) << error;
    }

    void Search(const QString& text) const {
        QThread::msleep(NewSearchMs);
        Run({u"type"_s, text});
    }

    // Opens the Edit menu from the keyboard, which makes its first enabled item current, and
    // chooses the item `down` places below that one.
    void OpenEditItem(int down) const {
        Run({u"key"_s, u"--clearmodifiers"_s, u"alt+e"_s});
        std::string error;
        ASSERT_TRUE(WaitForVisibleWindows(Display(), program_.process.processId(), 2, error))
            << error;
        for (int step = 0; step < down; ++step)
            Run({u"key"_s, u"Down"_s});
        Run({u"key"_s, u"Return"_s});
    }

    QString Dialog(const QString& title) const {
        std::string error;
        const std::optional<QString> dialog = WaitForWindow(Display(), title, error);
        EXPECT_TRUE(dialog) << error;
        return dialog.value_or(QString());
    }

    // The item dialog's OK button stands at 2220, 1320, 855 by 315.
    void ClickOk(const QString& dialog) const {
        ClickIn(dialog, Pixels(2220 + 427), Pixels(1320 + 157));
    }

    QTemporaryDir root_;
    XSession screen_;
    ChildProcess program_;
    QString main_;
    int urlBarMiddle_ = 0;
};

const QStringList SharedList = {
    Line("ZU01", "Work"),
    Line("ZU02", "News"),
    Line("ZU01 01", "Wiki https://wiki.example/"),
    Line("ZU01 02", "Mail https://mail.example/"),
    Line("ZU02 01", "Daily https://news.example/"),
    Line("ZU02 02", "Weather https://weather.example/"),
};

class TwoMachines : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(a_.Prepare());
        ASSERT_NO_FATAL_FAILURE(b_.Prepare());
        ASSERT_NO_FATAL_FAILURE(WriteListFileLines(a_.List(), SharedList));
        std::string error;
        ASSERT_TRUE(syncthing_.Start({a_.SyncedFolder(), b_.SyncedFolder()}, error)) << error;
        ASSERT_TRUE(syncthing_.WaitUntilConnected(error)) << error;
        ASSERT_TRUE(Eventually([&] { return ReadBytes(b_.List()) == ReadBytes(a_.List()); }))
            << "the list did not reach the second machine" << syncthing_.Logs();
    }

    // Both synced folders hold nothing but the list, no conflict copy and nothing put aside, and
    // both lists are these lines, byte for byte the same file.
    void ExpectBothLists(const QStringList& lines, const std::string& when) const {
        for (const Machine* machine : {&a_, &b_}) {
            EXPECT_EQ(ToStd(FolderEntries(machine->SyncedFolder())), ToStd({store::ListFileName}))
                << "in " << machine->SyncedFolder().toStdString() << ' ' << when;
            EXPECT_EQ(ToStd(ListLines(machine->List())), ToStd(lines))
                << machine->List().toStdString() << ' ' << when;
        }
        EXPECT_EQ(ReadBytes(a_.List()), ReadBytes(b_.List())) << when;
    }

    Machine a_;
    Machine b_;
    Syncthing syncthing_;
};

TEST_F(TwoMachines, AnEditShowsInTheOtherProgramAndEditsMadeApartMeetInOneList) {
    ASSERT_NO_FATAL_FAILURE(a_.StartProgram());
    ASSERT_NO_FATAL_FAILURE(b_.StartProgram());

    // An edit in A's window is in B's running program, not only in B's file.
    ASSERT_NO_FATAL_FAILURE(a_.AddUrl(u"Work"_s, u"Alpha"_s, u"http://alpha.example/"_s));
    const QString alpha = Line("ZU01 03", "Alpha http://alpha.example/");
    ASSERT_TRUE(Eventually([&] { return ListLines(a_.List()).contains(alpha); }))
        << "A's program did not save its edit";
    ASSERT_TRUE(Eventually([&] { return ListLines(b_.List()).contains(alpha); }))
        << "A's edit did not reach B's folder" << syncthing_.Logs();
    // The time until B's tree shows it counts the finding of the row too, about a second and a
    // half of clicks, typing and copying: it says that B's first look found it.
    const QElapsedTimer sinceInBsFolder = Started();
    QString row;
    EXPECT_TRUE(Eventually([&] {
        row = b_.Select(u"Work"_s, u"Alpha"_s);
        return row == u"Alpha http://alpha.example/"_s;
    })) << "B's tree shows "
        << row.toStdString() << " where A's URL belongs";
    RecordProperty("msFromBsFolderToBsTree", std::to_string(sinceInBsFolder.elapsed()));

    // Apart, A adds a URL; B adds a group and deletes a URL.
    std::string error;
    ASSERT_TRUE(syncthing_.PauseLinks(error)) << error;
    ASSERT_NO_FATAL_FAILURE(a_.AddUrl(u"Work"_s, u"Charlie"_s, u"http://charlie.example/"_s));
    ASSERT_NO_FATAL_FAILURE(b_.AddGroup(u"Work"_s, u"Bravo"_s));
    ASSERT_NO_FATAL_FAILURE(b_.DeleteUrl(u"News"_s, u"Daily"_s, u"Daily https://news.example/"_s));
    ASSERT_TRUE(Eventually([&] {
        return ListLines(a_.List()).contains(Line("ZU01 04", "Charlie http://charlie.example/")) &&
               ListLines(b_.List()).contains(Line("ZU03", "Bravo")) &&
               ListLines(b_.List()).filter(u"Daily"_s).isEmpty();
    })) << "the programs did not save their edits";
    ASSERT_TRUE(syncthing_.ScanNow(error)) << error;
    const QElapsedTimer sinceResumed = Started();
    ASSERT_TRUE(syncthing_.ResumeLinks(error)) << error;
    ASSERT_TRUE(syncthing_.WaitUntilInSync(QuietMs, SettleTimeoutMs, error)) << error;
    RecordProperty("msFromResumeToSettled", std::to_string(sinceResumed.elapsed() - QuietMs));

    const QStringList merged = {
        Line("ZU01", "Work"),
        Line("ZU02", "News"),
        Line("ZU03", "Bravo"),
        Line("ZU01 01", "Wiki https://wiki.example/"),
        Line("ZU01 02", "Mail https://mail.example/"),
        alpha,
        Line("ZU01 04", "Charlie http://charlie.example/"),
        Line("ZU02 01", "Weather https://weather.example/"),
        QString(),
    };
    ExpectBothLists(merged, "once the folders settled;" + syncthing_.Logs());

    ASSERT_NO_FATAL_FAILURE(a_.Exit());
    ASSERT_NO_FATAL_FAILURE(b_.Exit());
    ExpectBothLists(merged, "after both programs exited");
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
