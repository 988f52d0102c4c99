#include "import/IniFile.h"

#include "platform/RegularFile.h"
#include "platform/codepage/AnsiCodec.h"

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

// No real shortcut comes near 1 MiB: a bigger file is no shortcut, and a file that grows while
// it is read is read no further than about the limit.
constexpr qint64 MaxFileSize = 1024 * 1024;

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

// The reading of one value from the file's bytes, given block by block in file order.
class IniValueReader {
public:
    IniValueReader(QStringView section, QStringView key, qsizetype bufferSize, IniText text)
        : lookup_(section, key, bufferSize), text_(text) {}

    // True when the value is known, so that no further block is needed.
    bool Feed(QByteArrayView block) {
        if (!decoder_)
            decoder_.emplace(block, text_);
        pending_ += decoder_->Decode(block);
        // CR LF counts as two line ends with an empty line between them, which carries nothing.
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < pending_.size(); ++i) {
            if (!IsLineEnd(pending_[i]))
                continue;
            if (lookup_.Feed(QStringView(pending_).sliced(lineStart, i - lineStart)))
                return true;
            lineStart = i + 1;
        }
        pending_.remove(0, lineStart);
        return false;
    }

    // The value once every block is fed: the last line may end without a line end.
    QString Finish() {
        lookup_.Feed(pending_);
        return lookup_.Value();
    }

    const QString& Value() const { return lookup_.Value(); }

private:
    Lookup lookup_;
    IniText text_;
    std::optional<BlockDecoder> decoder_;
    // The text that the last block left without a line end.
    QString pending_;
};

} // namespace

QString ReadIniValue(const QString& path, const QString& section, const QString& key,
                     qsizetype bufferSize, IniText text) {
    QFile file(path);
    // Read straight into the block (the file is opened unbuffered): a buffer of QFile's own
    // would copy every byte once more.
    if (!platform::OpenRegularFile(file, MaxFileSize))
        return {};
    IniValueReader reader(section, key, bufferSize, text);
    std::array<char, BlockSize> block;
    qint64 count = 0;
    qint64 total = 0;
    while (total < MaxFileSize && (count = file.read(block.data(), block.size())) > 0) {
        total += count;
        if (reader.Feed(QByteArrayView(block.data(), count)))
            return reader.Value();
    }
    return reader.Finish();
}

QString ReadIniValueFromBytes(QByteArrayView bytes, const QString& section, const QString& key,
                              qsizetype bufferSize, IniText text) {
    IniValueReader reader(section, key, bufferSize, text);
    return reader.Feed(bytes) ? reader.Value() : reader.Finish();
}

} // namespace importing
