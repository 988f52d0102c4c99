// The bytes of a session file of a Chromium-family browser, replayed to the windows open now.
#include "FuzzChecks.h"
#include "browsers/ChromiumSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<browsers::WindowTabs> windows = browsers::ReadChromiumSession(bytes);
    fuzzing::Require(windows.empty() || bytes.startsWith("SNSS"), "only a session file lists");
    for (const browsers::WindowTabs& tabs : windows) {
        fuzzing::Require(!tabs.isEmpty(), "a listed window has a tab");
        for (const QString& address : tabs)
            fuzzing::Require(!address.isEmpty(), "a listed tab shows an address");
    }
    return 0;
}
