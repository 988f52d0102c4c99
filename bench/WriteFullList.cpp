// Writes the full list, 99 groups of 99 URLs, to the given path with the store's own writer, so
// that the start-up figures load the file exactly as the program writes it.

#include "FullList.h"
#include "store/BookmarkTree.h"
#include "store/Keys.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIST-FILE\n", argv[0]);
        return 2;
    }
    store::BookmarkTree tree;
    store::RebuildTree(tree, bench::ListLines(store::MaxNumber));
    return store::WriteListFile(QFile::decodeName(argv[1]), tree) ? 0 : 1;
}
