#include "browsers/ChromiumSession.h"

#include "browsers/ChromiumPickle.h"

#include <QtEndian>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>

namespace browsers {
namespace {

// The command ids of the log that decide which windows, tabs and addresses are open. The
// others (window bounds, pinned state, tab groups, the active window and so on) change nothing
// that is listed and are skipped like unknown ones.
enum Command : quint8 {
    SetTabWindow = 0,
    SetTabIndexInWindow = 2,
    TabNavigationPathPrunedFromBack = 5,
    UpdateTabNavigation = 6,
    SetSelectedNavigationIndex = 7,
    TabNavigationPathPrunedFromFront = 11,
    TabClosed = 16,
    WindowClosed = 17,
    TabNavigationPathPruned = 24,
};

// The browser keeps 50 history entries per tab; a tab with many more means that the file is not
// what it seems, and reading on would only cost time.
constexpr std::size_t MaxNavigationsPerTab = 256;

struct Tab {
    std::optional<qint32> window;
    qint32 visualIndex = -1;
    // The selected history entry's index; before the browser names one, the first entry.
    qint32 selectedNavigation = -1;
    // The history entries' addresses by their index.
    std::map<qint32, QString> navigations;
};

class Replay {
public:
    // False when the command is damaged, which ends the reading.
    // The fixed payloads are the browser's plain structures of 32-bit fields; a closing command
    // carries a time after the id, which is not needed here.
    bool Apply(quint8 id, QByteArrayView payload) {
        switch (id) {
        case SetTabWindow:
            return WithFields<2>(payload,
                                 [&](qint32 window, qint32 tab) { tabs_[tab].window = window; });
        case SetTabIndexInWindow:
            return WithFields<2>(payload,
                                 [&](qint32 tab, qint32 index) { tabs_[tab].visualIndex = index; });
        case SetSelectedNavigationIndex:
            return WithFields<2>(
                payload, [&](qint32 tab, qint32 index) { tabs_[tab].selectedNavigation = index; });
        case TabNavigationPathPrunedFromBack:
            return WithFields<2>(payload, [&](qint32 tab, qint32 index) {
                Prune(tabs_[tab], index, std::numeric_limits<qint32>::max());
            });
        case TabNavigationPathPrunedFromFront:
            return WithFields<2>(payload,
                                 [&](qint32 tab, qint32 count) { Prune(tabs_[tab], 0, count); });
        case TabNavigationPathPruned:
            return WithFields<3>(payload, [&](qint32 tab, qint32 index, qint32 count) {
                Prune(tabs_[tab], index, count);
            });
        case UpdateTabNavigation:
            return UpdateNavigation(payload);
        case TabClosed:
            return WithFields<1>(payload, [&](qint32 tab) { tabs_.erase(tab); });
        case WindowClosed:
            return WithFields<1>(payload, [&](qint32 window) { CloseWindow(window); });
        default:
            return true;
        }
    }

    std::vector<WindowTabs> OpenWindows() const {
        // Windows in the order of their ids, as the browser restores them; tabs in their index
        // order, ties in the order of their ids.
        std::map<qint32, std::vector<std::pair<qint32, QString>>> windows;
        for (const auto& [id, tab] : tabs_) {
            const QString address = CurrentAddress(tab);
            if (tab.window && !address.isEmpty())
                windows[*tab.window].emplace_back(tab.visualIndex, address);
        }
        std::vector<WindowTabs> listed;
        for (auto& [id, tabs] : windows) {
            std::stable_sort(tabs.begin(), tabs.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            WindowTabs& addresses = listed.emplace_back();
            for (const auto& tab : tabs)
                addresses.append(tab.second);
        }
        return listed;
    }

private:
    // Runs the action on the payload's first `Count` fields; false when the payload is short.
    template <int Count, typename Action>
    static bool WithFields(QByteArrayView payload, Action action) {
        if (payload.size() < Count * 4)
            return false;
        const auto field = [&](int number) {
            return qFromLittleEndian<qint32>(payload.data() + number * 4);
        };
        if constexpr (Count == 1)
            action(field(0));
        else if constexpr (Count == 2)
            action(field(0), field(1));
        else
            action(field(0), field(1), field(2));
        return true;
    }

    bool UpdateNavigation(QByteArrayView payload) {
        ChromiumPickle pickle(payload);
        const auto tabId = pickle.ReadInt();
        const auto index = pickle.ReadInt();
        const auto url = pickle.ReadString();
        if (!tabId || !index || !url)
            return false;
        Tab& tab = tabs_[*tabId];
        tab.navigations[*index] = QString::fromUtf8(*url);
        return tab.navigations.size() <= MaxNavigationsPerTab;
    }

    // Removes the history entries from `index` on, `count` of them, and closes the gap: the
    // entries after it move down, and a selection inside it goes to the entry before it.
    static void Prune(Tab& tab, qint32 index, qint32 count) {
        if (count <= 0)
            return;
        const qint64 end = qint64(index) + count;
        if (tab.selectedNavigation >= end)
            tab.selectedNavigation = qint32(tab.selectedNavigation - count);
        else if (tab.selectedNavigation >= index)
            tab.selectedNavigation = index - 1;
        std::map<qint32, QString> kept;
        for (auto& [entry, address] : tab.navigations) {
            if (entry < index)
                kept.emplace(entry, std::move(address));
            else if (entry >= end)
                kept.emplace(qint32(entry - count), std::move(address));
        }
        tab.navigations = std::move(kept);
    }

    void CloseWindow(qint32 window) {
        std::erase_if(tabs_, [&](const auto& tab) { return tab.second.window == window; });
    }

    // The selected entry, or when it is gone the next one after it, or else the last one: the
    // entry that the browser would show.
    static QString CurrentAddress(const Tab& tab) {
        if (tab.navigations.empty())
            return {};
        const auto selected = tab.navigations.lower_bound(tab.selectedNavigation);
        return selected != tab.navigations.end() ? selected->second
                                                 : tab.navigations.rbegin()->second;
    }

    std::map<qint32, Tab> tabs_;
};

constexpr QByteArrayView Magic("SNSS");
constexpr qsizetype HeaderSize = 8;

bool KnownVersion(qint32 version) {
    // 1 is the plain log, 3 the plain log with a marker command after the initial state; 2 and 4
    // are their encrypted forms, which can't be read.
    return version == 1 || version == 3;
}

} // namespace

std::vector<WindowTabs> ReadChromiumSession(QByteArrayView bytes) {
    if (bytes.size() < HeaderSize || !bytes.startsWith(Magic) ||
        !KnownVersion(qFromLittleEndian<qint32>(bytes.data() + Magic.size())))
        return {};
    Replay replay;
    // Each command: its 16-bit size, which counts the id byte, then the id, then the payload. A
    // command that the file's end cuts is one that the browser was still writing.
    qsizetype at = HeaderSize;
    while (bytes.size() - at >= 2) {
        const qsizetype size = qFromLittleEndian<quint16>(bytes.data() + at);
        at += 2;
        if (size == 0 || size > bytes.size() - at)
            break;
        const auto id = static_cast<quint8>(bytes[at]);
        if (!replay.Apply(id, bytes.sliced(at + 1, size - 1)))
            break;
        at += size;
    }
    return replay.OpenWindows();
}

} // namespace browsers
