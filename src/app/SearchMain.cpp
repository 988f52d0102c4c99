// The desktops' search without a window, as the session bus starts it: QtCore and QtDBus alone,
// so that it holds its bus name and answers the desktop's first query without loading the
// widget libraries that the bar needs.
#include "app/SearchProgram.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    const bool named = argc == 3 && std::strcmp(argv[1], "--list") == 0;
    if (argc != 1 && !named) {
        std::fprintf(stderr, "tarnwick-search: serves the desktop's search of the bookmarks\n"
                             "Usage: tarnwick-search [--list FILE]\n");
        return 2;
    }
    QCoreApplication core(argc, argv);
    return app::ServeSearch(named ? QString::fromLocal8Bit(argv[2]) : QString());
}
