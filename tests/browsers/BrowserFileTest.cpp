// A browser's file is read whole up to the limit and refused past it, whatever its size against
// the limit.
#include "browsers/BrowserFile.h"
#include "support/ListFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

constexpr qint64 Limit = 64 * 1024;

class BrowserFileSizes : public ::testing::TestWithParam<qint64> {};

TEST_P(BrowserFileSizes, AFileUpToTheLimitIsReadWholeAndABiggerOneNotAtAll) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(u"Bookmarks"_s);
    QByteArray bytes(GetParam(), 'b');
    if (!bytes.isEmpty())
        bytes.back() = 'e';
    support::WriteBytes(path, bytes);

    const std::optional<QByteArray> read = browsers::ReadBrowserFile(path, Limit);
    if (GetParam() > Limit)
        EXPECT_FALSE(read);
    else
        EXPECT_EQ(read, bytes);
}

INSTANTIATE_TEST_SUITE_P(AroundTheLimit, BrowserFileSizes,
                         ::testing::Values(0, 1, Limit - 1, Limit, Limit + 1, 4 * Limit));

} // namespace
