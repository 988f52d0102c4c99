// Rounds of edits on two machines whose bars keep one list through a sync tool, as the tests'
// simulation runs them, with every choice (which machine edits, what, which program is closed,
// which version the sync tool sets aside) taken from the input. Each round must end with the
// same list on both machines, no conflict copy left, and every URL that the edits kept: the
// test of the simulation asks for exactly what the edits make on its rounds.
#include "FuzzChecks.h"
#include "support/TwoMachineSync.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// A few rounds an input: each round writes and reads files, and the corpus finds the long runs.
constexpr int RoundsPerInput = 4;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTemporaryDir folder;
    fuzzing::Require(folder.isValid(), "a temporary folder is made");
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
    FuzzedDataProvider input(data, size);
    const support::Chooser choose = [&](int count) {
        return input.ConsumeIntegralInRange(0, count - 1);
    };
    const std::optional<QString> fault = support::RunSyncRounds(
        folder.path(), choose, RoundsPerInput, support::Outcome::NothingLost);
    if (fault)
        std::fprintf(stderr, "%s\n", qPrintable(*fault));
    fuzzing::Require(!fault, "every round ends in one list that lost nothing");
    return 0;
}
