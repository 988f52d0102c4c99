// The desktops' search at the key scheme's limit, 99 groups of 99 URLs, on a session bus of the
// benchmark's own: a KRunner Match over the bus to the search without a window, beside the same
// find in the program; the index made anew after a change; and the start of the search without
// a window, both until it holds its name and as the desktop meets it, from the first call that
// makes the bus start it to the answer, beside the start of the bare program.

#include "FullList.h"
#include "desktopsearch/BookmarkSearch.h"
#include "desktopsearch/SearchNames.h"
#include "find/BookmarkFinder.h"
#include "store/BookmarkTree.h"
#include "store/ListFile.h"
#include "store/Rebuild.h"
#include "support/FakeShell.h"
#include "support/SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

using namespace Qt::StringLiterals;

const char* const Queries[] = {"site", "site5", "group7 site7", "site42-17", "nothing"};

// On a machine shared with other work the wall times wait for the processor; the processor time
// that a process took is told beside them.
// Every thread's share: Qt's bus connection has a thread of its own.
double ProcessorMsOf(qint64 pid) {
    const QString tasks = u"/proc/%1/task"_s.arg(pid);
    double ms = 0;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks + u'/' + task + u"/schedstat"_s);
        if (schedstat.open(QIODevice::ReadOnly))
            ms += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return ms;
}

// The processor time of the child processes that have ended and been waited for.
double EndedChildrenProcessorMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

benchmark::Counter PerIteration(double total) {
    return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

// The full list in a file, and a bus that starts the built program's search on it.
struct SearchOnABus {
    SearchOnABus() {
        store::BookmarkTree tree;
        store::RebuildTree(tree, bench::ListLines(99));
        store::WriteListFile(listPath, tree);
        const QString services = folder.filePath(u"services"_s);
        QFile file(services + u"/org.example.tarnwick.Search.service"_s);
        if (!QDir().mkpath(services) || !file.open(QIODevice::WriteOnly)) {
            problem = "the bus's service file can't be written";
            return;
        }
        file.write(u"[D-BUS Service]\nName=%1\nExec=%2 --search-service --list %3\n"_s
                       .arg(desktopsearch::BusName, QStringLiteral(TARNWICK_BINARY), listPath)
                       .toUtf8());
        file.close();
        std::string error;
        if (!bus.Start(error, {services}))
            problem = error;
        connection = QDBusConnection::connectToBus(bus.Address(), u"bench"_s);
    }

    QDBusMessage Match(const QString& query) const {
        return connection.call(QDBusMessage::createMethodCall(desktopsearch::BusName,
                                                              desktopsearch::KRunnerPath,
                                                              u"org.kde.krunner1"_s, u"Match"_s)
                               << query);
    }
    bool Serving() const {
        return connection.interface()->isServiceRegistered(desktopsearch::BusName);
    }
    // Ends the program that serves the search, if one does, and waits until the name is free.
    bool EndTheSearch() const {
        const QDBusReply<uint> pid = connection.interface()->servicePid(desktopsearch::BusName);
        if (!pid.isValid())
            return true;
        ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
        QElapsedTimer waited;
        waited.start();
        while (Serving()) {
            if (waited.elapsed() > 5000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    QTemporaryDir folder;
    const QString listPath = folder.filePath(store::ListFileName);
    support::SessionBus bus;
    QDBusConnection connection{QString()};
    std::string problem;
};

SearchOnABus& Bus() {
    static SearchOnABus bus;
    return bus;
}

void MatchOverTheBus(benchmark::State& state, const char* query) {
    SearchOnABus& bus = Bus();
    if (!bus.problem.empty()) {
        state.SkipWithError(bus.problem.c_str());
        return;
    }
    // Started by this first call if it is not running, and the index made.
    bus.Match(QString::fromUtf8(query));
    const qint64 search = bus.connection.interface()->servicePid(desktopsearch::BusName);
    const double before = ProcessorMsOf(search);
    qsizetype results = 0;
    for (auto _ : state) {
        const QDBusMessage reply = bus.Match(QString::fromUtf8(query));
        if (reply.type() != QDBusMessage::ReplyMessage) {
            state.SkipWithError(qPrintable(reply.errorMessage()));
            return;
        }
        results = reply.arguments().size();
    }
    benchmark::DoNotOptimize(results);
    state.counters["search_processor_ms"] = PerIteration(ProcessorMsOf(search) - before);
}

void MatchInTheProgram(benchmark::State& state, const char* query) {
    store::BookmarkTree tree;
    store::RebuildTree(tree, bench::ListLines(99));
    find::BookmarkFinder finder(tree);
    support::FakeShell shell;
    desktopsearch::BookmarkSearch search(tree, finder, shell);
    search.Find(QString::fromUtf8(query), 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Find(QString::fromUtf8(query), 20));
}

// The first search after the list changed makes the finder's index anew.
void MatchAfterAChange(benchmark::State& state) {
    store::BookmarkTree tree;
    store::RebuildTree(tree, bench::ListLines(99));
    find::BookmarkFinder finder(tree);
    support::FakeShell shell;
    desktopsearch::BookmarkSearch search(tree, finder, shell);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tree.SetText(*tree.Item(200), u"Renamed%1 https://renamed.example/"_s.arg(++round));
        state.ResumeTiming();
        benchmark::DoNotOptimize(search.Find(u"site5"_s, 20));
    }
}

// From the start of the process until the search holds its name on the bus.
void StartUntilItServes(benchmark::State& state) {
    SearchOnABus& bus = Bus();
    if (!bus.problem.empty() || !bus.EndTheSearch()) {
        state.SkipWithError("the bus or the search did not end");
        return;
    }
    QDBusServiceWatcher watcher(desktopsearch::BusName, bus.connection,
                                QDBusServiceWatcher::WatchForRegistration);
    double processorMs = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop,
                         &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        QProcess search;
        search.setProcessEnvironment(bus.bus.On(QProcessEnvironment::systemEnvironment()));
        search.setProcessChannelMode(QProcess::ForwardedChannels);
        const auto start = std::chrono::steady_clock::now();
        search.start(QStringLiteral(TARNWICK_BINARY),
                     {u"--search-service"_s, u"--list"_s, bus.listPath});
        loop.exec();
        const auto served = std::chrono::steady_clock::now();
        if (!bus.Serving()) {
            state.SkipWithError("the search did not take its name");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(served - start).count());
        processorMs += ProcessorMsOf(search.processId());
        search.terminate();
        search.waitForFinished(5000);
        bus.EndTheSearch();
    }
    state.counters["processor_ms"] = PerIteration(processorMs);
}

// As the desktop meets it: its first call makes the bus start the program, and is answered.
void FirstMatchStartingTheSearch(benchmark::State& state) {
    SearchOnABus& bus = Bus();
    if (!bus.problem.empty()) {
        state.SkipWithError(bus.problem.c_str());
        return;
    }
    double processorMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!bus.EndTheSearch()) {
            state.SkipWithError("the search did not end");
            return;
        }
        state.ResumeTiming();
        const QDBusMessage reply = bus.Match(u"site5"_s);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            state.SkipWithError(qPrintable(reply.errorMessage()));
            return;
        }
        processorMs +=
            ProcessorMsOf(bus.connection.interface()->servicePid(desktopsearch::BusName));
    }
    state.counters["processor_ms"] = PerIteration(processorMs);
}

// The floor of a start: the same program, started to print its version and end.
void StartOfTheBareProgram(benchmark::State& state) {
    const double before = EndedChildrenProcessorMs();
    for (auto _ : state) {
        QProcess program;
        program.start(QStringLiteral(TARNWICK_BINARY), {u"--version"_s});
        program.waitForFinished(5000);
    }
    state.counters["processor_ms"] = PerIteration(EndedChildrenProcessorMs() - before);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    for (const char* query : Queries) {
        benchmark::RegisterBenchmark(("match over the bus: " + std::string(query)).c_str(),
                                     MatchOverTheBus, query)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("floor: the same match in the program: " + std::string(query)).c_str(),
            MatchInTheProgram, query)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("match after a change of the list, index made anew",
                                 MatchAfterAChange)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("start of the search without a window, until it serves",
                                 StartUntilItServes)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(20);
    benchmark::RegisterBenchmark("first match, the bus starting the search",
                                 FirstMatchStartingTheSearch)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("floor: start of tarnwick --version, to its end",
                                 StartOfTheBareProgram)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bus().EndTheSearch();
    return 0;
}
