#include "browsers/SiteIconBitmaps.h"
#include "support/IconDatabases.h"

#include <gtest/gtest.h>

namespace {

using browsers::IconBitmap;

QByteArray Png(int size) {
    return support::PngOf(support::TestIcon(size, 0xff40a040));
}

IconBitmap Bitmap(int size) {
    return {size, size, Png(size)};
}

TEST(BestWidth, IsTheNarrowestWideEnoughElseTheWidest) {
    struct Case {
        std::vector<int> widths;
        int pixels;
        int best;
    };
    const Case cases[] = {
        {{16, 32, 64}, 16, 0}, {{16, 32, 64}, 32, 1}, {{64, 16, 32}, 24, 2}, {{16, 32, 64}, 48, 2},
        {{16, 32}, 64, 1},     {{32, 16}, 8, 1},      {{16}, 192, 0},        {{}, 16, -1},
    };
    for (const Case& test : cases)
        EXPECT_EQ(browsers::BestWidthIndex(test.widths, test.pixels), test.best) << test.pixels;
}

TEST(ChooseBitmaps, KeepsTheBestOfEachWantedSizeOnce) {
    const QList<QByteArray> kept{Png(64), Png(16), Png(32), Png(48)};
    EXPECT_EQ(browsers::ChooseBitmaps(kept, {16, 32}), (std::vector{Bitmap(16), Bitmap(32)}));
    EXPECT_EQ(browsers::ChooseBitmaps(kept, {16, 24, 32}), (std::vector{Bitmap(16), Bitmap(32)}));
    EXPECT_EQ(browsers::ChooseBitmaps(kept, {40, 96}), (std::vector{Bitmap(48), Bitmap(64)}));
}

// What a browser noted of a bitmap is not trusted: a damaged or unknown image is passed over,
// and the next best whole one is taken.
TEST(ChooseBitmaps, PassesOverImagesThatAreNoWholePng) {
    QByteArray damaged = Png(32);
    damaged.chop(20);
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'/>";
    EXPECT_EQ(browsers::ChooseBitmaps({Png(16), damaged, svg, Png(64)}, {32}),
              (std::vector{Bitmap(64)}));
    EXPECT_EQ(browsers::ChooseBitmaps({damaged, svg}, {16, 32}), std::vector<IconBitmap>{});
}

} // namespace
