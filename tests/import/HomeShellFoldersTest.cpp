#include "browsers/HomeShellFolders.h"
#include "import/FavoritesScan.h"
#include "support/ListFiles.h"
#include "support/Printing.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class HomeFavorites : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
    }
    void TearDown() override { qputenv("HOME", savedHome); }

    const QByteArray savedHome = qgetenv("HOME");
    QTemporaryDir home;
};

TEST_F(HomeFavorites, AreTheFolderFavoritesOfTheHomeFolderWhichIsNotCreated) {
    const QString favorites = importing::GetFavoritesFolder(browsers::HomeShellFolders());

    EXPECT_EQ(favorites, home.filePath(u"Favorites"_s));
    EXPECT_TRUE(importing::ScanFavoritesFolder(favorites).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(favorites));

    ASSERT_TRUE(QDir().mkpath(favorites));
    support::WriteBytes(favorites + u"/Home.url"_s, "[InternetShortcut]\r\nURL=http://home/");
    EXPECT_EQ(importing::ScanFavoritesFolder(favorites), QStringList({u"Home   http://home/"_s}));
}

} // namespace
