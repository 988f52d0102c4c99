#pragma once

#include "store/Keys.h"

#include <QString>

// Short names for the texts that the tests write out.
namespace support {

inline QString S(const char* text) {
    return QString::fromUtf8(text);
}

inline QString Line(const char* key, const char* text) {
    return store::EntryLine(S(key), S(text));
}

} // namespace support
