// The real program loses its display, as when the X server ends with the session, while the
// window holds an edit that could not be saved: the toolkit ends the program at once, and the
// edit is kept in the backups folder, which standard error names.

#include "store/ListFile.h"
#include "support/ListFiles.h"
#include "support/Processes.h"
#include "support/Text.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using namespace support;

// At the X server's 96 dots per inch.
int Pixels(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

// A list that the program shows but can't save, and the caption that says why.
struct UnsavedList {
    const char* name;
    const char* path;
    // What stands there before the program starts, if anything.
    std::optional<QByteArray> bytes;
    const char* caption;
};

const UnsavedList UnsavedLists[] = {
    {"ItsFolderIsMissing", "missing/AddressList.dat", std::nullopt,
     "Tarnwick - waiting: folder missing"},
    {"TheFileHoldsNoList", "AddressList.dat", QByteArray("plain text, no list\n"),
     "Tarnwick - not a list"},
};

void PrintTo(const UnsavedList& list, std::ostream* out) {
    *out << list.name;
}

// The X server of the test: the one Xvfb that this process started.
std::optional<pid_t> TheTestsXServer() {
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        QFile status(u"/proc/%1/stat"_s.arg(entry));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state parent ...".
        const QByteArray stat = status.readAll();
        const qsizetype nameEnd = stat.lastIndexOf(')');
        const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
        if (stat.sliced(0, nameEnd + 1).endsWith(" (Xvfb)") && fields.size() > 1 &&
            fields[1].toInt() == ::getpid())
            return entry.toInt();
    }
    return std::nullopt;
}

class DisplayLost : public testing::TestWithParam<UnsavedList> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        std::string error;
        ASSERT_TRUE(server.Start({}, error)) << error;
        const QString runtime = folder.filePath(u"runtime"_s);
        ASSERT_TRUE(QDir().mkdir(runtime));
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        environment = EnvironmentFor(server.Display());
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        environment.insert(u"XDG_DATA_HOME"_s, Data());
    }

    QString Data() const { return folder.filePath(u"data"_s); }
    const QString& Display() const { return server.Display(); }

    void Run(const QStringList& xdotoolArguments) const {
        std::string error;
        EXPECT_TRUE(Xdotool(Display(), xdotoolArguments, error)) << error;
    }

    // xdotool's move that waits for the pointer to get there would wait for ever where the
    // pointer stands already: the pointer goes to the screen's corner first.
    void ClickIn(const QString& window, int x, int y) const {
        Run({u"mousemove"_s, u"0"_s, u"0"_s});
        std::string error;
        EXPECT_TRUE(support::ClickIn(Display(), window, x, y, error)) << error;
    }

    bool Shows(const QString& title) const {
        std::string ignored;
        return Xdotool(Display(),
                       {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + title + u'$'}, ignored)
            .has_value();
    }

    // Unfolds the tree with the drop-down button at the URL bar's right end, makes its first
    // row, a group, current, and adds a group after it: Edit, Add Group, the name typed into the
    // dialog, and Enter.
    void AddGroup(const QString& window, const QString& name) const {
        std::string error;
        const std::optional<Geometry> folded = WindowGeometry(Display(), window, error);
        ASSERT_TRUE(folded) << error;
        const int urlBarMiddle = folded->height - Pixels(135);
        ClickIn(window, folded->width - Pixels(150), urlBarMiddle);
        ASSERT_TRUE(Eventually([&] {
            const std::optional<Geometry> now = WindowGeometry(Display(), window, error);
            return now && now->height > folded->height;
        })) << "the tree did not unfold";
        ClickIn(window, Pixels(1000), urlBarMiddle + Pixels(270));
        // The menu makes its first enabled item current, Add URL; Add Group is next.
        Run({u"key"_s, u"--clearmodifiers"_s, u"alt+e"_s});
        ASSERT_TRUE(WaitForVisibleWindows(Display(), program.process.processId(), 2, error))
            << error;
        Run({u"key"_s, u"Down"_s});
        Run({u"key"_s, u"Return"_s});
        const std::optional<QString> dialog = WaitForWindow(Display(), u"Add group"_s, error);
        ASSERT_TRUE(dialog) << error;
        // Into the dialog's name box, whose top left corner stands at 720, 690.
        ClickIn(*dialog, Pixels(720 + 700), Pixels(690 + 135));
        Run({u"type"_s, name});
        Run({u"key"_s, u"Return"_s});
        ASSERT_TRUE(Eventually([&] { return !Shows(u"Add group"_s); }));
    }

    QTemporaryDir folder;
    XSession server;
    QProcessEnvironment environment;
    ChildProcess program;
};

TEST_P(DisplayLost, TheUnsavedEditIsKeptInTheBackupsFolder) {
    const QString list = folder.filePath(QString::fromUtf8(GetParam().path));
    if (GetParam().bytes) {
        ASSERT_NO_FATAL_FAILURE(WriteBytes(list, *GetParam().bytes));
    }
    program.process.setProcessEnvironment(environment);
    program.process.start(QStringLiteral(TARNWICK_BINARY), {u"--list"_s, list});
    ASSERT_TRUE(program.process.waitForStarted(StepTimeoutMs)) << Describe(program.process);
    std::string error;
    const std::optional<QString> window =
        WaitForWindow(Display(), QString::fromUtf8(GetParam().caption), error);
    ASSERT_TRUE(window) << error << "; " << Describe(program.process);
    ASSERT_NO_FATAL_FAILURE(AddGroup(*window, u"Unsaved"_s));

    const std::optional<pid_t> xServer = TheTestsXServer();
    ASSERT_TRUE(xServer) << "the test's X server is not running";
    ASSERT_EQ(::kill(*xServer, SIGTERM), 0);

    ASSERT_TRUE(program.process.waitForFinished(StepTimeoutMs))
        << "the program did not end without its display";
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromLocal8Bit(program.process.readAllStandardError());
    const QRegularExpression kept(
        u"\ntarnwick: the list %1 could not be saved; its changes are kept in (%2/tarnwick/backups/"
        u"AddressList-[0-9a-f]{12}/AddressList-\\d{8}-\\d{6}-not-saved\\.dat)\\.\n"_s.arg(
            QRegularExpression::escape(list), QRegularExpression::escape(Data())));
    const QRegularExpressionMatch said = kept.match(u'\n' + errors);
    ASSERT_TRUE(said.hasMatch()) << errors.toStdString();
    const std::optional<QStringList> lines = store::ReadListLines(said.captured(1));
    ASSERT_TRUE(lines);
    // The list that the window showed, the default one, with the group added at its end; an
    // empty piece follows the last line end.
    const QStringList shown = {
        Line("ZU01", "MostUsedURLs"),
        Line("ZU02", "Search"),
        Line("ZU03", "Group3"),
        Line("ZU04", "Group4"),
        Line("ZU05", "Unsaved"),
        Line("ZU01 01", "AOL https://www.aol.com/"),
        Line("ZU01 02", "FaceBook https://www.facebook.com/"),
        Line("ZU02 01", "Google https://www.google.com/"),
        QString(),
    };
    EXPECT_EQ(*lines, shown) << lines->join(u'\n').toStdString();
    // Where the list is, nothing changed.
    if (GetParam().bytes) {
        EXPECT_EQ(ReadBytes(list), *GetParam().bytes);
    } else {
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(list).path()));
    }
}

INSTANTIATE_TEST_SUITE_P(UnsavedList, DisplayLost, testing::ValuesIn(UnsavedLists),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
