#pragma once

#include <QString>

namespace platform {

// One bookmark of a browser profile, as the pick list shows it: its title and its address.
struct BrowserBookmark {
    QString title;
    QString url;

    bool operator==(const BrowserBookmark&) const = default;
};

} // namespace platform
