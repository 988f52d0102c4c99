#include "browsers/WholePng.h"
#include "support/IconDatabases.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

QByteArray Png(int width, int height) {
    return support::PngOf(support::TestIcon(width, 0xff2060a0).scaled(width, height));
}

TEST(WholePng, GivesTheSizeOfAWholeImage) {
    for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(64, 48), QSize(1, 1024)})
        EXPECT_EQ(browsers::WholePngSize(Png(size.width(), size.height())), size) << size.width();
}

struct Damage {
    const char* what;
    std::function<QByteArray(QByteArray)> done;
};

TEST(WholePng, RefusesWhatIsNoWholeImage) {
    const Damage damages[] = {
        {"empty", [](const QByteArray&) { return QByteArray(); }},
        {"cut in the image data", [](const QByteArray& png) { return png.first(png.size() / 2); }},
        {"without its end chunk", [](const QByteArray& png) { return png.first(png.size() - 12); }},
        {"one byte altered",
         [](QByteArray png) {
             png[png.size() / 2] = char(png[png.size() / 2] ^ 0x10);
             return png;
         }},
        {"another signature",
         [](QByteArray png) {
             png[1] = 'J';
             return png;
         }},
        {"bytes after the end",
         [](const QByteArray& png) { return QByteArray(png + "trailing"_ba); }},
        {"an icon file",
         [](const QByteArray&) { return QByteArray::fromHex("00000100010010100000"); }},
        {"an SVG image",
         [](const QByteArray&) { return "<svg xmlns='http://www.w3.org/2000/svg'/>"_ba; }},
    };
    const QByteArray whole = Png(16, 16);
    for (const Damage& damage : damages)
        EXPECT_EQ(browsers::WholePngSize(damage.done(whole)), std::nullopt) << damage.what;
}

TEST(WholePng, RefusesSizesBeyondAnyIcon) {
    EXPECT_EQ(browsers::WholePngSize(Png(1025, 1)), std::nullopt);
    EXPECT_EQ(browsers::WholePngSize(Png(2, 4096)), std::nullopt);
}

} // namespace
