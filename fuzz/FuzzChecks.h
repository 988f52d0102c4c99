#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzzing {

// A rule that every input must keep: when it is broken, the run ends as a crash, which libFuzzer
// reports with the input that led to it.
inline void Require(bool holds, const char* rule) {
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", rule);
    std::abort();
}

// The bytes as UTF-16 code units, so that any string can come up, lone surrogates included. An
// odd last byte is left out.
inline QString Utf16Text(const std::uint8_t* data, std::size_t size) {
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    return QString::fromStdU16String(units);
}

} // namespace fuzzing
