#include "import/IniFile.h"
#include "platform/codepage/AnsiCodec.h"
#include "support/ListFiles.h"
#include "support/Printing.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Qt::StringLiterals;

const QByteArray Section = "[InternetShortcut]\r\n";

QByteArray Utf16(QStringView text, QSysInfo::Endian order) {
    QByteArray bytes;
    const QString marked = QChar(0xFEFF) + text;
    for (const QChar unit : marked) {
        const char high = static_cast<char>(unit.unicode() >> 8);
        const char low = static_cast<char>(unit.unicode() & 0xFF);
        bytes.append(order == QSysInfo::BigEndian ? high : low);
        bytes.append(order == QSysInfo::BigEndian ? low : high);
    }
    return bytes;
}

struct IniCase {
    const char* rule;
    QByteArray file;
    QString expected;
    const char* key = "URL";
};

std::vector<IniCase> Cases() {
    const QByteArray a127(127, 'a');
    return {
        {"a plain value", Section + "URL=http://a/\r\n", u"http://a/"_s},
        {"section and key match without case", "[internetSHORTCUT]\r\nuRl=x", u"x"_s},
        {"blanks inside the brackets", "[ \tInternetShortcut\t ]\r\nURL=x", u"x"_s},
        {"blanks before the brackets", " \t[InternetShortcut]\r\nURL=x", u"x"_s},
        {"blanks around key, = and value", Section + " \tURL \t= \thttp://a b/ \t\r\n",
         u"http://a b/"_s},
        {"a section line without ]", "[InternetShortcut\r\nURL=x", u"x"_s},
        {"text after ] is ignored", "[InternetShortcut] ; x ] y\r\nURL=x", u"x"_s},
        {"double quotes are removed", Section + "URL=\"a b\"", u"a b"_s},
        {"single quotes are removed", Section + "URL='a'", u"a"_s},
        {"blanks inside quotes stay", Section + "URL= \" a \" ", u" a "_s},
        {"only the outer pair goes", Section + "URL=\"\"a\"\"", u"\"a\""_s},
        {"quotes of two kinds stay", Section + "URL=\"a'", u"\"a'"_s},
        {"a quote on one side stays", Section + "URL=\"a", u"\"a"_s},
        {"a lone quote stays", Section + "URL=\"", u"\""_s},
        {"a ; line is a comment", Section + ";URL=c\r\nURL=x", u"x"_s},
        {"a ; after blanks is a comment", Section + " \t;URL=c\r\nURL=x", u"x"_s},
        {"a # line is a key", Section + "#URL=h", u"h"_s, "#URL"},
        {"no comment at a line's end", Section + "URL=a ;b #c", u"a ;b #c"_s},
        {"the first of a repeated key wins", Section + "URL=first\r\nURL=second", u"first"_s},
        {"key= is an empty value that wins", Section + "URL=\r\nURL=second", u""_s},
        {"only the first section of the name is searched",
         Section + "Other=1\r\n[Next]\r\n" + Section + "URL=x", u""_s},
        {"a line without = is no key", Section + "URL\r\nURL=x", u"x"_s},
        {"the value runs past a second =", Section + "URL=a=b", u"a=b"_s},
        {"a key that begins like the key is another", Section + "URLS=s\r\nURL=x", u"x"_s},
        {"a key of another section", "[Other]\r\nURL=o\r\n" + Section + "URL=x", u"x"_s},
        {"a key before every section", "URL=o\r\n" + Section + "Name=n", u""_s},
        {"lines end in CR", Section.chopped(1) + "URL=x\rNext=y", u"x"_s},
        {"lines end in LF", "[InternetShortcut]\nURL=x\nNext=y", u"x"_s},
        {"line ends mixed", "[InternetShortcut]\n\r\r\nX=1\r\rURL=x\r", u"x"_s},
        {"bytes are Windows-1252", Section + "URL=caf\xE9 \x80", u"caf\u00e9 \u20ac"_s},
        {"UTF-8 without its mark is Windows-1252", Section + "URL=\xC3\xA9", u"\u00c3\u00a9"_s},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Section + "URL=\xC3\xA9 \xE2\x82\xAC",
         u"\u00e9 \u20ac"_s},
        {"a mark after the start is text", Section + "URL=\xEF\xBB\xBF", u"\u00ef\u00bb\u00bf"_s},
        {"UTF-16 LE with its mark",
         Utf16(u"[InternetShortcut]\r\nURL=\u00e9\u2603", QSysInfo::LittleEndian),
         u"\u00e9\u2603"_s},
        {"UTF-16 BE with its mark",
         Utf16(u"[InternetShortcut]\r\nURL=\u00e9\u2603", QSysInfo::BigEndian), u"\u00e9\u2603"_s},
        {"127 characters come back whole", Section + "URL=" + a127, QString::fromLatin1(a127)},
        {"128 are cut to 127", Section + "URL=" + a127 + "b", QString::fromLatin1(a127)},
        {"200 are cut to 127", Section + "URL=" + a127 + QByteArray(73, 'b'),
         QString::fromLatin1(a127)},
        {"quotes go before the cut", Section + "URL=\"" + a127 + "b\"", QString::fromLatin1(a127)},
        {"the cut keeps no half of a surrogate pair",
         "\xEF\xBB\xBF" + Section + "URL=" + a127.first(126) + "\xF0\x9F\x98\x80",
         QString::fromLatin1(a127.first(126))},
        {"a missing section", "[Other]\r\nURL=x", u""_s},
        {"a missing key", Section + "Name=x", u""_s},
        {"an empty file", "", u""_s},
    };
}

class IniFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString Write(const QByteArray& bytes) {
        const QString path = folder.filePath(u"shortcut.url"_s);
        support::WriteBytes(path, bytes);
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(IniFile, ReadsOneValueAsWindowsDoes) {
    for (const IniCase& test : Cases()) {
        const QString path = Write(test.file);
        EXPECT_EQ(
            importing::ReadIniValue(path, u"InternetShortcut"_s, QString::fromLatin1(test.key)),
            test.expected)
            << test.rule;
    }
}

// The bytes of a file that are at hand in memory read as the file itself.
TEST(IniBytes, ReadAsTheFileReads) {
    for (const IniCase& test : Cases()) {
        EXPECT_EQ(importing::ReadIniValueFromBytes(test.file, u"InternetShortcut"_s,
                                                   QString::fromLatin1(test.key)),
                  test.expected)
            << test.rule;
    }
}

TEST_F(IniFile, ACallerCanAskForABufferOfAnotherSizeAndForUtf8Text) {
    const QByteArray a200(200, 'a');
    const QByteArray surrogateAtCut = "\xEF\xBB\xBF" + Section + "URL=a\xF0\x9F\x98\x80";
    const struct {
        QByteArray file;
        qsizetype buffer;
        importing::IniText text;
        QString expected;
    } cases[] = {
        {Section + "URL=" + a200, importing::WholeIniValue, importing::IniText::Ansi,
         QString::fromLatin1(a200)},
        {Section + "URL=" + a200, 11, importing::IniText::Ansi, u"aaaaaaaaaa"_s},
        {Section + "URL=abc", 1, importing::IniText::Ansi, u""_s},
        {Section + "URL=abc", 0, importing::IniText::Ansi, u""_s},
        {surrogateAtCut, 3, importing::IniText::Ansi, u"a"_s},
        {Section + "URL=caf\xC3\xA9", importing::WholeIniValue, importing::IniText::Ansi,
         u"caf\u00c3\u00a9"_s},
        {Section + "URL=caf\xC3\xA9", importing::WholeIniValue, importing::IniText::Utf8,
         u"caf\u00e9"_s},
        // A byte-order mark still decides the text.
        {Utf16(u"[InternetShortcut]\r\nURL=caf\u00e9"_s, QSysInfo::LittleEndian),
         importing::WholeIniValue, importing::IniText::Utf8, u"caf\u00e9"_s},
    };
    for (const auto& [file, buffer, text, expected] : cases) {
        const QString path = Write(file);
        EXPECT_EQ(importing::ReadIniValue(path, u"InternetShortcut"_s, u"URL"_s, buffer, text),
                  expected)
            << file.toStdString() << " " << buffer;
    }
}

TEST_F(IniFile, WhatCantBeReadGivesTheEmptyString) {
    const QString url = u"URL"_s;
    const QString section = u"InternetShortcut"_s;
    EXPECT_EQ(importing::ReadIniValue(folder.filePath(u"missing.url"_s), section, url), u""_s);
    EXPECT_EQ(importing::ReadIniValue(folder.path(), section, url), u""_s);
}

// The file is read in blocks whose size is a power of two up to 64 KiB, so a line that begins at
// each offset just before 64 KiB meets a block's end at each of its characters, and between the
// CR and the LF of its line end.
TEST_F(IniFile, FindsAValueWhereverABlockEnds) {
    const QString head = u"[InternetShortcut]\r\nFill="_s;
    const QString line = u"URL=x\u20ac\u00e9y\r\nNext=n\r\n"_s;
    const struct {
        const char* name;
        QByteArray (*encode)(const QString&);
    } encodings[] = {
        {"Windows-1252", [](const QString& text) { return *platform::ToAnsi(text); }},
        {"UTF-8", [](const QString& text) -> QByteArray { return "\xEF\xBB\xBF" + text.toUtf8(); }},
        {"UTF-16 LE", [](const QString& text) { return Utf16(text, QSysInfo::LittleEndian); }},
    };
    constexpr qsizetype Boundary = 64 * 1024;
    for (const auto& encoding : encodings) {
        const auto bytesOf = [&](const QString& text) { return encoding.encode(text).size(); };
        const qsizetype unit = bytesOf(u"ff"_s) - bytesOf(u"f"_s);
        const qsizetype lineBytes = bytesOf(line) - bytesOf(u""_s);
        for (qsizetype before = unit; before <= lineBytes; before += unit) {
            const QString fill((Boundary - before - bytesOf(head + u"\r\n"_s)) / unit, u'f');
            const QString text = head + fill + u"\r\n"_s;
            ASSERT_EQ(bytesOf(text), Boundary - before) << encoding.name;

            const QString path = Write(encoding.encode(text + line));

            EXPECT_EQ(importing::ReadIniValue(path, u"InternetShortcut"_s, u"URL"_s),
                      u"x\u20ac\u00e9y"_s)
                << encoding.name << ", the line starts " << before << " bytes before 64 KiB";
        }
    }
}

} // namespace
