// Two machines on one host, each with a home folder, an X server, a Syncthing and a real program
// of its own, on one list that Syncthing carries between their synced folders, through rounds of
// edits as a user who keeps the list on both machines makes them: an edit made in one program's
// window shows in the other's tree, and edits made on both while they are apart, with the
// programs running or closed meanwhile, end in one list on both that holds every edit, with
// nothing put aside in the synced folders.

#include "store/ListContent.h"
#include "store/ListFile.h"
#include "store/ListReload.h"
#include "support/ListFiles.h"
#include "support/Processes.h"
#include "support/Syncthing.h"
#include "support/Text.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using namespace support;

// Longer than a watcher's delay and a program's answer to a change together: a folder that has
// stayed in sync this long has settled.
constexpr int QuietMs = 3000;
// Within a grace of 30 seconds for the other machine's merge of a conflict copy, and the answers
// to it.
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

store::ListContent ContentOf(const QString& path) {
    return store::ContentOfListBytes(ReadBytes(path));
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

// An edit of the list as the user makes it in a program's window. A URL is named by the first
// word of its text, and a URL that an edit adds has the address https://<name>.example/.
enum class EditKind { AddUrl, AddGroup, Rename, Delete };

struct Edit {
    EditKind kind;
    // The URL's group; for Add Group, the group that is selected when the command is chosen.
    QString group;
    // The URL's name, or the added group's.
    QString name;
    QString newName;

    static Edit AddUrl(const char* group, const char* name) {
        return {EditKind::AddUrl, S(group), S(name), {}};
    }
    static Edit AddGroup(const char* selected, const char* name) {
        return {EditKind::AddGroup, S(selected), S(name), {}};
    }
    static Edit Rename(const char* group, const char* name, const char* newName) {
        return {EditKind::Rename, S(group), S(name), S(newName)};
    }
    static Edit Delete(const char* group, const char* name) {
        return {EditKind::Delete, S(group), S(name), {}};
    }
};

QString AddressOf(const QString& name) {
    return u"https://"_s + name.toLower() + u".example/"_s;
}

QString UrlText(const QString& name) {
    return name + u' ' + AddressOf(name);
}

store::GroupContent Group(const char* name, std::initializer_list<const char*> urls) {
    store::GroupContent group{S(name), {}};
    for (const char* url : urls)
        group.urls.push_back(UrlText(S(url)));
    return group;
}

template <typename Content> auto GroupNamed(Content& content, const QString& name) {
    return std::find_if(content.begin(), content.end(),
                        [&](const store::GroupContent& group) { return group.name == name; });
}

template <typename Urls> auto UrlNamed(Urls& urls, const QString& name) {
    return std::find_if(urls.begin(), urls.end(),
                        [&](const QString& url) { return url.startsWith(name + u' '); });
}

// The text of the group's URL of that name, or nothing.
QString TextOf(const store::ListContent& content, const QString& group, const QString& name) {
    const auto found = GroupNamed(content, group);
    if (found == content.end())
        return {};
    const auto url = UrlNamed(found->urls, name);
    return url == found->urls.end() ? QString() : *url;
}

// The edit as the program makes it: a URL or a group is added at the end, a renamed URL keeps its
// place and its address.
void Apply(const Edit& edit, store::ListContent& content) {
    if (edit.kind == EditKind::AddGroup) {
        content.push_back({edit.name, {}});
        return;
    }
    const auto group = GroupNamed(content, edit.group);
    if (group == content.end())
        return;
    std::vector<QString>& urls = group->urls;
    if (edit.kind == EditKind::AddUrl) {
        urls.push_back(UrlText(edit.name));
        return;
    }
    const auto url = UrlNamed(urls, edit.name);
    if (url == urls.end())
        return;
    if (edit.kind == EditKind::Rename)
        *url = edit.newName + u' ' + url->section(u' ', 1);
    else
        urls.erase(url);
}

// What both sides' edits made apart from `base` come to, as the user counts them: every group and
// URL that both sides kept or either side added, and none that either side deleted. A renamed URL
// is the old one deleted and the new one added; the same addition on both sides is one.
store::ListContent BothSidesEdits(const store::ListContent& base, const store::ListContent& ours,
                                  const store::ListContent& theirs) {
    const auto in = [](const store::ListContent& content, const QString& name) {
        const auto group = GroupNamed(content, name);
        return group == content.end() ? nullptr : &*group;
    };
    const auto has = [](const store::GroupContent* group, const QString& url) {
        return group != nullptr &&
               std::find(group->urls.begin(), group->urls.end(), url) != group->urls.end();
    };
    std::vector<QString> names;
    for (const store::ListContent* side : {&base, &ours, &theirs}) {
        for (const store::GroupContent& group : *side) {
            if (std::find(names.begin(), names.end(), group.name) == names.end())
                names.push_back(group.name);
        }
    }
    store::ListContent result;
    for (const QString& name : names) {
        const store::GroupContent* before = in(base, name);
        const store::GroupContent* mine = in(ours, name);
        const store::GroupContent* other = in(theirs, name);
        if (before != nullptr ? mine == nullptr || other == nullptr
                              : mine == nullptr && other == nullptr)
            continue;
        store::GroupContent group{name, {}};
        for (const store::GroupContent* side : {mine, other}) {
            for (const QString& url : side != nullptr ? side->urls : std::vector<QString>()) {
                const bool kept = has(before, url) ? has(mine, url) && has(other, url) : true;
                if (kept && !has(&group, url))
                    group.urls.push_back(url);
            }
        }
        result.push_back(std::move(group));
    }
    return result;
}

// The content as lines to compare and show: the groups' names in order, each followed by its URLs
// sorted, as the order of two additions at one place is the merge's choice. The URLs of
// `uncertain` are left out.
std::vector<std::string> Outline(const store::ListContent& content,
                                 const QStringList& uncertain = {}) {
    std::vector<std::string> lines;
    for (const store::GroupContent& group : content) {
        lines.push_back(group.name.toStdString());
        QStringList urls;
        for (const QString& url : group.urls) {
            if (!uncertain.contains(url))
                urls.append(u"  "_s + url);
        }
        urls.sort();
        for (const QString& url : urls)
            lines.push_back(url.toStdString());
    }
    return lines;
}

// One machine: a home folder with the user's data, configuration and runtime folders, a synced
// folder that holds the list, an X server, and the real program on that list, driven as a user
// would through its menus and its item dialog.
class Machine {
public:
    explicit Machine(const char* name) : name_(name) {}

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

    const std::string& Name() const { return name_; }
    QString SyncedFolder() const { return root_.filePath(u"home/Sync"_s); }
    QString List() const { return SyncedFolder() + u'/' + store::ListFileName; }

    void StartProgram() {
        QProcessEnvironment environment = EnvironmentFor(Display());
        environment.insert(u"HOME"_s, root_.filePath(u"home"_s));
        environment.insert(u"XDG_DATA_HOME"_s, DataFolder());
        environment.insert(u"XDG_CONFIG_HOME"_s, root_.filePath(u"home/.config"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, root_.filePath(u"runtime"_s));
        QProcess& tarnwick = program_.process;
        tarnwick.setProcessEnvironment(environment);
        tarnwick.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        // Kept across the program's runs, for a failure's message.
        tarnwick.setStandardErrorFile(ErrorLog(), QIODevice::Append);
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
        // A click with Ctrl on the tree's first visible row makes it current and opens nothing,
        // also where the tree has scrolled so far that the row is a URL.
        Run({u"keydown"_s, u"ctrl"_s});
        ClickIn(main_, Pixels(1000), urlBarMiddle_ + Pixels(270));
        Run({u"keyup"_s, u"ctrl"_s});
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

    // The edit through the window, on the list as it is before: `before` tells the whole text of
    // the URL that the edit changes.
    void Make(const Edit& edit, const store::ListContent& before) {
        switch (edit.kind) {
        case EditKind::AddUrl:
            AddUrl(edit.group, edit.name, AddressOf(edit.name));
            return;
        case EditKind::AddGroup:
            AddGroup(edit.group, edit.name);
            return;
        case EditKind::Rename:
            RenameUrl(edit.group, edit.name, TextOf(before, edit.group, edit.name), edit.newName);
            return;
        case EditKind::Delete:
            DeleteUrl(edit.group, edit.name, TextOf(before, edit.group, edit.name));
            return;
        }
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

    // What the machine holds, for a failure's message: the list, the files of the synced folder
    // and of the user's data folder (the program's backups and records), and what the program
    // said on its error stream.
    std::string State() const {
        QStringList data;
        QDirIterator files(DataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext())
            data.append(QDir(DataFolder()).relativeFilePath(files.next()));
        data.sort();
        return "\n--- machine " + name_ + ", list " + List().toStdString() + ":\n" +
               ListLines(List()).join(u'\n').toStdString() +
               "\n--- synced folder: " + FolderEntries(SyncedFolder()).join(u", "_s).toStdString() +
               "\n--- data folder: " + data.join(u", "_s).toStdString() + "\n--- error stream:\n" +
               ReadBytes(ErrorLog()).toStdString();
    }

private:
    const QString& Display() const { return screen_.Display(); }
    QString DataFolder() const { return root_.filePath(u"home/.local/share"_s); }
    QString ErrorLog() const { return root_.filePath(u"tarnwick-errors.log"_s); }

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

    // Edit, Rename on a URL, the menu's first item that a URL enables: the name field holds the
    // old name, which the new one replaces, and Enter. The row's text is checked first, so that
    // no other row is renamed.
    void RenameUrl(const QString& group, const QString& url, const QString& rowText,
                   const QString& newName) {
        ASSERT_EQ(Select(group, url).toStdString(), rowText.toStdString());
        ASSERT_NO_FATAL_FAILURE(OpenEditItem(0));
        const QString dialog = Dialog(u"Edit website name"_s);
        ASSERT_FALSE(dialog.isEmpty());
        ClickIn(dialog, Pixels(720 + 700), Pixels(690 + 135));
        Run({u"key"_s, u"ctrl+a"_s});
        Run({u"type"_s, newName});
        Run({u"key"_s, u"Return"_s});
    }

    // Edit, Delete on a URL, confirmed with OK: the item after Rename. The row's text is checked
    // first, so that no other row is deleted.
    void DeleteUrl(const QString& group, const QString& url, const QString& rowText) {
        ASSERT_EQ(Select(group, url).toStdString(), rowText.toStdString());
        ASSERT_NO_FATAL_FAILURE(OpenEditItem(1));
        const QString dialog = Dialog(u"Remove item"_s);
        ASSERT_FALSE(dialog.isEmpty());
        ClickOk(dialog);
    }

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

    std::string name_;
    QTemporaryDir root_;
    XSession screen_;
    ChildProcess program_;
    QString main_;
    int urlBarMiddle_ = 0;
};

const store::ListContent FirstList = {
    Group("Work", {"Wiki", "Mail", "Docs", "Tracker", "Calendar", "Chat"}),
    Group("News", {"Daily", "Weather", "Sports", "Markets"}),
    Group("Home", {"Bank", "Shop", "Recipes", "Music"}),
};

class TwoMachines : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(a_.Prepare());
        ASSERT_NO_FATAL_FAILURE(b_.Prepare());
        ASSERT_NO_FATAL_FAILURE(WriteListFileLines(a_.List(), store::EntryLinesOf(FirstList)));
        std::string error;
        ASSERT_TRUE(syncthing_.Start({a_.SyncedFolder(), b_.SyncedFolder()}, error)) << error;
        ASSERT_TRUE(syncthing_.WaitUntilConnected(error)) << error;
        ASSERT_TRUE(Eventually([&] { return ReadBytes(b_.List()) == ReadBytes(a_.List()); }))
            << "the list did not reach the second machine" << syncthing_.Logs();
    }

    std::string State() const { return a_.State() + b_.State(); }

    // Makes the edits in the machine's window one after another, each on `list`, the model of
    // what its list holds. Each is waited for in the list file: the clicks and keys of the next
    // one must not reach the program while it is still busy with this one.
    void MakeEdits(Machine& machine, store::ListContent& list, const std::vector<Edit>& edits) {
        for (const Edit& edit : edits) {
            ASSERT_NO_FATAL_FAILURE(machine.Make(edit, list))
                << machine.Name() << ": " << edit.name.toStdString() << State();
            Apply(edit, list);
            ASSERT_TRUE(Eventually([&] { return ContentOf(machine.List()) == list; }))
                << machine.Name() << "'s program did not save " << edit.name.toStdString()
                << " as made; expected:\n"
                << ::testing::PrintToString(Outline(list)) << State();
        }
    }

    // An edit while the machines are joined: saved on its machine, carried to the other's folder,
    // and shown in the other's tree.
    void JoinedEdit(Machine& from, Machine& to, const Edit& edit, const std::string& round) {
        store::ListContent list = shared_;
        ASSERT_NO_FATAL_FAILURE(MakeEdits(from, list, {edit}));
        const QElapsedTimer sinceSaved = Started();
        const QString name = edit.kind == EditKind::Rename ? edit.newName : edit.name;
        const QString text = TextOf(list, edit.group, name);
        QString row;
        ASSERT_TRUE(Eventually([&] {
            row = to.Select(edit.group, name);
            return row == text;
        })) << to.Name()
            << "'s tree shows " << row.toStdString() << " where " << text.toStdString()
            << " belongs" << State() << syncthing_.Logs();
        Measured(round + "MsTo" + to.Name() + "sTree", sinceSaved.elapsed());
        shared_ = list;
    }

    // Both synced folders hold one and the same list and nothing beside it.
    bool FoldersAgree() const {
        const std::vector<std::string> listOnly = ToStd({store::ListFileName});
        return ToStd(FolderEntries(a_.SyncedFolder())) == listOnly &&
               ToStd(FolderEntries(b_.SyncedFolder())) == listOnly &&
               ReadBytes(a_.List()) == ReadBytes(b_.List());
    }

    // Waits until the folders agree and the folder has stayed in sync for QuietMs after, with
    // nothing written anywhere: a program's answer to a change would otherwise pass for settled.
    // `settledMs`: the time from `since` until the folders agreed at last.
    void Settle(const QElapsedTimer& since, qint64& settledMs) {
        const QDeadlineTimer deadline(SettleTimeoutMs);
        for (;;) {
            while (!FoldersAgree()) {
                ASSERT_FALSE(deadline.hasExpired()) << "the synced folders did not come to one list"
                                                    << State() << syncthing_.Logs();
                QThread::msleep(100);
            }
            settledMs = since.elapsed();
            std::string error;
            ASSERT_TRUE(syncthing_.WaitUntilInSync(
                QuietMs, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 2 * QuietMs)),
                error))
                << error << State();
            if (FoldersAgree())
                return;
        }
    }

    // The end of a round: both synced folders hold one and the same list and nothing beside it,
    // and the list is what the round's edits make; the URLs of `uncertain` may be there or not.
    void ExpectRound(const store::ListContent& expected, const QStringList& uncertain,
                     const std::string& round) {
        ASSERT_TRUE(FoldersAgree()) << round << State();
        const store::ListContent list = ContentOf(a_.List());
        ASSERT_EQ(Outline(list, uncertain), Outline(expected, uncertain)) << round << State();
        for (const QString& url : uncertain) {
            const bool there = std::any_of(list.begin(), list.end(), [&](const auto& group) {
                return std::find(group.urls.begin(), group.urls.end(), url) != group.urls.end();
            });
            std::cout << "[ " << round << " ] " << url.toStdString()
                      << (there ? " came back" : " stayed deleted") << '\n';
        }
        shared_ = list;
    }

    void Measured(const std::string& key, qint64 ms) {
        RecordProperty(key, std::to_string(ms));
        std::cout << "[ measured ] " << key << ": " << ms << '\n';
    }

    void PauseLinks() {
        std::string error;
        ASSERT_TRUE(syncthing_.PauseLinks(error)) << error;
    }

    // The link comes back: the changes made apart are scanned first, as the watchers would report
    // them a moment later.
    void ResumeLinks(QElapsedTimer& sinceResumed) {
        std::string error;
        ASSERT_TRUE(syncthing_.ScanNow(error)) << error;
        sinceResumed.start();
        ASSERT_TRUE(syncthing_.ResumeLinks(error)) << error;
    }

    // A round apart with both programs running: the loser's edits first, then the winner's, whose
    // list is then the newer one and keeps the list's name when the link comes back; the loser's
    // becomes the conflict copy.
    void ApartRunning(Machine& loser, const std::vector<Edit>& loserEdits, Machine& winner,
                      const std::vector<Edit>& winnerEdits, const std::string& round) {
        ASSERT_NO_FATAL_FAILURE(PauseLinks());
        store::ListContent loserList = shared_;
        store::ListContent winnerList = shared_;
        ASSERT_NO_FATAL_FAILURE(MakeEdits(loser, loserList, loserEdits));
        ASSERT_NO_FATAL_FAILURE(MakeEdits(winner, winnerList, winnerEdits));
        QElapsedTimer sinceResumed;
        ASSERT_NO_FATAL_FAILURE(ResumeLinks(sinceResumed));
        qint64 settled = 0;
        ASSERT_NO_FATAL_FAILURE(Settle(sinceResumed, settled));
        Measured(round + "MsFromLinkBackToOneList", settled);
        ExpectRound(BothSidesEdits(shared_, loserList, winnerList), {}, round);
    }

    // A round apart in which both programs exit before the link comes back; the programs start
    // again once Syncthing has set the two versions side by side, `first` before the other.
    void ApartClosed(Machine& loser, const std::vector<Edit>& loserEdits, Machine& winner,
                     const std::vector<Edit>& winnerEdits, Machine& first,
                     const QStringList& uncertain, const std::string& round) {
        ASSERT_NO_FATAL_FAILURE(PauseLinks());
        store::ListContent loserList = shared_;
        store::ListContent winnerList = shared_;
        ASSERT_NO_FATAL_FAILURE(MakeEdits(loser, loserList, loserEdits));
        ASSERT_NO_FATAL_FAILURE(MakeEdits(winner, winnerList, winnerEdits));
        const QByteArray loserBytes = ReadBytes(loser.List());
        const QByteArray winnerBytes = ReadBytes(winner.List());
        ASSERT_NO_FATAL_FAILURE(a_.Exit());
        ASSERT_NO_FATAL_FAILURE(b_.Exit());

        QElapsedTimer sinceResumed;
        ASSERT_NO_FATAL_FAILURE(ResumeLinks(sinceResumed));
        std::string error;
        // No program answers the change: a second without one is settled.
        ASSERT_TRUE(syncthing_.WaitUntilInSync(1000, SettleTimeoutMs, error)) << error;
        Measured(round + "MsFromLinkBackToConflictCopies", sinceResumed.elapsed() - 1000);
        for (const Machine* machine : {&a_, &b_}) {
            QStringList copies = FolderEntries(machine->SyncedFolder());
            copies.removeAll(store::ListFileName);
            ASSERT_EQ(copies.size(), 1) << round << State();
            ASSERT_EQ(ReadBytes(machine->List()), winnerBytes)
                << round << ": the winner's list is not the list" << State();
            ASSERT_EQ(ReadBytes(machine->SyncedFolder() + u'/' + copies[0]), loserBytes)
                << round << ": the loser's list is not the conflict copy" << State();
        }

        Machine& second = &first == &a_ ? b_ : a_;
        const QElapsedTimer sinceFirstStarted = Started();
        ASSERT_NO_FATAL_FAILURE(first.StartProgram());
        qint64 settled = 0;
        if (&first == &winner) {
            // The winner's program merges while the loser's is closed, and the loser's starts on
            // the merge.
            ASSERT_NO_FATAL_FAILURE(Settle(sinceFirstStarted, settled));
            Measured(round + "MsFromWinnersStartToOneList", settled);
            const QElapsedTimer sinceSecondStarted = Started();
            ASSERT_NO_FATAL_FAILURE(second.StartProgram());
            ASSERT_NO_FATAL_FAILURE(Settle(sinceSecondStarted, settled));
        } else {
            // The loser's program finds its own list set aside and waits for the winner's merge;
            // the winner's starts a moment later.
            ASSERT_NO_FATAL_FAILURE(second.StartProgram());
            ASSERT_NO_FATAL_FAILURE(Settle(sinceFirstStarted, settled));
            Measured(round + "MsFromLosersStartToOneList", settled);
        }
        ExpectRound(BothSidesEdits(shared_, loserList, winnerList), uncertain, round);
    }

    Machine a_{"A"};
    Machine b_{"B"};
    Syncthing syncthing_;
    // What both lists held at the end of the last round.
    store::ListContent shared_ = FirstList;
};

// Rounds of a user who keeps one list on two machines: edits joined, then apart with both
// programs running, and apart with both closed until the link is back, each checked before the
// next. An edit made apart is an addition, a deletion beside the other side's addition, a rename
// of a URL that the other side deletes, renames of one URL on both sides, the same edit on both
// sides, or a group added on both sides. A machine's program knows that the other machine had one
// of its own additions only when the other wrote after it: the rounds say where an edit apart
// deletes such an addition.
TEST_F(TwoMachines, RoundsOfEditsJoinedAndApartEndInOneListWithEveryEdit) {
    ASSERT_NO_FATAL_FAILURE(a_.StartProgram());
    ASSERT_NO_FATAL_FAILURE(b_.StartProgram());

    ASSERT_NO_FATAL_FAILURE(JoinedEdit(a_, b_, Edit::AddUrl("Work", "Atlas"), "round1"));
    ASSERT_NO_FATAL_FAILURE(JoinedEdit(b_, a_, Edit::Rename("News", "Daily", "Morning"), "round1"));
    ASSERT_NO_FATAL_FAILURE(ExpectRound(shared_, {}, "round1"));

    // A, whose list becomes the conflict copy, deletes B's rename of the round before.
    ASSERT_NO_FATAL_FAILURE(ApartRunning(
        a_,
        {Edit::AddUrl("Work", "Aries"), Edit::Rename("Work", "Docs", "Papers"),
         Edit::Rename("Work", "Tracker", "Bugs"), Edit::Rename("Work", "Calendar", "Agenda"),
         Edit::Delete("News", "Morning"), Edit::AddGroup("Work", "Travel")},
        b_,
        {Edit::Delete("Work", "Atlas"), Edit::Delete("Work", "Docs"),
         Edit::Rename("Work", "Tracker", "Tickets"), Edit::Rename("Work", "Calendar", "Agenda"),
         Edit::AddUrl("Work", "Boreas"), Edit::AddGroup("Work", "Travel")},
        "round2"));

    ASSERT_NO_FATAL_FAILURE(JoinedEdit(b_, a_, Edit::AddUrl("Travel", "Baltic"), "round3"));
    ASSERT_NO_FATAL_FAILURE(JoinedEdit(a_, b_, Edit::AddUrl("Home", "Acorn"), "round3"));
    ASSERT_NO_FATAL_FAILURE(ExpectRound(shared_, {}, "round3"));

    // A's program merges while B's is closed: B's deletion of A's last addition may not hold.
    ASSERT_NO_FATAL_FAILURE(ApartClosed(
        b_,
        {Edit::Delete("Home", "Acorn"), Edit::Delete("Home", "Bank"),
         Edit::Rename("Home", "Recipes", "Cooking"), Edit::Rename("Home", "Music", "Songs")},
        a_,
        {Edit::Delete("Home", "Recipes"), Edit::Rename("Home", "Shop", "Store"),
         Edit::Rename("Home", "Music", "Songs"), Edit::AddUrl("Travel", "Alps")},
        a_, {UrlText(u"Acorn"_s)}, "round4"));

    ASSERT_NO_FATAL_FAILURE(JoinedEdit(b_, a_, Edit::Rename("Work", "Wiki", "Lexicon"), "round5"));
    ASSERT_NO_FATAL_FAILURE(JoinedEdit(a_, b_, Edit::Rename("Home", "Store", "Bazaar"), "round5"));
    ASSERT_NO_FATAL_FAILURE(ExpectRound(shared_, {}, "round5"));

    ASSERT_NO_FATAL_FAILURE(
        ApartRunning(b_,
                     {Edit::Rename("Travel", "Baltic", "Nordic"), Edit::Delete("Work", "Papers"),
                      Edit::Delete("Work", "Agenda"), Edit::AddGroup("Work", "Hobby")},
                     a_,
                     {Edit::Delete("Travel", "Baltic"), Edit::Rename("Work", "Papers", "Letters"),
                      Edit::Delete("Work", "Agenda"), Edit::AddUrl("Travel", "Andes"),
                      Edit::AddGroup("Work", "Hobby")},
                     "round6"));

    ASSERT_NO_FATAL_FAILURE(JoinedEdit(b_, a_, Edit::AddUrl("Hobby", "Bonsai"), "round7"));
    ASSERT_NO_FATAL_FAILURE(JoinedEdit(a_, b_, Edit::AddUrl("News", "Aster"), "round7"));
    ASSERT_NO_FATAL_FAILURE(ExpectRound(shared_, {}, "round7"));

    // B's program runs when A's merges: B's deletion of A's last addition holds.
    ASSERT_NO_FATAL_FAILURE(
        ApartClosed(b_,
                    {Edit::Delete("News", "Aster"), Edit::Delete("Work", "Mail"),
                     Edit::Rename("Work", "Chat", "Forum"), Edit::AddUrl("Work", "Beacon")},
                    a_,
                    {Edit::Rename("Work", "Chat", "Talk"), Edit::Delete("News", "Weather"),
                     Edit::AddUrl("Work", "Anchor"), Edit::AddUrl("Hobby", "Archery")},
                    b_, {}, "round8"));

    const store::ListContent last = shared_;
    ASSERT_NO_FATAL_FAILURE(a_.Exit());
    ASSERT_NO_FATAL_FAILURE(b_.Exit());
    ASSERT_NO_FATAL_FAILURE(ExpectRound(last, {}, "after both programs exited"));
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
