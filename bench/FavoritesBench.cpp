// The Favorites fill over 10,000 shortcuts in 500 folders, beside two plain walks that open and
// read the same files in the order that the folders list them: one with Qt's classes, which the
// fill uses too, and one with the standard library and the system's own calls, the lowest floor.
// The fill does the same file work and adds the name order, the INI reading and the entries.

#include "RatioReporter.h"
#include "import/FavoritesScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int TopFolders = 20;
constexpr int SubfoldersEach = 24;
constexpr int ShortcutsPerFolder = 20;
constexpr int Shortcuts = TopFolders * (1 + SubfoldersEach) * ShortcutsPerFolder;

const char* const FillName = "Favorites fill: ScanFavoritesFolder";
const char* const QtWalkName = "floor: QDirIterator walk, QFile open and read";
const char* const SystemWalkName = "floor: std::filesystem walk, POSIX open and read";

// A shortcut as the browser saves it, with the sections and keys around the address.
QByteArray ShortcutBytes(int number) {
    const QByteArray address = "https://www.site-" + QByteArray::number(number) +
                               ".example/section/page-" + QByteArray::number(number) + ".html";
    return "[DEFAULT]\r\nBASEURL=" + address + "\r\n[InternetShortcut]\r\nURL=" + address +
           "\r\nIDList=\r\nIconFile=https://www.site-" + QByteArray::number(number) +
           ".example/favicon.ico\r\nIconIndex=1\r\n[{000214A0-0000-0000-C000-000000000046}]\r\n"
           "Prop3=19,11\r\n";
}

bool FillFolder(const QString& folder, int& number) {
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < ShortcutsPerFolder; ++i, ++number) {
        // Mixed case, so that the name order has work to do.
        QFile file(folder + (i % 2 ? u"/Site %1.url"_s : u"/site %1.URL"_s).arg(number));
        if (!file.open(QIODevice::WriteOnly) || file.write(ShortcutBytes(number)) < 0)
            return false;
    }
    return true;
}

// Made once per run, the first time a benchmark asks for it; empty when it could not be made.
const QString& FavoritesTree() {
    static QTemporaryDir folder;
    static const QString root = [] {
        int number = 0;
        for (int top = 0; top < TopFolders; ++top) {
            const QString topFolder = folder.filePath(u"Group %1"_s.arg(top));
            if (!FillFolder(topFolder, number))
                return QString();
            for (int sub = 0; sub < SubfoldersEach; ++sub) {
                if (!FillFolder(topFolder + u"/topic %1"_s.arg(sub), number))
                    return QString();
            }
        }
        return folder.path();
    }();
    return root;
}

void Fill(benchmark::State& state) {
    const QString& root = FavoritesTree();
    if (root.isEmpty()) {
        state.SkipWithError("the Favorites tree could not be made");
        return;
    }
    for (auto _ : state) {
        const QStringList entries = importing::ScanFavoritesFolder(root);
        if (entries.size() != Shortcuts) {
            state.SkipWithError("the fill missed shortcuts");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * Shortcuts);
}

void QtWalk(benchmark::State& state) {
    const QString& root = FavoritesTree();
    if (root.isEmpty()) {
        state.SkipWithError("the Favorites tree could not be made");
        return;
    }
    for (auto _ : state) {
        qsizetype bytes = 0;
        QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * Shortcuts);
}

void SystemWalk(benchmark::State& state) {
    const QString& root = FavoritesTree();
    if (root.isEmpty()) {
        state.SkipWithError("the Favorites tree could not be made");
        return;
    }
    const std::filesystem::path rootPath(QFile::encodeName(root).toStdString());
    for (auto _ : state) {
        qsizetype bytes = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(rootPath)) {
            if (!entry.is_regular_file())
                continue;
            const int file = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
            if (file < 0)
                continue;
            char block[4096];
            ssize_t count = 0;
            while ((count = read(file, block, sizeof block)) > 0)
                bytes += count;
            close(file);
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * Shortcuts);
}

} // namespace

int main(int argc, char* argv[]) {
    benchmark::RegisterBenchmark(FillName, Fill)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(QtWalkName, QtWalk)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(SystemWalkName, SystemWalk)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(
        {{FillName, QtWalkName, "at most 2"}, {FillName, SystemWalkName, "at most 2"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
