// The bytes of a Bookmarks file of a Chromium-family browser, read for its bookmarks.
#include "FuzzChecks.h"
#include "browsers/ChromiumBookmarks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView json(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const platform::BrowserBookmark& bookmark : browsers::ReadChromiumBookmarks(json))
        fuzzing::Require(!bookmark.url.isEmpty(), "a listed bookmark has an address");
    return 0;
}
