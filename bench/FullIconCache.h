#pragma once

#include <QString>

// The program's site icon cache for the full list, 99 groups of 99 URLs: each URL with an icon
// of its own, of 16 and 32 pixels, as the browsers keep a site's favicon.
namespace bench {

bool WriteFullIconCache(const QString& path);

} // namespace bench
