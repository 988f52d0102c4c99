// The real program on a list file that is no regular file of a list's size, on an X server of the
// test's own: at start-up the window shows at once and says that the list can't be read, the
// program ends when the session asks, and the file is left as it was. A named pipe moved into
// the list's place while the window runs does not stop the program.

#include "store/ListFile.h"
#include "support/ListFiles.h"
#include "support/Processes.h"
#include "support/Text.h"
#include "support/UnreadableListFiles.h"
#include "support/XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using namespace support;

// The end that a termination signal asks for is made on the event loop: a program that does not
// end within this long no longer answers.
constexpr int EndTimeoutMs = 10000;

class ListThatCantBeRead : public testing::Test {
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
        environment.insert(u"XDG_DATA_HOME"_s, folder.filePath(u"data"_s));
    }

    QString ListPath() const { return folder.filePath(store::ListFileName); }

    void StartProgram() {
        program.process.setProcessEnvironment(environment);
        program.process.setReadChannel(QProcess::StandardError);
        program.process.start(QStringLiteral(TARNWICK_BINARY), {u"--list"_s, ListPath()});
        ASSERT_TRUE(program.process.waitForStarted(StepTimeoutMs)) << Describe(program.process);
    }

    void WaitForCaption(const QString& caption) {
        std::string error;
        ASSERT_TRUE(WaitForWindow(server.Display(), caption, error))
            << error << "; the program said: " << Errors().toStdString();
    }

    // Everything that the program has said on standard error so far.
    QString Errors() {
        errors += QString::fromLocal8Bit(program.process.readAllStandardError());
        return errors;
    }

    // Waits until the program says this on standard error.
    bool Says(const QString& text) {
        while (!Errors().contains(text)) {
            if (!program.process.waitForReadyRead(StepTimeoutMs))
                return false;
        }
        return true;
    }

    // Asks the program to end as the session does at its end.
    void EndAsTheSessionAsks() {
        program.process.terminate();
        ASSERT_TRUE(program.process.waitForFinished(EndTimeoutMs))
            << "the program did not end; it said: " << Errors().toStdString();
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.process.exitCode(), 0);
    }

    QTemporaryDir folder;
    XSession server;
    QProcessEnvironment environment;
    ChildProcess program;
    QString errors;
};

class AtStartUp : public ListThatCantBeRead,
                  public testing::WithParamInterface<UnreadableListFile> {};

TEST_P(AtStartUp, TheWindowSaysSoAndTheFileIsLeftAsItIs) {
    ASSERT_TRUE(GetParam().make(ListPath()));
    const std::string before = FileState(ListPath());

    ASSERT_NO_FATAL_FAILURE(StartProgram());

    ASSERT_NO_FATAL_FAILURE(WaitForCaption(u"Tarnwick - the list can't be read"_s));
    ASSERT_NO_FATAL_FAILURE(EndAsTheSessionAsks());
    EXPECT_EQ(FileState(ListPath()), before);
    EXPECT_EQ(Errors().toStdString(),
              u"tarnwick: the list %1 can't be read: %2. It is left as it "
              u"is, and nothing is written there.\n"_s.arg(ListPath(), S(GetParam().reason))
                  .toStdString());
}

INSTANTIATE_TEST_SUITE_P(UnreadableList, AtStartUp, testing::ValuesIn(UnreadableListFiles),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The program follows its list file: a named pipe in its place is said and looked at again,
// never waited on, and never replaced.
TEST_F(ListThatCantBeRead, ANamedPipeMovedInPlaceOfTheListLeavesTheProgramAnswering) {
    ASSERT_NO_FATAL_FAILURE(WriteListFileLines(
        ListPath(), {Line("ZU01", "News"), Line("ZU01 01", "Daily https://news.example/")}));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(WaitForCaption(u"Tarnwick"_s));

    const QString pipe = folder.filePath(u"pipe"_s);
    ASSERT_TRUE(MakeNamedPipe(pipe));
    ASSERT_EQ(
        std::rename(QFile::encodeName(pipe).constData(), QFile::encodeName(ListPath()).constData()),
        0);
    const std::string moved = FileState(ListPath());

    ASSERT_TRUE(
        Says(u"tarnwick: the list %1 can't be read: it is not a regular file."_s.arg(ListPath())))
        << Errors().toStdString();
    ASSERT_NO_FATAL_FAILURE(EndAsTheSessionAsks());
    EXPECT_EQ(FileState(ListPath()), moved);
}

} // namespace

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
