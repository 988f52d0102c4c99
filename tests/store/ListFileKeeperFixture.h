#pragma once

// The keeper's tests share their fixture: a list in a temporary folder, the user's data folder
// of the test's own, and the waits for the keeper's work on the event loop.
#include "store/BookmarkTree.h"
#include "store/ListBackups.h"
#include "store/ListFile.h"
#include "store/ListFileKeeper.h"
#include "support/FakeDialogs.h"
#include "support/ListFiles.h"
#include "support/Text.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>

namespace keepertest {

using support::KeyedTexts;
using support::Line;
using support::S;

// A real file whose reading fails after `failAfter` bytes, as a disk with a bad sector does.
class FailingPartWay final : public QFile {
public:
    FailingPartWay(const QString& path, qint64 failAfter) : QFile(path), left_(failAfter) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (left_ <= 0)
            return -1;
        const qint64 got = QFile::readData(data, std::min(maxSize, left_));
        left_ -= std::max<qint64>(got, 0);
        return got;
    }

private:
    qint64 left_;
};

const QStringList NewsAndTools = {Line("ZU01", "News"), Line("ZU02", "Tools"),
                                  Line("ZU01 01", "A http://a.example/"),
                                  Line("ZU02 01", "T http://t.example/")};

class ListFileKeeper : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // What the program keeps about a list goes to the user's data folder: the test's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(S("data"))));
    }
    void TearDown() override { qunsetenv("XDG_DATA_HOME"); }

    QString Path(const char* name = "AddressList.dat") const { return folder.filePath(S(name)); }
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }
    QStringList Backups() const {
        return QDir(store::ListBackups(Path(), clock).Folder()).entryList(QDir::Files);
    }
    // What the list file must hold when it is in step with the tree.
    QStringList LinesOfTree() const { return support::SavedLinesOf(tree); }
    bool FileFollowsTree() const {
        return QTest::qWaitFor([&] { return store::ReadListLines(Path()) == LinesOfTree(); });
    }
    bool TreeBecomes(const QStringList& lines) const {
        return QTest::qWaitFor([&] { return LinesOfTree() == lines + QStringList{QString()}; },
                               3000);
    }
    // Runs the events that are already waiting, the keeper's save that a change asks for among
    // them: a timer of no delay started now comes after every one started before it.
    static bool WaitingEventsRan() {
        QTimer after;
        after.setSingleShot(true);
        QSignalSpy ran(&after, &QTimer::timeout);
        after.start(0);
        return ran.wait();
    }
    // As sync tools do: the new version is written beside the list and renamed over it.
    void ReplaceByRename(const QString& path, const QStringList& lines) const {
        const QString written = path + S(".tmp");
        support::WriteListFileLines(written, lines);
        ASSERT_EQ(std::rename(QFile::encodeName(written).constData(),
                              QFile::encodeName(path).constData()),
                  0);
    }

    QTemporaryDir folder;
    support::ProgramFolderOnly files;
    support::FakeClock clock;
    store::BookmarkTree tree;
};

} // namespace keepertest
