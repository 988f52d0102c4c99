#include "support/TwoMachineSync.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

// Two machines, each with the bar running on its list, and the sync tool between their folders:
// many rounds of edits, made one at a time while they are joined and on both while the link is
// cut, with the programs closed now and then. Every round must end with the same list on both,
// no conflict copy left, and exactly what the edits make where both programs ran when the link
// came back: a deletion stays deleted, a rename does not come back beside its new name, and
// nothing added is lost. Where a program was closed meanwhile, nothing may be lost either.
TEST(TwoMachinesThroughASyncTool, EveryRoundOfEditsEndsInWhatTheEditsMake) {
    constexpr int Runs = 12;
    constexpr int RoundsPerRun = 12;
    for (int seed = 1; seed <= Runs; ++seed) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
        std::mt19937 random(static_cast<unsigned>(seed));
        const support::Chooser choose = [&](int count) {
            return std::uniform_int_distribution<int>(0, count - 1)(random);
        };
        const std::optional<QString> fault = support::RunSyncRounds(
            folder.path(), choose, RoundsPerRun, support::Outcome::WhatTheEditsMake);
        EXPECT_FALSE(fault.has_value()) << "seed " << seed << ", " << qPrintable(*fault);
    }
    qunsetenv("XDG_DATA_HOME");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
