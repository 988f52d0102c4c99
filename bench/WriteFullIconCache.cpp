// Writes the site icon cache of the full list, each URL with an icon of its own, to the given
// path with the program's own writer, as the program leaves it once its look-ups found them all;
// the start-up figures start the program with it.

#include "FullIconCache.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CACHE-FILE\n", argv[0]);
        return 2;
    }
    return bench::WriteFullIconCache(QFile::decodeName(argv[1])) ? 0 : 1;
}
