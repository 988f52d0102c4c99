#include "store/OneLineText.h"

#include "store/Keys.h"

#include <algorithm>

namespace store {
namespace {

bool IsNotText(QChar character) {
    switch (character.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString OneLineText(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), IsNotText) && !text.contains(EntrySeparator))
        return text;
    QString kept = text;
    kept.removeIf(IsNotText);
    // Taking a separator out can join the characters around it into another one.
    while (kept.contains(EntrySeparator))
        kept.remove(EntrySeparator);
    return kept;
}

} // namespace store
