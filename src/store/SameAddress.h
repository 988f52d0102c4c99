#pragma once

#include <QString>
#include <QStringView>

namespace store {

// Two addresses are the same when they differ only in the case of the scheme and of the host,
// or in a slash at the very end: "HTTPS://Example.com" is "https://example.com/". Nothing else
// is folded: the path keeps its case, http and https differ, and a port, "www.", a query or a
// fragment count as written.
bool SameAddress(QStringView first, QStringView second);

// A form of the address that is equal for the same addresses, to look many up at once.
QString ComparableAddress(QStringView address);

} // namespace store
