#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace browsers {

// One bookmark of a browser profile, as the pick list shows it: its title and its address.
struct BrowserBookmark {
    QString title;
    QString url;

    bool operator==(const BrowserBookmark&) const = default;
};

// The addresses of the tabs of one open browser window, in the browser's tab order.
using WindowTabs = QStringList;

} // namespace browsers
