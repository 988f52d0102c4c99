/*
 * Checks which file names count as conflict copies of a list, first by name alone and then among
 * real files on disk. One table of list names, candidate names and expected answers drives both
 * tests. IsConflictCopyOf is asked about each pair. Then every candidate is written into one
 * temporary folder, and ConflictCopiesOf is asked, for each list path, whether it returns that
 * candidate's path. Because all candidates share one folder, the second test also shows that a
 * list picks out only its own copies among those of other lists.
 */
#include "store/ConflictCopies.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using support::S;

// One case: a list's file name, a name that may be its copy, and whether it is one.
struct Naming {
    const char* list;
    const char* candidate;
    bool isCopy;
};

// Rows cover the marked forms before the suffix, names whose [ ] * ? must match only literally, a
// suffix that must equal the list's whole suffix, and near misses such as a six-letter ID or a
// trailing newline. For example, "links.dat" against "links (old) (Bob's conflicted copy
// 2024-01-01).dat" is false, because that copy belongs to "links (old).dat".
const Naming Namings[] = {
    // Each sync tool's copy.
    {"AddressList.dat", "AddressList.sync-conflict-20261213-104530-ABCDEFG.dat", true},
    {"AddressList.dat", "AddressList (conflicted copy 2026-12-13 104530).dat", true},
    {"AddressList.dat", "AddressList (conflicted copy Ann 2026-12-13 104530).dat", true},
    {"AddressList.dat", "AddressList (Ann's conflicted copy 2026-12-13).dat", true},
    {"AddressList.dat", "AddressList (Ann's conflicted copy 2026-12-13 (1)).dat", true},
    {"AddressList", "AddressList.sync-conflict-20261213-104530-ABCDEFG", true},
    {"my.links.dat", "my.links (conflicted copy 2026-12-13 104530).dat", true},
    {".links.dat", ".links.sync-conflict-20261213-104530-ABCDEFG.dat", true},
    // Names that wildcards or patterns would read as more than a name.
    {"Links[1].dat", "Links[1].sync-conflict-20261213-104530-ABCDEFG.dat", true},
    {"Links[1].dat", "Links1.sync-conflict-20261213-104530-ABCDEFG.dat", false},
    {"A*B.dat", "A*B (Ann's conflicted copy 2026-12-13).dat", true},
    {"A*B.dat", "AxB (Ann's conflicted copy 2026-12-13).dat", false},
    {"x?.dat", "x? (conflicted copy 2026-12-13 104530).dat", true},
    {"x?.dat", "xy (conflicted copy 2026-12-13 104530).dat", false},
    {"a.b.dat", "axb.sync-conflict-20261213-104530-ABCDEFG.dat", false},
    // The suffix is the list's own, whole.
    {"links.dat", "links (conflicted copy 2026-12-13 104530).data", false},
    {"links.dat", "links.sync-conflict-20261213-104530-ABCDEFG.data", false},
    {"links.dat", "links (conflicted copy 2026-12-13 104530).da", false},
    {"links.data", "links (conflicted copy 2026-12-13 104530).data", true},
    {"links", "links (conflicted copy 2026-12-13 104530).dat", false},
    // A copy of "links (old).dat" belongs to it alone.
    {"links (old).dat", "links (old) (Bob's conflicted copy 2024-01-01).dat", true},
    {"links.dat", "links (old) (Bob's conflicted copy 2024-01-01).dat", false},
    {"links.dat", "links (old) (conflicted copy 2024-01-01 104530).dat", false},
    {"links.dat", "links (old).sync-conflict-20240101-104530-ABCDEFG.dat", false},
    // Near misses.
    {"AddressList.dat", "AddressList.dat", false},
    {"AddressList.dat", "AddressList.sync-conflict-20261213-104530-ABCDEF.dat", false},
    {"AddressList.dat", "AddressList.sync-conflict-2026121-104530-ABCDEFG.dat", false},
    {"AddressList.dat", "AddressList.sync-conflict-20261213-104530-ABCDEFG.dat.tmp", false},
    {"AddressList.dat", "AddressList.sync-conflict-20261213-104530-ABCDEFG.dat\n", false},
    {"AddressList.dat", ".syncthing.AddressList.sync-conflict-20261213-104530-ABCDEFG.dat.tmp",
     false},
    {"AddressList.dat", "OldAddressList.sync-conflict-20261213-104530-ABCDEFG.dat", false},
    {"AddressList.dat", "AddressList(conflicted copy 2026-12-13 104530).dat", false},
    {"AddressList.dat", "AddressList (conflicted copy 2026-12-13 104530)", false},
    {"AddressList.dat", "AddressList (conflicted copy 2026-12-13 104530).dat.part", false},
    {"AddressList.dat", "AddressList (conflicted copy).dat", false},
    {"AddressList.dat", "AddressList (copy 2026-12-13).dat", false},
    {"AddressList.dat", "addresslist (conflicted copy 2026-12-13 104530).dat", false},
};

TEST(ConflictCopies, ACopyIsTheListsWholeNameWithASyncToolsMarkBeforeItsSuffix) {
    // The streamed names identify the failing row, since one EXPECT covers every row.
    for (const Naming& naming : Namings)
        EXPECT_EQ(store::IsConflictCopyOf(S(naming.list), S(naming.candidate)), naming.isCopy)
            << naming.list << " / " << naming.candidate;
}

// The same names on disk, all in one folder: each list's copies are found among the others, its
// name taken as it is.
TEST(ConflictCopies, TheCopiesBesideTheListAreFoundByTheirWholeNames) {
    QTemporaryDir folder;
    // The folder is checked before any file is written into it; it is removed when the test ends.
    ASSERT_TRUE(folder.isValid());
    // Every candidate lands in the same folder, including "AddressList.dat" itself, which must not
    // be reported as its own copy.
    for (const Naming& naming : Namings)
        support::WriteBytes(folder.filePath(S(naming.candidate)), "copy");

    for (const Naming& naming : Namings) {
        // Most list files are never written here, so the search is expected to work from the
        // list's folder and name alone.
        const QStringList found = store::ConflictCopiesOf(folder.filePath(S(naming.list)));
        EXPECT_EQ(found.contains(folder.filePath(S(naming.candidate))), naming.isCopy)
            << naming.list << " / " << naming.candidate;
    }
}

} // namespace
