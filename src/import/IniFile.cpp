#include "import/IniFile.h"

#include "platform/AnsiCodec.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>

namespace importing {
namespace {

// A shortcut file fits in one block; a bigger file is read block by block, and the reading stops
// as soon as the value is known.
constexpr qsizetype BlockSize = 16 * 1024;

bool IsBlank(QChar character) {
    return character == u' ' || character == u'\t';
}

QStringView Trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QStringView Unquoted(QStringView value) {
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                        value.back() == value.front();
    return quoted ? value.sliced(1, value.size() - 2) : value;
}

// The caller's buffer holds the value's characters and a terminating zero.
QString CutToBuffer(QStringView value, qsizetype bufferSize) {
    QStringView kept = value.first(std::clamp<qsizetype>(bufferSize - 1, 0, value.size()));
    // Half a surrogate pair is no character; the buffer keeps the whole pair or neither half.
    if (kept.size() < value.size() && !kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    return kept.toString();
}

// Follows the lines of the file and stops at the first answer.
class Lookup {
public:
    Lookup(QStringView section, QStringView key, qsizetype bufferSize)
        : section_(section), key_(key), bufferSize_(bufferSize) {}

    // True when the search is over: the key is found, or the first section of the name ended.
    bool Feed(QStringView line) {
        const QStringView text = Trimmed(line);
        if (text.isEmpty() || text.front() == u';')
            return false;
        if (text.front() == u'[') {
            if (inSection_)
                return true;
            inSection_ = Matches(SectionName(text), section_);
            return false;
        }
        if (!inSection_)
            return false;
        const qsizetype equals = text.indexOf(u'=');
        if (equals < 0 || !Matches(Trimmed(text.first(equals)), key_))
            return false;
        value_ = CutToBuffer(Unquoted(Trimmed(text.sliced(equals + 1))), bufferSize_);
        return true;
    }

    const QString& Value() const { return value_; }

private:
    static QStringView SectionName(QStringView line) {
        const QStringView inside = line.sliced(1);
        const qsizetype close = inside.indexOf(u']');
        return Trimmed(close < 0 ? inside : inside.first(close));
    }

    static bool Matches(QStringView name, QStringView wanted) {
        return name.compare(wanted, Qt::CaseInsensitive) == 0;
    }

    QStringView section_;
    QStringView key_;
    qsizetype bufferSize_;
    bool inSection_ = false;
    QString value_;
};

// The given text unless the first bytes are a UTF-8 or UTF-16 byte-order mark. The decoders
// keep a character that a block's end splits until the next block completes it.
class BlockDecoder {
public:
    BlockDecoder(QByteArrayView firstBlock, IniText text) {
        if (firstBlock.startsWith("\xFF\xFE"))
            unicode_.emplace(QStringConverter::Utf16LE);
        else if (firstBlock.startsWith("\xFE\xFF"))
            unicode_.emplace(QStringConverter::Utf16BE);
        else if (firstBlock.startsWith("\xEF\xBB\xBF") || text == IniText::Utf8)
            unicode_.emplace(QStringConverter::Utf8);
    }

    // The decoders drop the byte-order mark itself.
    QString Decode(QByteArrayView bytes) {
        return unicode_ ? unicode_->decode(bytes) : platform::FromAnsi(bytes);
    }

private:
    std::optional<QStringDecoder> unicode_;
};

bool IsLineEnd(QChar character) {
    return character == u'\r' || character == u'\n';
}

} // namespace

QString ReadIniValue(const QString& path, const QString& section, const QString& key,
                     qsizetype bufferSize, IniText text) {
    QFile file(path);
    // Read straight into the block: a buffer of QFile's own would copy every byte once more.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    Lookup lookup(section, key, bufferSize);
    std::optional<BlockDecoder> decoder;
    std::array<char, BlockSize> block;
    // The text that the last block left without a line end.
    QString pending;
    qint64 count = 0;
    while ((count = file.read(block.data(), block.size())) > 0) {
        const QByteArrayView bytes(block.data(), count);
        if (!decoder)
            decoder.emplace(bytes, text);
        pending += decoder->Decode(bytes);
        // CR LF counts as two line ends with an empty line between them, which carries nothing.
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < pending.size(); ++i) {
            if (!IsLineEnd(pending[i]))
                continue;
            if (lookup.Feed(QStringView(pending).sliced(lineStart, i - lineStart)))
                return lookup.Value();
            lineStart = i + 1;
        }
        pending.remove(0, lineStart);
    }
    lookup.Feed(pending);
    return lookup.Value();
}

} // namespace importing
