/*
 * Checks that ReadFindKeySetting takes the find key from a settings file in a temporary folder,
 * and that SettingsFilePath puts that file under XDG_CONFIG_HOME. Each case writes the given text
 * to the file, or writes no file, then reads the setting. It compares the key's text and whether a
 * problem was reported. A reported problem must also name the file's path.
 */
#include "platform/FindKeySetting.h"
#include "support/Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace platform {
namespace {

using support::S;

// One file case: its name labels the test, and each null field stands for an absent file or an
// absent key.
struct Setting {
    const char* name;
    // The settings file's text; no file at all when null.
    const char* file;
    // The key as the program shows it; no key when null.
    const char* key;
    // True when reading must give a non-empty problem text that contains the file's path.
    bool problem;
};

// Lets gtest label a failing case by its name rather than by the struct's bytes.
void PrintTo(const Setting& tested, std::ostream* out) {
    *out << tested.name;
}

class FindKeySettingCases : public ::testing::TestWithParam<Setting> {};

TEST_P(FindKeySettingCases, GivesTheKeyThatTheUserSet) {
    const Setting& tested = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(S("tarnwick.conf"));
    // With no text, nothing is written and the path stays missing, as the NoFile case needs for
    // its default key.
    if (tested.file != nullptr) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tested.file);
    }

    const FindKeySetting setting = ReadFindKeySetting(path);

    // Both sides turn "no key" into "(none)", so one comparison covers present and absent keys.
    const QString key = setting.key ? setting.key->Text() : S("(none)");
    EXPECT_EQ(key, S(tested.key == nullptr ? "(none)" : tested.key));
    EXPECT_EQ(!setting.problem.isEmpty(), tested.problem) << setting.problem.toStdString();
    if (tested.problem) {
        EXPECT_TRUE(setting.problem.contains(path)) << setting.problem.toStdString();
    }
}

// A missing file or setting gives Ctrl+Alt+B. Comments, spaces around "=" and a section header are
// accepted. "none" in any case, or an empty value, gives no key and no problem. An unreadable
// chord also gives no key, but with a problem.
INSTANTIATE_TEST_SUITE_P(
    Files, FindKeySettingCases,
    ::testing::Values(
        Setting{"NoFile", nullptr, "Ctrl+Alt+B", false},
        Setting{"NoSuchSetting", "other=1\n", "Ctrl+Alt+B", false},
        Setting{"AnotherKey", "find-shortcut=Ctrl+Alt+K\n", "Ctrl+Alt+K", false},
        Setting{"SpacesAndAComment", "; the bar\nfind-shortcut = Super+F12\n", "Super+F12", false},
        Setting{"InItsSection", "[General]\nfind-shortcut=Alt+Space\n", "Alt+Space", false},
        Setting{"AComma", "find-shortcut=Ctrl+Alt+,\n", "Ctrl+Alt+,", false},
        Setting{"None", "find-shortcut=none\n", nullptr, false},
        Setting{"NoneInCapitals", "find-shortcut=None\n", nullptr, false},
        Setting{"Empty", "find-shortcut=\n", nullptr, false},
        Setting{"NoKey", "find-shortcut=Ctrl+Hyper+B\n", nullptr, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The earlier XDG_CONFIG_HOME is put back after the check; a failed EXPECT_EQ does not return, so
// the restore still runs.
TEST(FindKeySetting, TheSettingsFileIsInTheUsersConfigurationFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    EXPECT_EQ(SettingsFilePath(), folder.filePath(S("tarnwick/tarnwick.conf")));
    qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
} // namespace platform
