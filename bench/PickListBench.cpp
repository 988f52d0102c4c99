// The pick list window filled with the entries of 10,000 browser bookmarks and 300 shortcuts, as
// the Favorites fill hands them over: from the fill until the list's first paint, when the user
// sees the entries, and until the list is laid out whole. The window is the program's own, on
// the offscreen platform, with the program's font.

#include "import/Form3.h"
#include "platform/forms/ProgramFont.h"
#include "support/OffscreenPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

constexpr int Entries = 10300;

QStringList PickEntries() {
    QStringList entries;
    for (int number = 0; number < Entries; ++number) {
        entries.append(u"Site %1 - a page title of common length   "
                       "https://www.site-%1.example/section/page.html"_s.arg(number));
    }
    return entries;
}

// Notes that a widget got its first paint; the timing ends once that paint is handled.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget& widget) { widget.installEventFilter(this); }
    bool Seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            seen_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

// Each timing opens a fresh window, as each click on the button does.
void Fill(benchmark::State& state, bool untilLaidOut) {
    const QStringList entries = PickEntries();
    for (auto _ : state) {
        importing::Form3 window;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            state.SkipWithError("the window was not shown");
            return;
        }
        support::SettleEvents();
        QListWidget& list = window.List1();
        const FirstPaint firstPaint(*list.viewport());
        QElapsedTimer timer;
        timer.start();
        list.clear();
        list.addItems(entries);
        while (!firstPaint.Seen())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (untilLaidOut)
            support::SettleEvents();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (list.count() != Entries) {
            state.SkipWithError("the list lacks entries");
            return;
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    support::UseOffscreenPlatform();
    QApplication app(argc, argv);
    platform::UseProgramFont();
    benchmark::RegisterBenchmark("pick list of 10,300 entries: until the first paint", Fill, false)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("pick list of 10,300 entries: until laid out whole", Fill, true)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
