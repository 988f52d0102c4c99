// The real program run as a script runs it: no display at all, and a platform that would need
// one, so that any window the commands made would end the run.
#include "store/BookmarksHtml.h"
#include "store/ListFile.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using support::Line;
using support::S;

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

Outcome Tarnwick(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(S("DISPLAY"));
    environment.remove(S("WAYLAND_DISPLAY"));
    environment.insert(S("QT_QPA_PLATFORM"), S("xcb"));
    process.setProcessEnvironment(environment);
    process.start(S(TARNWICK_BINARY), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, S("did not end normally")};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(WithoutADisplay, TheProgramExportsImportsAndAnswersHelpAndVersion) {
    QTemporaryDir folder;
    const QString list = folder.filePath(S("mine.dat"));
    const QString html = folder.filePath(S("out.html"));
    support::WriteListFileLines(list, {Line("ZU01", "News"), Line("ZU01 01", "a http://a/")});

    const Outcome exported = Tarnwick({S("--list"), list, S("--export"), html});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(exported.out, S("Exported 1 URLs in 1 groups to %1.\n").arg(html));

    support::WriteListFileLines(list, {Line("ZU01", "Other")});
    const Outcome imported = Tarnwick({S("--import"), html, S("--list"), list});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(store::ReadListLines(list), (QStringList{Line("ZU01", "Other"), Line("ZU02", "News"),
                                                       Line("ZU02 01", "a http://a/"), S("")}));

    const Outcome bad =
        Tarnwick({S("--list"), list, S("--import"), folder.filePath(S("none.html"))});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.startsWith(S("tarnwick: "))) << bad.err.toStdString();

    const Outcome version = Tarnwick({S("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, S("tarnwick " TARNWICK_VERSION "\n"));
    const Outcome help = Tarnwick({S("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(S("--import <FILE>")));
    const Outcome refused = Tarnwick({S("--export")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.startsWith(S("tarnwick: "))) << refused.err.toStdString();
}

} // namespace
