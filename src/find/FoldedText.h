#pragma once

#include <QString>
#include <vector>

namespace find {

// A text as the find compares it: without case and accents, so that "cafe" finds "Café".
// Each character of the folded text remembers whether a word begins there: after a character
// that is no letter or digit, and at a capital after a small letter, since names in the list
// hold no spaces and "maps" should find the word in "GoogleMaps".
struct FoldedText {
    QString text;
    std::vector<bool> wordStarts;
};

FoldedText Fold(QStringView text);
// The search text's words, folded; no word is empty.
std::vector<QString> FoldedWords(QStringView search);

} // namespace find
