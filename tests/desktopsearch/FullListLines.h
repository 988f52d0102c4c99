#pragma once

#include "store/Keys.h"

#include <QStringList>

// The entry lines of a list at the key scheme's limit, 99 groups of 99 URLs: the most that a
// search goes through.
inline QStringList FullListLines() {
    QStringList lines;
    for (int group = 1; group <= store::MaxNumber; ++group) {
        const QString groupKey = store::GroupKey(group);
        lines.append(store::EntryLine(groupKey, QStringLiteral("Group%1").arg(group)));
        for (int url = 1; url <= store::MaxNumber; ++url)
            lines.append(
                store::EntryLine(store::UrlKey(groupKey, url),
                                 QStringLiteral("Page%1 https://www.example%2.com/news/page%1.html")
                                     .arg(url)
                                     .arg(group)));
    }
    return lines;
}
