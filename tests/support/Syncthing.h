#pragma once

#include "support/Processes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QJsonObject;

namespace support {

// Syncthing instances of the test's own, one per synced folder, each with a home folder of its
// own (keys, configuration, database), that share one folder among themselves as the user's
// machines do. They listen and talk on 127.0.0.1 only: no discovery, relays, NAT traversal,
// usage or crash reports, or upgrade checks. A change travels within a few seconds: the folder
// is watched, with a delay of a second.
class Syncthing {
public:
    Syncthing() = default;
    Syncthing(const Syncthing&) = delete;
    Syncthing& operator=(const Syncthing&) = delete;
    ~Syncthing();

    // Starts one instance for each folder; true once every instance answers on its REST address.
    bool Start(const QStringList& folders, std::string& error);
    // Waits until every instance is connected to every other.
    bool WaitUntilConnected(std::string& error);
    // Every instance pauses the others, and the links are down when it returns.
    bool PauseLinks(std::string& error);
    // Every instance resumes the others, and the links are up again when it returns.
    bool ResumeLinks(std::string& error);
    // Every instance scans the folder now, as its watcher would a moment later; true once all
    // have scanned.
    bool ScanNow(std::string& error);
    // Waits until the folder is idle and in sync everywhere, and has stayed so, with nothing new
    // indexed anywhere, for `quietMs`: a change that a watcher has not reported yet, or that a
    // program makes in answer to one, would otherwise pass for settled.
    bool WaitUntilInSync(int quietMs, int timeoutMs, std::string& error);
    // Ends every instance that Start started, by its process id: SIGTERM, then SIGKILL when one
    // has not ended within its time.
    void Stop();

    // The instances' logs, for a failure's message.
    std::string Logs() const;

private:
    struct Instance {
        QTemporaryDir home;
        QString folder;
        QString deviceId;
        QString apiKey;
        quint16 listenPort = 0;
        quint16 guiPort = 0;
        ChildProcess process;
    };

    bool Generate(Instance& instance, std::string& error);
    bool WriteConfiguration(const Instance& instance, std::string& error) const;
    bool Launch(Instance& instance, std::string& error);
    bool WaitUntilAnswering(const Instance& instance, std::string& error) const;
    std::optional<QByteArray> Request(const Instance& instance, const QString& path, bool post,
                                      std::string& error) const;
    std::optional<QJsonObject> Get(const Instance& instance, const QString& path,
                                   std::string& error) const;
    bool Post(const Instance& instance, const QString& path, std::string& error) const;
    // Every instance's connection to every other is up (or down).
    std::optional<bool> AllConnected(bool connected, std::string& error) const;
    bool WaitUntilLinks(bool connected, std::string& error) const;
    // The state of the folder everywhere, and whether it is idle and in sync; nothing when an
    // instance did not answer.
    std::optional<QString> FolderState(bool& inSync, std::string& error) const;

    std::vector<std::unique_ptr<Instance>> instances_;
};

} // namespace support
