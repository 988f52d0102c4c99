#include "find/FoldedText.h"

namespace find {
namespace {

bool IsMark(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// The folded characters of one character of the text: its compatibility decomposition without
// the accents, without case. Plain ASCII, nearly every character of an address, skips the
// decomposition.
void AppendFolded(QChar c, QString& out) {
    if (c.unicode() < 0x80) {
        out.append(c.toLower());
        return;
    }
    const QString decomposed = c.decomposition();
    if (decomposed.isEmpty()) {
        out.append(QString(c).toCaseFolded());
        return;
    }
    for (const QChar part : decomposed) {
        if (!IsMark(part))
            out.append(QString(part).toCaseFolded());
    }
}

} // namespace

FoldedText Fold(QStringView text) {
    FoldedText folded;
    folded.text.reserve(text.size());
    folded.wordStarts.reserve(static_cast<std::size_t>(text.size()));
    QChar previous;
    for (const QChar c : text) {
        const bool isWordCharacter = c.isLetterOrNumber();
        const bool startsWord = isWordCharacter && (!previous.isLetterOrNumber() ||
                                                    (previous.isLower() && c.isUpper()));
        const qsizetype before = folded.text.size();
        AppendFolded(c, folded.text);
        for (qsizetype at = before; at < folded.text.size(); ++at)
            folded.wordStarts.push_back(startsWord && at == before);
        previous = c;
    }
    return folded;
}

std::vector<QString> FoldedWords(QStringView search) {
    std::vector<QString> words;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= search.size(); ++at) {
        if (at < search.size() && !search[at].isSpace())
            continue;
        QString folded = Fold(search.mid(start, at - start)).text;
        if (!folded.isEmpty())
            words.push_back(std::move(folded));
        start = at + 1;
    }
    return words;
}

} // namespace find
