// Kills a process at a random moment of its save while it writes a full list over an existing
// one, again and again, and checks after each kill that the list file is the old list or the
// new one, whole, byte for byte. The saving process tells when its save begins, so that every
// kill falls into the save or just after it, not into the process's start. Prints "N runs, N
// whole, 0 lost"; exits non-zero when a list was lost.
//
//   kill_while_saving RUNS               the check
//   kill_while_saving --save PATH FD     one save of the new list (the process that gets
//                                        killed); it writes one byte to FD as the save begins

#include "FullList.h"
#include "store/ListFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QByteArray ListBytes(const QString& path, int variant) {
    store::BookmarkTree tree;
    FillFullList(tree, variant);
    if (!store::WriteListFile(path, tree))
        return {};
    return ReadAll(path);
}

int SaveNewList(const char* path, const char* beginFd) {
    store::BookmarkTree tree;
    FillFullList(tree, 2);
    const char begins = 'B';
    if (write(std::atoi(beginFd), &begins, 1) != 1)
        return 2;
    return store::WriteListFile(QString::fromLocal8Bit(path), tree) ? 0 : 1;
}

// A saving process, started and running up to the beginning of its save.
pid_t StartSaving(const char* self, const QString& path) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string fd = std::to_string(pipeEnds[1]);
        execl(self, self, "--save", QFile::encodeName(path).constData(), fd.c_str(), nullptr);
        _exit(127);
    }
    close(pipeEnds[1]);
    char begins = 0;
    const bool begun = read(pipeEnds[0], &begins, 1) == 1;
    close(pipeEnds[0]);
    if (!begun) {
        waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

// The time from the beginning of a save to the end of its process.
std::chrono::microseconds TimeOneSave(const char* self, const QString& path) {
    const pid_t child = StartSaving(self, path);
    if (child < 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    waitpid(child, nullptr, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && QByteArray(argv[1]) == "--save")
        return SaveNewList(argv[2], argv[3]);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;

    QTemporaryDir folder;
    const QString path = folder.filePath(store::ListFileName);
    const QByteArray oldList = ListBytes(path, 1);
    const QByteArray newList = ListBytes(path, 2);
    if (oldList.isEmpty() || newList.isEmpty() || oldList == newList) {
        std::fprintf(stderr, "could not prepare the two lists\n");
        return 2;
    }
    const auto saveTime = TimeOneSave(argv[0], path);
    if (saveTime.count() <= 0) {
        std::fprintf(stderr, "could not time a save\n");
        return 2;
    }

    std::mt19937 random(20261213);
    // A fifth of the kills fall after the save, when the new list must be there whole.
    std::uniform_int_distribution<long long> moment(0, saveTime.count() * 5 / 4);
    int whole = 0;
    int old = 0;
    int updated = 0;
    int leftBehind = 0;
    for (int run = 0; run < runs; ++run) {
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                file.write(oldList) != oldList.size())
                return 2;
        }
        const pid_t child = StartSaving(argv[0], path);
        if (child < 0)
            return 2;
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        // A killed save leaves its unfinished copy beside the list, never in its place.
        for (const QString& left : QDir(folder.path()).entryList(QDir::Files)) {
            if (left != store::ListFileName && QFile::remove(folder.filePath(left)))
                ++leftBehind;
        }
        const QByteArray now = ReadAll(path);
        if (now == oldList) {
            ++whole;
            ++old;
        } else if (now == newList) {
            ++whole;
            ++updated;
        } else {
            std::fprintf(stderr, "run %d: the list file is neither list (%lld bytes)\n", run,
                         static_cast<long long>(now.size()));
        }
    }
    std::printf("%d runs, %d whole, %d lost\n", runs, whole, runs - whole);
    std::printf("(%d found the old list, %d the new one; %d unfinished copies left beside it; "
                "one save takes %lld us)\n",
                old, updated, leftBehind, static_cast<long long>(saveTime.count()));
    return whole == runs ? 0 : 1;
}
