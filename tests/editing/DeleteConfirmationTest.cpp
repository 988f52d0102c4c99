#include "editing/Form2.h"
#include "editing/ItemDialog.h"
#include "editing/ModeActions.h"
#include "support/Form1Fixture.h"
#include "support/ListFiles.h"
#include "support/Printing.h"
#include "support/Text.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

using namespace Qt::StringLiterals;
using support::Line;
using support::S;

using editing::Form2;
using support::KeyedTexts;

// The Delete confirmation does not wait: the main window stays usable while it is open.
// Its steps are public, so that the changes in the table below can take them.
class DeleteConfirmation : public Form1Fixture {
public:
    using Form1Fixture::fileDialog;
    using Form1Fixture::folder;
    using Form1Fixture::ListPath;

    void SetUp() override {
        Form1Fixture::SetUp();
        WriteList({Line("ZU01", "News"), Line("ZU02", "Tools"), Line("ZU01 01", "A http://a/"),
                   Line("ZU01 02", "B http://b/"), Line("ZU02 01", "T http://t/")});
        Start();
    }

    store::BookmarkTree& Tree() const { return form->Bookmarks(); }
    void SelectKey(const QString& key) const {
        for (int index = 1; index <= Tree().Count(); ++index) {
            if (Tree().Item(index)->Key() == key)
                Tree().Select(*Tree().Item(index));
        }
    }
    using Form1Fixture::Trigger;
    Form2& Dialog() const {
        Form2* dialog = Form1Fixture::Dialog();
        if (dialog == nullptr)
            throw std::runtime_error("no item dialog");
        return *dialog;
    }
    // The windows of the item dialog's kind that are on the screen, tracked or not.
    static int ShownDialogs() {
        int shown = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            shown += qobject_cast<Form2*>(window) != nullptr && window->isVisible() ? 1 : 0;
        return shown;
    }
};

// What happens in the main window between the confirmation of "A http://a/" and its OK.
struct Interlude {
    const char* name;
    std::function<void(DeleteConfirmation&)> change;
    KeyedTexts expected;

    friend void PrintTo(const Interlude& c, std::ostream* out) { *out << c.name; }
};

class DeleteAfterAChange : public DeleteConfirmation,
                           public testing::WithParamInterface<Interlude> {};

TEST_P(DeleteAfterAChange, OkDeletesTheConfirmedBookmarkOrNothing) {
    SelectKey(u"ZU01 01"_s);
    Trigger("e_del");
    ASSERT_TRUE(Dialog().PrintedLines().join(u'\n').contains(u"A http://a/"_s));

    GetParam().change(*this);
    QTest::mouseClick(&Dialog().OkButton(), Qt::LeftButton);

    EXPECT_EQ(support::NodesOf(Tree()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Editing, DeleteAfterAChange,
    testing::Values(Interlude{"MoveDownOfTheConfirmedUrl",
                              [](DeleteConfirmation& test) {
                                  test.SelectKey(u"ZU01 01"_s);
                                  test.Trigger("e_down");
                              },
                              {{u"ZU01"_s, u"News"_s},
                               {u"ZU02"_s, u"Tools"_s},
                               {u"ZU01 01"_s, u"B http://b/"_s},
                               {u"ZU02 01"_s, u"T http://t/"_s}}},
                    Interlude{"MoveUpOfItsNeighbour",
                              [](DeleteConfirmation& test) {
                                  test.SelectKey(u"ZU01 02"_s);
                                  test.Trigger("e_up");
                              },
                              {{u"ZU01"_s, u"News"_s},
                               {u"ZU02"_s, u"Tools"_s},
                               {u"ZU01 01"_s, u"B http://b/"_s},
                               {u"ZU02 01"_s, u"T http://t/"_s}}},
                    Interlude{"MoveUpAndDownAgain",
                              [](DeleteConfirmation& test) {
                                  test.SelectKey(u"ZU01 02"_s);
                                  test.Trigger("e_up");
                                  test.Trigger("e_down");
                              },
                              {{u"ZU01"_s, u"News"_s},
                               {u"ZU02"_s, u"Tools"_s},
                               {u"ZU01 01"_s, u"B http://b/"_s},
                               {u"ZU02 01"_s, u"T http://t/"_s}}},
                    Interlude{"MoveOfTheOtherGroupBeforeItsGroup",
                              [](DeleteConfirmation& test) {
                                  test.SelectKey(u"ZU02"_s);
                                  test.Trigger("e_up");
                              },
                              {{u"ZU01"_s, u"Tools"_s},
                               {u"ZU02"_s, u"News"_s},
                               {u"ZU01 01"_s, u"T http://t/"_s},
                               {u"ZU02 01"_s, u"B http://b/"_s}}},
                    Interlude{"RenameOfTheConfirmedUrl",
                              [](DeleteConfirmation& test) {
                                  test.SelectKey(u"ZU01 01"_s);
                                  editing::RenameUrlAction(test.Tree(), u"Renamed"_s);
                              },
                              {{u"ZU01"_s, u"News"_s},
                               {u"ZU02"_s, u"Tools"_s},
                               {u"ZU01 01"_s, u"B http://b/"_s},
                               {u"ZU02 01"_s, u"T http://t/"_s}}},
                    Interlude{"AddOfAUrlBeforeItAndAGroup",
                              [](DeleteConfirmation& test) {
                                  editing::AddGroupAction(test.Tree(), u"First"_s);
                                  test.SelectKey(u"ZU01"_s);
                                  editing::AddUrlAction(test.Tree(), u"N"_s, u"http://n/"_s);
                              },
                              {{u"ZU01"_s, u"News"_s},
                               {u"ZU02"_s, u"Tools"_s},
                               {u"ZU03"_s, u"First"_s},
                               {u"ZU01 01"_s, u"B http://b/"_s},
                               {u"ZU01 02"_s, u"N http://n/"_s},
                               {u"ZU02 01"_s, u"T http://t/"_s}}},
                    // Another machine's version of the list, with a URL before the confirmed
                    // one and a group before its group, is loaded while the question is open:
                    // the bookmark that it names is still the one deleted.
                    Interlude{"ReloadOfTheListChangedOutside",
                              [](DeleteConfirmation& test) {
                                  const QStringList outside = {Line("ZU01", "First"),
                                                               Line("ZU02", "News"),
                                                               Line("ZU03", "Tools"),
                                                               Line("ZU02 01", "N http://n/"),
                                                               Line("ZU02 02", "A http://a/"),
                                                               Line("ZU02 03", "B http://b/"),
                                                               Line("ZU03 01", "T http://t/")};
                                  support::WriteListFileLines(test.ListPath() + u".new"_s, outside);
                                  QFile::remove(test.ListPath());
                                  QFile::rename(test.ListPath() + u".new"_s, test.ListPath());
                                  EXPECT_TRUE(QTest::qWaitFor(
                                      [&] { return test.Tree().Count() == 7; }, 3000));
                              },
                              {{u"ZU01"_s, u"First"_s},
                               {u"ZU02"_s, u"News"_s},
                               {u"ZU03"_s, u"Tools"_s},
                               {u"ZU02 01"_s, u"N http://n/"_s},
                               {u"ZU02 02"_s, u"B http://b/"_s},
                               {u"ZU03 01"_s, u"T http://t/"_s}}},
                    // A restored list holds other bookmarks, even where their texts are the same.
                    Interlude{"RestoreOfAList",
                              [](DeleteConfirmation& test) {
                                  const QString backup = test.folder.filePath(u"backup.dat"_s);
                                  support::WriteListFileLines(
                                      backup, {Line("ZU01", "News"), Line("ZU01 01", "A http://a/"),
                                               Line("ZU01 02", "X http://x/")});
                                  test.fileDialog.nextAnswer = backup;
                                  test.Trigger("f_restore");
                              },
                              {{u"ZU01"_s, u"News"_s},
                               {u"ZU01 01"_s, u"A http://a/"_s},
                               {u"ZU01 02"_s, u"X http://x/"_s}}}),
    [](const testing::TestParamInfo<Interlude>& param) { return std::string(param.param.name); });

// A click on the open confirmation that waits in the event queue when Delete is chosen again
// answers the confirmation that the user saw; the later Delete ends with the dialog it closed.
struct QueuedClick {
    const char* name;
    QPushButton& (Form2::*button)() const;
    KeyedTexts expected;

    friend void PrintTo(const QueuedClick& c, std::ostream* out) { *out << c.name; }
};

class ClickQueuedBeforeDelete : public DeleteConfirmation,
                                public testing::WithParamInterface<QueuedClick> {};

TEST_P(ClickQueuedBeforeDelete, AnswersTheConfirmationShownAndLeavesNoDialogBehind) {
    SelectKey(u"ZU01 01"_s);
    Trigger("e_del");
    QPushButton& button = (Dialog().*GetParam().button)();
    QMetaObject::invokeMethod(&button, &QPushButton::click, Qt::QueuedConnection);

    SelectKey(u"ZU02 01"_s);
    Trigger("e_del");
    ASSERT_TRUE(QTest::qWaitFor([] { return ShownDialogs() == 0; }));

    EXPECT_EQ(support::NodesOf(Tree()), GetParam().expected);
    EXPECT_EQ(Form1Fixture::Dialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Editing, ClickQueuedBeforeDelete,
                         testing::Values(QueuedClick{"Ok",
                                                     &Form2::OkButton,
                                                     {{u"ZU01"_s, u"News"_s},
                                                      {u"ZU02"_s, u"Tools"_s},
                                                      {u"ZU01 01"_s, u"B http://b/"_s},
                                                      {u"ZU02 01"_s, u"T http://t/"_s}}},
                                         QueuedClick{"Cancel",
                                                     &Form2::CancelButton,
                                                     {{u"ZU01"_s, u"News"_s},
                                                      {u"ZU02"_s, u"Tools"_s},
                                                      {u"ZU01 01"_s, u"A http://a/"_s},
                                                      {u"ZU01 02"_s, u"B http://b/"_s},
                                                      {u"ZU02 01"_s, u"T http://t/"_s}}}),
                         [](const testing::TestParamInfo<QueuedClick>& param) {
                             return std::string(param.param.name);
                         });

// How the confirmation of "A http://a/" was closed without its OK.
struct Dismissal {
    const char* name;
    std::function<void(Form2&)> dismiss;

    friend void PrintTo(const Dismissal& c, std::ostream* out) { *out << c.name; }
};

class OkBeforeTheNextQuestion : public DeleteConfirmation,
                                public testing::WithParamInterface<Dismissal> {};

// A closed confirmation is forgotten: an OK that reaches the next Delete's dialog before its
// question is printed answers no question, and deletes nothing.
TEST_P(OkBeforeTheNextQuestion, DeletesNothing) {
    SelectKey(u"ZU01 01"_s);
    Trigger("e_del");
    GetParam().dismiss(Dialog());
    ASSERT_EQ(Form1Fixture::Dialog(), nullptr);
    QObject::connect(
        &form->Commands().Dialog(), &editing::ItemDialog::DialogLoaded, form.get(),
        [](Form2& dialog) {
            QMetaObject::invokeMethod(&dialog.OkButton(), &QPushButton::click,
                                      Qt::QueuedConnection);
        },
        Qt::SingleShotConnection);

    SelectKey(u"ZU02 01"_s);
    Trigger("e_del");
    ASSERT_TRUE(QTest::qWaitFor([] { return ShownDialogs() == 0; }));

    EXPECT_EQ(support::NodesOf(Tree()), (KeyedTexts{{u"ZU01"_s, u"News"_s},
                                                    {u"ZU02"_s, u"Tools"_s},
                                                    {u"ZU01 01"_s, u"A http://a/"_s},
                                                    {u"ZU01 02"_s, u"B http://b/"_s},
                                                    {u"ZU02 01"_s, u"T http://t/"_s}}));
}

INSTANTIATE_TEST_SUITE_P(
    Editing, OkBeforeTheNextQuestion,
    testing::Values(Dismissal{"Cancel",
                              [](Form2& dialog) {
                                  QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
                              }},
                    Dismissal{"CloseBox", [](Form2& dialog) { dialog.close(); }}),
    [](const testing::TestParamInfo<Dismissal>& param) { return std::string(param.param.name); });

// The close box, and the end of the session, close the dialog through its close event.
TEST_F(DeleteConfirmation, ACloseQueuedBeforeDeleteLeavesNoDialogBehind) {
    SelectKey(u"ZU01 01"_s);
    Trigger("e_del");
    QMetaObject::invokeMethod(&Dialog(), &QWidget::close, Qt::QueuedConnection);

    SelectKey(u"ZU02 01"_s);
    Trigger("e_del");
    ASSERT_TRUE(QTest::qWaitFor([] { return ShownDialogs() == 0; }));

    EXPECT_EQ(Tree().Count(), 5);
    EXPECT_EQ(Form1Fixture::Dialog(), nullptr);
}

// Deleting lets waiting events run once: a click behind OK may close the dialog meanwhile.
TEST_F(DeleteConfirmation, ACancelQueuedBehindOkFindsTheDeletionDone) {
    SelectKey(u"ZU01 01"_s);
    Trigger("e_del");
    Form2& dialog = Dialog();
    QMetaObject::invokeMethod(&dialog.CancelButton(), &QPushButton::click, Qt::QueuedConnection);

    QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return ShownDialogs() == 0; }));

    EXPECT_EQ(support::NodesOf(Tree()), (KeyedTexts{{u"ZU01"_s, u"News"_s},
                                                    {u"ZU02"_s, u"Tools"_s},
                                                    {u"ZU01 01"_s, u"B http://b/"_s},
                                                    {u"ZU02 01"_s, u"T http://t/"_s}}));
    EXPECT_EQ(Form1Fixture::Dialog(), nullptr);
}

} // namespace
