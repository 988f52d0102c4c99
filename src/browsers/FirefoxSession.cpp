#include "browsers/FirefoxSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace browsers {
namespace {

// A tab's "index" counts its history entries from 1; a tab without one shows its last entry.
QString CurrentAddress(const QJsonObject& tab) {
    const QJsonArray entries = tab.value(QLatin1String("entries")).toArray();
    if (entries.isEmpty())
        return {};
    const qsizetype last = entries.size();
    const qsizetype index =
        std::clamp<qsizetype>(tab.value(QLatin1String("index")).toInteger(last), 1, last);
    return entries.at(index - 1).toObject().value(QLatin1String("url")).toString();
}

WindowTabs OpenTabs(const QJsonObject& window) {
    WindowTabs tabs;
    for (const QJsonValue& tab : window.value(QLatin1String("tabs")).toArray()) {
        const QString address = CurrentAddress(tab.toObject());
        if (!address.isEmpty())
            tabs.append(address);
    }
    return tabs;
}

} // namespace

std::vector<WindowTabs> SessionWindows(const QByteArray& json) {
    std::vector<WindowTabs> windows;
    // The closed windows are kept apart, under "_closedWindows", and each window's closed tabs
    // under its "_closedTabs": reading only "windows" and "tabs" leaves them out.
    const QJsonObject session = QJsonDocument::fromJson(json).object();
    for (const QJsonValue& window : session.value(QLatin1String("windows")).toArray()) {
        WindowTabs tabs = OpenTabs(window.toObject());
        if (!tabs.isEmpty())
            windows.push_back(std::move(tabs));
    }
    return windows;
}

} // namespace browsers
