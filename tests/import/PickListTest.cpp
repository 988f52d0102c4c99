#include "import/PickList.h"
#include "browsers/BrowserShellWindows.h"
#include "browsers/HomeShellFolders.h"
#include "common/Module1.h"
#include "editing/Form2.h"
#include "import/Form3.h"
#include "platform/forms/Twips.h"
#include "store/Keys.h"
#include "support/FirefoxProfile.h"
#include "support/Form1Fixture.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

using support::S;

namespace twips = platform::twips;
using editing::Form2;
using importing::Form3;

// The pick list window opened from the add-URL dialog's buttons.
class PickListWindow : public Form1Fixture {
protected:
    // Runs `inside` while Add URL waits for the item dialog.
    void WhileAddingAUrl(const std::function<void(Form2&)>& inside) const {
        WhileWaiting("e_addURL", inside);
    }
    Form3* Window() const { return form->Picks().Loaded(); }
    QStringList Entries() const {
        QStringList entries;
        for (int row = 0; row < Window()->List1().count(); ++row)
            entries.append(Window()->List1().item(row)->text());
        return entries;
    }
    void PickRow(int row, bool byEnter) const {
        QListWidget& list = Window()->List1();
        list.setCurrentRow(row);
        if (byEnter) {
            QTest::keyClick(&list, Qt::Key_Return);
        } else {
            const QRect rect = list.visualItemRect(list.item(row));
            // A real double-click brings a press and a release before the double-click itself.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        }
    }
};

class PickList : public PickListWindow {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        ASSERT_TRUE(favorites.isValid());
        shellFolders.favorites = favorites.path();
        AddShortcut("Bank.url", "http://bank.example/");
        AddShortcut("My Shop.URL", "http://shop.example/");
        WriteList({store::EntryLine(S("ZU01"), S("News"))});
        shellWindows.windows = {
            {S("C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE"), S("http://one.example/")},
            {S("c:\\program files\\internet explorer\\iexplore.exe"), S("https://two.example/")},
            {S("C:\\Windows\\explorer.exe"), S("file:///C:/")},
            {std::nullopt, S("http://no-answer.example/")},
            {S("C:\\IEXPLORE.EXE"), std::nullopt},
        };
        Start();
        Select(1);
    }

    void AddShortcut(const char* name, const char* url) const {
        QFile file(favorites.filePath(S(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[InternetShortcut]\r\nURL=");
        file.write(url);
        file.write("\r\n");
    }

    QTemporaryDir favorites;
};

// Thousands of bookmarks are laid out in batches while the window shows the first of them: a key
// pressed meanwhile still moves among all entries, End to the very last.
TEST_F(PickList, EndRightAfterTheFillOfThousandsOfBookmarksReachesTheLast) {
    for (int number = 0; number < 3000; ++number)
        shellFolders.bookmarks.push_back(
            {S("Site ") + QString::number(number), S("https://site-%1.example/").arg(number)});
    WhileAddingAUrl([&](Form2& dialog) {
        QTest::mouseClick(&dialog.FavoritesButton(), Qt::LeftButton);
        QListWidget& list = Window()->List1();
        ASSERT_EQ(list.count(), 3002);
        // The first batches, and the first paint.
        QCoreApplication::processEvents();

        QTest::keyClick(&list, Qt::Key_End);
        QTest::keyClick(&list, Qt::Key_Return);

        EXPECT_EQ(list.currentRow(), 3001);
        EXPECT_EQ(dialog.UrlField().text(), S("https://site-2999.example/"));
    });
}

TEST_F(PickList, TheBrowserButtonListsTheAddressesOfInternetExplorerWindows) {
    WhileAddingAUrl([&](Form2& dialog) {
        QTest::mouseClick(&dialog.BrowserButton(), Qt::LeftButton);

        ASSERT_NE(Window(), nullptr);
        EXPECT_FALSE(Module1::PickFromFavorites);
        EXPECT_EQ(Window()->windowTitle(), S("Add URL from the browser"));
        EXPECT_EQ(Window()->Label1().text(),
                  S("Browser's address: ( double-click on an item to add )"));
        EXPECT_EQ(Entries(), (QStringList{S("http://one.example/"), S("https://two.example/")}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Window()->List1().hasFocus(); }, 2000));
    });
}

TEST_F(PickList, StandsOnTheMainWindowsLeftWithItsBottomOnTheDialog) {
    WhileAddingAUrl([&](Form2& dialog) {
        QTest::mouseClick(&dialog.FavoritesButton(), Qt::LeftButton);
        const Form3& window = *Window();

        EXPECT_NEAR(twips::OuterLeft(window), OuterLeft(), OnePixel);
        EXPECT_NEAR(twips::OuterWidth(window), OuterWidth(), OnePixel);
        EXPECT_NEAR(twips::OuterTop(window) + twips::OuterHeight(window), twips::OuterTop(dialog),
                    OnePixel);
        EXPECT_NEAR(twips::Width(window.List1()), twips::FromPixels(window.width()), OnePixel);
        EXPECT_NEAR(twips::Height(window.List1()), twips::FromPixels(window.height()) - 195,
                    OnePixel);
        EXPECT_NEAR(twips::Top(window.List1()), 240, OnePixel);
    });
}

TEST_F(PickList, TheFavoritesButtonListsTheShortcutsAndAPickFillsBothFields) {
    WhileAddingAUrl([&](Form2& dialog) {
        dialog.NameField().setText(S("typed"));
        QTest::mouseClick(&dialog.FavoritesButton(), Qt::LeftButton);
        EXPECT_TRUE(Module1::PickFromFavorites);
        EXPECT_EQ(Window()->windowTitle(), S("Add URL from IE Favorites"));
        EXPECT_EQ(Window()->Label1().text(),
                  S("Address in IE Favorites: ( double-click on an item to add )"));
        EXPECT_EQ(Entries(), (QStringList{S("Bank   http://bank.example/"),
                                          S("My Shop   http://shop.example/")}));

        PickRow(1, false);
        EXPECT_EQ(dialog.NameField().text(), S("MyShop"));
        EXPECT_EQ(dialog.UrlField().text(), S("http://shop.example/"));

        PickRow(0, true);
        EXPECT_EQ(dialog.NameField().text(), S("Bank"));
        EXPECT_EQ(dialog.UrlField().text(), S("http://bank.example/"));
        EXPECT_NE(Window(), nullptr);
    });
}

TEST_F(PickList, ABrowserPickFillsOnlyTheUrlOfAPlainOrSecureAddress) {
    WhileAddingAUrl([&](Form2& dialog) {
        dialog.NameField().setText(S("Kept"));
        QTest::mouseClick(&dialog.BrowserButton(), Qt::LeftButton);

        PickRow(1, true);
        EXPECT_EQ(dialog.UrlField().text(), S("https://two.example/"));
        PickRow(0, false);
        EXPECT_EQ(dialog.UrlField().text(), S("http://one.example/"));
        EXPECT_EQ(dialog.NameField().text(), S("Kept"));
    });
}

// An entry whose address the list has is marked, and is picked as any other.
TEST_F(PickList, MarksTheEntriesThatTheListHasAlready) {
    form->Bookmarks().AddChild(S("ZU01"), S("ZU01 01"), S("MyBank HTTP://Bank.example"));
    form->Bookmarks().AddChild(S("ZU01"), S("ZU01 02"), S("Two https://two.example/"));
    const std::pair<const char*, std::vector<const char*>> sources[] = {
        {"Favorites", {"Already in News as MyBank", ""}},
        {"browser", {"", "Already in News as Two"}},
    };
    WhileAddingAUrl([&](Form2& dialog) {
        for (const auto& [source, tips] : sources) {
            QPushButton& button = QLatin1String(source) == QLatin1String("Favorites")
                                      ? dialog.FavoritesButton()
                                      : dialog.BrowserButton();
            QTest::mouseClick(&button, Qt::LeftButton);
            ASSERT_EQ(Window()->List1().count(), static_cast<int>(tips.size())) << source;
            for (int row = 0; row < Window()->List1().count(); ++row) {
                const QListWidgetItem& entry = *Window()->List1().item(row);
                const bool marked = *tips[row] != '\0';
                EXPECT_EQ(entry.toolTip(), S(tips[row])) << source << row;
                EXPECT_EQ(entry.font().italic(), marked) << source << row;
            }
        }
        PickRow(1, false);
        EXPECT_EQ(dialog.UrlField().text(), S("https://two.example/"));
        EXPECT_EQ(dialog.ListedLabel().toolTip(), S("Already in News as Two"));
    });
}

TEST_F(PickList, EnterInAnEmptyFavoritesListChangesNothing) {
    ASSERT_TRUE(QFile::remove(favorites.filePath(S("Bank.url"))));
    ASSERT_TRUE(QFile::remove(favorites.filePath(S("My Shop.URL"))));
    WhileAddingAUrl([&](Form2& dialog) {
        dialog.NameField().setText(S("typed"));
        QTest::mouseClick(&dialog.FavoritesButton(), Qt::LeftButton);
        ASSERT_EQ(Window()->List1().count(), 0);

        QTest::keyClick(&Window()->List1(), Qt::Key_Return);

        EXPECT_EQ(dialog.NameField().text(), S("typed"));
        EXPECT_TRUE(dialog.UrlField().text().isEmpty());
    });
}

TEST_F(PickList, TheOtherButtonReloadsTheWindowWithItsOwnSource) {
    WhileAddingAUrl([&](Form2& dialog) {
        QTest::mouseClick(&dialog.FavoritesButton(), Qt::LeftButton);
        const Form3* first = Window();
        QTest::mouseClick(&dialog.BrowserButton(), Qt::LeftButton);

        EXPECT_NE(Window(), first);
        EXPECT_EQ(Window()->windowTitle(), S("Add URL from the browser"));
        EXPECT_EQ(Entries().size(), 2);
        EXPECT_FALSE(Entries().contains(S("Bank   http://bank.example/")));
    });
}

TEST_F(PickList, OkAfterAPickAddsTheUrlAndClosesTheWindow) {
    WhileAddingAUrl([&](Form2& dialog) {
        QTest::mouseClick(&dialog.FavoritesButton(), Qt::LeftButton);
        PickRow(0, false);
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(Window(), nullptr);
    });

    EXPECT_EQ(form->Bookmarks().Item(2)->Key(), S("ZU01 01"));
    EXPECT_EQ(form->Bookmarks().Item(2)->Text(), S("Bank http://bank.example/"));
}

TEST_F(PickList, ClosesWithTheDialogAndWithTheMainWindow) {
    WhileAddingAUrl([&](Form2& dialog) {
        QTest::mouseClick(&dialog.BrowserButton(), Qt::LeftButton);
        QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
        EXPECT_EQ(Window(), nullptr);
    });
    WhileAddingAUrl([&](Form2& dialog) {
        QTest::mouseClick(&dialog.BrowserButton(), Qt::LeftButton);
        Window()->close();
        EXPECT_EQ(Window(), nullptr);
        EXPECT_EQ(Dialog(), &dialog);
        QTest::mouseClick(&dialog.BrowserButton(), Qt::LeftButton);
        Trigger("f_exit");
        EXPECT_EQ(Window(), nullptr);
    });
}

// Both windows stand on their own beside the main window, with no owner window, and neither
// outlives the main window, also when it was unloaded and waits to be deleted.
TEST_F(PickList, TheItemDialogAndThePickListWindowHaveNoOwnerWindow) {
    QPointer<Form2> dialog;
    QPointer<Form3> window;
    WhileAddingAUrl([&](Form2& shown) {
        dialog = &shown;
        QTest::mouseClick(&shown.BrowserButton(), Qt::LeftButton);
        window = form->Picks().Loaded();
        ASSERT_NE(window, nullptr);
        const std::pair<const char*, QWidget*> windows[] = {{"the item dialog", dialog},
                                                            {"the pick list window", window}};
        for (const auto& [name, checked] : windows) {
            EXPECT_EQ(checked->parentWidget(), nullptr) << name;
            ASSERT_NE(checked->windowHandle(), nullptr) << name;
            EXPECT_EQ(checked->windowHandle()->transientParent(), nullptr) << name;
        }
    });

    form.reset();

    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(window.isNull());
}

// A home folder as a Firefox user has it: a running browser's profile with two windows, a
// closed window, a tab that went back in its history and a bookmark database; a profile of a
// browser that is gone; a shortcut and a link file in ~/Favorites. The pick list reads them
// through the real services.
class BrowserPickList : public PickListWindow {
protected:
    void SetUp() override {
        Form1Fixture::SetUp();
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(S(".config"))));
        support::FirefoxRoot root(home.filePath(S(".config/mozilla/firefox")));
        const QString running = root.AddProfile(S("running.default-esr"));
        support::WriteLock(running, QCoreApplication::applicationPid());
        support::WriteSession(running, R"({"windows": [
            {"tabs": [{"entries": [{"url": "https://first.example/"},
                                   {"url": "https://second.example/"}], "index": 1},
                      {"entries": [{"url": "about:blank"}], "index": 1}]},
            {"tabs": [{"entries": [{"url": "http://plain.example/"}], "index": 1}]}],
          "_closedWindows": [{"tabs": [{"entries": [{"url": "https://closed.example/"}]}]}]})");
        places.emplace(running);
        places->AddBookmark(support::PlacesDatabase::Menu, S("Menu one"),
                            S("https://menu.example/"));
        const qint64 work = places->AddFolder(support::PlacesDatabase::Menu, S("Work"));
        places->AddBookmark(places->AddFolder(work, S("Inner")), S("Two\nlines"), LongAddress);
        places->AddSeparator(support::PlacesDatabase::Menu);
        places->Tag(S("https://menu.example/"), S("news"));
        places->AddBookmark(support::PlacesDatabase::Toolbar, S("Toolbar"),
                            S("https://toolbar.example/"));
        const QString stopped = root.AddProfile(S("stopped.default"));
        support::WriteLock(stopped, support::DeadPid());
        support::WriteSession(stopped, R"({"windows": [{"tabs": [{"entries": [
            {"url": "https://stopped.example/"}]}]}]})");

        ASSERT_TRUE(QDir().mkpath(home.filePath(S("Favorites"))));
        support::WriteBytes(home.filePath(S("Favorites/Bank.url")),
                            "[InternetShortcut]\r\nURL=http://bank.example/\r\n");
        support::WriteBytes(home.filePath(S("Favorites/Docs.desktop")),
                            "[Desktop Entry]\nType=Link\nName=Docs\nURL=https://docs.example/\n");
        WriteList({store::EntryLine(S("ZU01"), S("News"))});
        Start(real);
        Select(1);
    }
    void TearDown() override {
        if (savedConfigHome)
            qputenv("XDG_CONFIG_HOME", *savedConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    const QString LongAddress = S("https://deep.example/") + QString(180, u'd');
    const std::optional<QByteArray> savedConfigHome =
        qEnvironmentVariableIsSet("XDG_CONFIG_HOME") ? std::optional(qgetenv("XDG_CONFIG_HOME"))
                                                     : std::nullopt;
    QTemporaryDir home;
    browsers::BrowserShellWindows browserWindows{home.path()};
    browsers::HomeShellFolders homeFolders{home.path()};
    platform::Services real{program,    programFiles, shell,   clipboard,      fileDialog,
                            messageBox, clock,        starter, browserWindows, homeFolders};
    std::optional<support::PlacesDatabase> places;
};

TEST_F(BrowserPickList, TheBrowserButtonListsTheOpenTabsAndTakesTheirWebAddresses) {
    WhileAddingAUrl([&](Form2& dialog) {
        dialog.NameField().setText(S("Kept"));
        QTest::mouseClick(&dialog.BrowserButton(), Qt::LeftButton);
        EXPECT_EQ(Entries(), (QStringList{S("https://first.example/"), S("about:blank"),
                                          S("http://plain.example/")}));

        PickRow(0, false);
        EXPECT_EQ(dialog.UrlField().text(), S("https://first.example/"));
        PickRow(1, true);
        EXPECT_EQ(dialog.UrlField().text(), S("https://first.example/"));
        PickRow(2, true);
        EXPECT_EQ(dialog.UrlField().text(), S("http://plain.example/"));
        EXPECT_EQ(dialog.NameField().text(), S("Kept"));
    });
}

TEST_F(BrowserPickList, TheFavoritesButtonListsShortcutsThenBookmarksAndAPickTakesThemWhole) {
    WhileAddingAUrl([&](Form2& dialog) {
        QTest::mouseClick(&dialog.FavoritesButton(), Qt::LeftButton);
        EXPECT_EQ(
            Entries(),
            (QStringList{S("Bank   http://bank.example/"), S("Docs   https://docs.example/"),
                         S("Menu one   https://menu.example/"), S("Two lines   ") + LongAddress,
                         S("Toolbar   https://toolbar.example/")}));

        PickRow(3, false);
        EXPECT_EQ(dialog.NameField().text(), S("Twolines"));
        EXPECT_EQ(dialog.UrlField().text(), LongAddress);
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    });

    EXPECT_EQ(form->Bookmarks().Item(2)->Text(), S("Twolines ") + LongAddress);
}

} // namespace
