#include "platform/FindKeySetting.h"

#include <QSettings>
#include <QStandardPaths>

namespace platform {

QString SettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tarnwick/tarnwick.conf");
}

FindKeySetting ReadFindKeySetting(const QString& settingsFile) {
    const QSettings settings(settingsFile, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("find-shortcut"));
    if (!value.isValid())
        return {ParseKeyChord(DefaultFindKey), {}};
    // An unquoted comma makes a list of the value: "Ctrl+Alt+," is joined back as written.
    const QString written = value.toStringList().join(u',').trimmed();
    if (written.isEmpty() || written.compare(u"none", Qt::CaseInsensitive) == 0)
        return {};
    std::optional<KeyChord> key = ParseKeyChord(written);
    if (!key) {
        return {std::nullopt,
                QStringLiteral("find-shortcut=%1 in %2 is not a key, so no key brings up the "
                               "find; write it as %3, or none")
                    .arg(written, settingsFile, DefaultFindKey)};
    }
    return {key, {}};
}

} // namespace platform
