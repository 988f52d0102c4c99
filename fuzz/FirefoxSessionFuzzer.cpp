// A Firefox session file's bytes, decompressed and read for its open tabs as the browser list
// reads recovery.jsonlz4. The bytes are also read as the JSON text itself, so that the session
// reader meets any text without the fuzzer having to find valid LZ4 blocks first.
#include "FuzzChecks.h"
#include "browsers/FirefoxSession.h"
#include "browsers/MozLz4.h"

namespace {

void RequireAddressesInEveryTab(const std::vector<browsers::WindowTabs>& windows) {
    for (const browsers::WindowTabs& tabs : windows) {
        fuzzing::Require(!tabs.isEmpty(), "a listed window has a tab");
        for (const QString& address : tabs)
            fuzzing::Require(!address.isEmpty(), "a listed tab has an address");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QByteArray> json = browsers::DecompressMozLz4(bytes);
    if (json) {
        const auto stated = static_cast<quint32>(static_cast<quint8>(bytes[8])) |
                            static_cast<quint32>(static_cast<quint8>(bytes[9])) << 8 |
                            static_cast<quint32>(static_cast<quint8>(bytes[10])) << 16 |
                            static_cast<quint32>(static_cast<quint8>(bytes[11])) << 24;
        fuzzing::Require(static_cast<quint32>(json->size()) == stated,
                         "the contents have the size that the header states");
        RequireAddressesInEveryTab(browsers::SessionWindows(*json));
    }
    RequireAddressesInEveryTab(browsers::SessionWindows(bytes));
    return 0;
}
