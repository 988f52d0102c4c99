#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace support {

// A folder of the test's own as $XDG_RUNTIME_DIR while it lives, where the test records running
// Flatpak sandboxes as Flatpak does. The variable is set back when it goes.
class RuntimeFolder {
public:
    RuntimeFolder();
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    bool IsValid() const { return folder_.isValid(); }
    // .flatpak/<instance>/ with its "info" and, when given, its "pid".
    void AddFlatpakInstance(const QString& instance, const QByteArray& info,
                            const std::optional<QByteArray>& pid);
    void RemoveFlatpakInstances();

private:
    QTemporaryDir folder_;
    std::optional<QByteArray> saved_;
};

} // namespace support
