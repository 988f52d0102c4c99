#include "support/Syncthing.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamWriter>

namespace support {

using namespace Qt::StringLiterals;

namespace {

const QString FolderId = u"list"_s;
const QString Loopback = u"127.0.0.1"_s;
// The lines of each instance's log that a failure shows.
constexpr int LogLinesShown = 60;
constexpr int PollMs = 200;
// Syncthing tries to connect again after five seconds at the soonest, and two instances that
// happened to dial each other at once are apart for 20 seconds (see ResumeLinks).
constexpr int ConnectTimeoutMs = 30'000;
constexpr int ResumeGapMs = 500;

// Ports that nothing listens on now, all different: each is held until all are found.
std::optional<std::vector<quint16>> FreePorts(int count, std::string& error) {
    std::vector<std::unique_ptr<QTcpServer>> servers;
    std::vector<quint16> ports;
    for (int index = 0; index < count; ++index) {
        auto& server = servers.emplace_back(std::make_unique<QTcpServer>());
        if (!server->listen(QHostAddress::LocalHost, 0)) {
            error = "no free port on 127.0.0.1: " + server->errorString().toStdString();
            return std::nullopt;
        }
        ports.push_back(server->serverPort());
    }
    return ports;
}

// Syncthing would take a proxy of the environment for its connections; it must not go beyond
// the loopback interface. It runs as the one process that it is told to be by STMONITORED, the
// variable that its monitor sets for the child that it starts: without it, even with
// --no-restart, the process started here would start Syncthing's real process as a child of its
// own, which a kill of the process started here would leave running.
QProcessEnvironment SyncthingEnvironment(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& proxy : {u"all_proxy"_s, u"ALL_PROXY"_s, u"http_proxy"_s, u"HTTP_PROXY"_s,
                                 u"https_proxy"_s, u"HTTPS_PROXY"_s})
        environment.remove(proxy);
    environment.insert(u"HOME"_s, home);
    environment.insert(u"STNODEFAULTFOLDER"_s, u"1"_s);
    environment.insert(u"STNOUPGRADE"_s, u"1"_s);
    environment.insert(u"STMONITORED"_s, u"yes"_s);
    // A hashing package of its choice spares the second that a start spends on measuring them.
    environment.insert(u"STHASHING"_s, u"standard"_s);
    // Tries to connect that fail are logged only as traces; a failure to connect shows them.
    environment.insert(u"STTRACE"_s, u"connections"_s);
    return environment;
}

QString HomeArgument(const QTemporaryDir& home) {
    return u"--home="_s + home.path();
}

QString LogPath(const QTemporaryDir& home) {
    return home.filePath(u"syncthing.log"_s);
}

// The version of the configuration's format that this Syncthing writes, from the file that it
// generated: a configuration of another version would be migrated or refused.
std::optional<QString> ConfigurationVersion(const QString& path, std::string& error) {
    QFile file(path);
    static const QRegularExpression version(u"<configuration version=\"(\\d+)\""_s);
    const QRegularExpressionMatch match = file.open(QIODevice::ReadOnly)
                                              ? version.match(QString::fromUtf8(file.readAll()))
                                              : QRegularExpressionMatch();
    if (!match.hasMatch()) {
        error = "no configuration version in " + path.toStdString();
        return std::nullopt;
    }
    return match.captured(1);
}

void WriteOptions(QXmlStreamWriter& xml, quint16 listenPort) {
    xml.writeStartElement(u"options"_s);
    xml.writeTextElement(u"listenAddress"_s,
                         u"tcp://"_s + Loopback + u':' + QString::number(listenPort));
    for (const QString& off : {u"globalAnnounceEnabled"_s, u"localAnnounceEnabled"_s,
                               u"relaysEnabled"_s, u"natEnabled"_s, u"announceLANAddresses"_s,
                               u"startBrowser"_s, u"crashReportingEnabled"_s})
        xml.writeTextElement(off, u"false"_s);
    xml.writeTextElement(u"urAccepted"_s, u"-1"_s);
    xml.writeTextElement(u"autoUpgradeIntervalH"_s, u"0"_s);
    // The shortest wait between tries to connect that Syncthing takes.
    xml.writeTextElement(u"reconnectionIntervalS"_s, u"5"_s);
    // Builds beside the test on a busy machine must not starve the sync that it waits for.
    xml.writeTextElement(u"setLowPriority"_s, u"false"_s);
    xml.writeEndElement();
}

} // namespace

Syncthing::~Syncthing() {
    Stop();
}

bool Syncthing::Start(const QStringList& folders, std::string& error) {
    const std::optional<std::vector<quint16>> ports =
        FreePorts(static_cast<int>(folders.size()) * 2, error);
    if (!ports)
        return false;
    for (qsizetype index = 0; index < folders.size(); ++index) {
        auto& instance = instances_.emplace_back(std::make_unique<Instance>());
        instance->folder = folders[index];
        instance->apiKey = QUuid::createUuid().toString(QUuid::Id128);
        instance->listenPort = (*ports)[2 * index];
        instance->guiPort = (*ports)[2 * index + 1];
        if (!instance->home.isValid() || !Generate(*instance, error))
            return false;
    }
    // One after another: two instances that start together dial each other at once (see
    // ResumeLinks).
    for (auto& instance : instances_) {
        if (!WriteConfiguration(*instance, error) || !Launch(*instance, error) ||
            !WaitUntilAnswering(*instance, error))
            return false;
    }
    return true;
}

// Syncthing makes the keys and the device ID; the configuration is the test's own.
bool Syncthing::Generate(Instance& instance, std::string& error) {
    const QProcessEnvironment environment = SyncthingEnvironment(instance.home.path());
    if (!RunTool(u"syncthing"_s,
                 {u"generate"_s, HomeArgument(instance.home), u"--no-default-folder"_s,
                  u"--skip-port-probing"_s},
                 error, StepTimeoutMs, environment))
        return false;
    const std::optional<QString> deviceId =
        RunTool(u"syncthing"_s, {u"serve"_s, HomeArgument(instance.home), u"--device-id"_s}, error,
                StepTimeoutMs, environment);
    if (!deviceId)
        return false;
    instance.deviceId = deviceId->trimmed();
    return true;
}

bool Syncthing::WriteConfiguration(const Instance& instance, std::string& error) const {
    const QString path = instance.home.filePath(u"config.xml"_s);
    const std::optional<QString> version = ConfigurationVersion(path, error);
    if (!version)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = "could not write " + path.toStdString();
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartElement(u"configuration"_s);
    xml.writeAttribute(u"version"_s, *version);
    for (const auto& device : instances_) {
        xml.writeStartElement(u"device"_s);
        xml.writeAttribute(u"id"_s, device->deviceId);
        xml.writeAttribute(u"name"_s, u"device-"_s + device->deviceId.left(7));
        xml.writeTextElement(u"address"_s, device.get() == &instance
                                               ? u"dynamic"_s
                                               : u"tcp://"_s + Loopback + u':' +
                                                     QString::number(device->listenPort));
        xml.writeEndElement();
    }

    xml.writeStartElement(u"folder"_s);
    xml.writeAttribute(u"id"_s, FolderId);
    xml.writeAttribute(u"path"_s, instance.folder);
    xml.writeAttribute(u"type"_s, u"sendreceive"_s);
    xml.writeAttribute(u"fsWatcherEnabled"_s, u"true"_s);
    xml.writeAttribute(u"fsWatcherDelayS"_s, u"1"_s);
    xml.writeAttribute(u"rescanIntervalS"_s, u"5"_s);
    for (const auto& device : instances_) {
        xml.writeStartElement(u"device"_s);
        xml.writeAttribute(u"id"_s, device->deviceId);
        xml.writeEndElement();
    }
    // A folder written by hand gets no default here, and with none Syncthing drops the losing
    // side of a conflict instead of keeping its copy as the user's Syncthing does.
    xml.writeTextElement(u"maxConflicts"_s, u"10"_s);
    // A pull that fails, as one does when the file changes meanwhile, is tried again after a
    // second instead of a minute.
    xml.writeTextElement(u"pullerPauseS"_s, u"1"_s);
    xml.writeEndElement();

    xml.writeStartElement(u"gui"_s);
    xml.writeAttribute(u"enabled"_s, u"true"_s);
    xml.writeAttribute(u"tls"_s, u"false"_s);
    xml.writeTextElement(u"address"_s, Loopback + u':' + QString::number(instance.guiPort));
    xml.writeTextElement(u"apikey"_s, instance.apiKey);
    xml.writeEndElement();

    WriteOptions(xml, instance.listenPort);
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !file.flush()) {
        error = "could not write " + path.toStdString();
        return false;
    }
    return true;
}

bool Syncthing::Launch(Instance& instance, std::string& error) {
    QProcess& syncthing = instance.process.process;
    syncthing.setProcessEnvironment(SyncthingEnvironment(instance.home.path()));
    syncthing.setProcessChannelMode(QProcess::MergedChannels);
    syncthing.setStandardOutputFile(LogPath(instance.home));
    // The log's times are to the microsecond.
    syncthing.start(u"syncthing"_s, {u"serve"_s, HomeArgument(instance.home), u"--no-browser"_s,
                                     u"--no-restart"_s, u"--logflags=6"_s});
    if (!syncthing.waitForStarted(StepTimeoutMs)) {
        error = "syncthing did not start: " + Describe(syncthing);
        return false;
    }
    return true;
}

bool Syncthing::WaitUntilAnswering(const Instance& instance, std::string& error) const {
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (!deadline.hasExpired() && instance.process.process.state() == QProcess::Running) {
        std::string ignored;
        if (Get(instance, u"/rest/system/ping"_s, ignored))
            return true;
        QThread::msleep(50);
    }
    error = "syncthing did not answer on its REST address; " + Logs();
    return false;
}

std::optional<QByteArray> Syncthing::Request(const Instance& instance, const QString& path,
                                             bool post, std::string& error) const {
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(
        QUrl(u"http://"_s + Loopback + u':' + QString::number(instance.guiPort) + path));
    request.setRawHeader("X-API-Key", instance.apiKey.toLatin1());
    request.setTransferTimeout(StepTimeoutMs);
    if (post)
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    QNetworkReply* reply = post ? network.post(request, QByteArray()) : network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        error = (post ? "POST " : "GET ") + path.toStdString() + ": " +
                reply->errorString().toStdString() + "; " + body.toStdString();
        return std::nullopt;
    }
    return body;
}

std::optional<QJsonObject> Syncthing::Get(const Instance& instance, const QString& path,
                                          std::string& error) const {
    const std::optional<QByteArray> body = Request(instance, path, false, error);
    if (!body)
        return std::nullopt;
    return QJsonDocument::fromJson(*body).object();
}

bool Syncthing::Post(const Instance& instance, const QString& path, std::string& error) const {
    return Request(instance, path, true, error).has_value();
}

std::optional<bool> Syncthing::AllConnected(bool connected, std::string& error) const {
    bool all = true;
    for (const auto& instance : instances_) {
        const std::optional<QJsonObject> connections =
            Get(*instance, u"/rest/system/connections"_s, error);
        if (!connections)
            return std::nullopt;
        for (const auto& other : instances_) {
            if (other != instance)
                all = all &&
                      (*connections)[u"connections"_s][other->deviceId][u"connected"_s].toBool() ==
                          connected;
        }
    }
    return all;
}

bool Syncthing::WaitUntilLinks(bool connected, std::string& error) const {
    const QDeadlineTimer deadline(ConnectTimeoutMs);
    while (!deadline.hasExpired()) {
        const std::optional<bool> all = AllConnected(connected, error);
        if (!all)
            return false;
        if (*all)
            return true;
        QThread::msleep(PollMs);
    }
    error = std::string("the instances did not ") + (connected ? "connect" : "disconnect") + "; " +
            Logs();
    return false;
}

bool Syncthing::WaitUntilConnected(std::string& error) {
    return WaitUntilLinks(true, error);
}

bool Syncthing::PauseLinks(std::string& error) {
    for (const auto& instance : instances_) {
        for (const auto& other : instances_) {
            if (other != instance &&
                !Post(*instance, u"/rest/system/pause?device="_s + other->deviceId, error))
                return false;
        }
    }
    return WaitUntilLinks(false, error);
}

// An instance dials the others as soon as it resumes them. Two instances that dial each other
// at once each wait for the other's hello on their own connection, and Syncthing 1.19 gives up
// only after 20 seconds: the instances resume one after another, a moment apart, the last one
// first, so that only the first one's dial finds the others listening.
bool Syncthing::ResumeLinks(std::string& error) {
    for (auto instance = instances_.rbegin(); instance != instances_.rend(); ++instance) {
        if (instance != instances_.rbegin())
            QThread::msleep(ResumeGapMs);
        for (const auto& other : instances_) {
            if (other != *instance &&
                !Post(**instance, u"/rest/system/resume?device="_s + other->deviceId, error))
                return false;
        }
    }
    return WaitUntilLinks(true, error);
}

bool Syncthing::ScanNow(std::string& error) {
    for (const auto& instance : instances_) {
        if (!Post(*instance, u"/rest/db/scan?folder="_s + FolderId, error))
            return false;
    }
    return true;
}

std::optional<QString> Syncthing::FolderState(bool& inSync, std::string& error) const {
    const std::optional<bool> connected = AllConnected(true, error);
    if (!connected)
        return std::nullopt;
    inSync = *connected;
    QString state;
    for (const auto& instance : instances_) {
        const std::optional<QJsonObject> status =
            Get(*instance, u"/rest/db/status?folder="_s + FolderId, error);
        if (!status)
            return std::nullopt;
        inSync = inSync && (*status)[u"state"_s].toString() == u"idle"_s &&
                 (*status)[u"needTotalItems"_s].toInteger() == 0;
        state += u"sequence %1, %2 files of %3 bytes, %4; "_s.arg(
            QString::number((*status)[u"sequence"_s].toInteger()),
            QString::number((*status)[u"globalFiles"_s].toInteger()),
            QString::number((*status)[u"globalBytes"_s].toInteger()),
            (*status)[u"state"_s].toString());
        for (const auto& other : instances_) {
            if (other == instance)
                continue;
            const std::optional<QJsonObject> completion =
                Get(*instance,
                    u"/rest/db/completion?folder="_s + FolderId + u"&device="_s + other->deviceId,
                    error);
            if (!completion)
                return std::nullopt;
            inSync = inSync && (*completion)[u"completion"_s].toDouble() == 100.0 &&
                     (*completion)[u"needItems"_s].toInteger() == 0 &&
                     (*completion)[u"needDeletes"_s].toInteger() == 0;
            state += u"the other at %1%; "_s.arg((*completion)[u"completion"_s].toDouble());
        }
    }
    return state;
}

bool Syncthing::WaitUntilInSync(int quietMs, int timeoutMs, std::string& error) {
    const QDeadlineTimer deadline(timeoutMs);
    QString settled;
    QDeadlineTimer quiet(quietMs);
    while (!deadline.hasExpired()) {
        bool inSync = false;
        const std::optional<QString> state = FolderState(inSync, error);
        if (!state)
            return false;
        if (!inSync || *state != settled) {
            settled = inSync ? *state : QString();
            quiet.setRemainingTime(quietMs);
        } else if (quiet.hasExpired()) {
            return true;
        }
        QThread::msleep(PollMs);
    }
    bool ignored = false;
    const std::optional<QString> state = FolderState(ignored, error);
    error = "the folder did not settle: " + state.value_or(QString()).toStdString() + "; " + Logs();
    return false;
}

void Syncthing::Stop() {
    for (const auto& instance : instances_) {
        if (instance->process.process.state() != QProcess::NotRunning)
            instance->process.process.terminate();
    }
    const QDeadlineTimer deadline(StepTimeoutMs);
    for (const auto& instance : instances_) {
        QProcess& syncthing = instance->process.process;
        if (syncthing.state() == QProcess::NotRunning)
            continue;
        if (!syncthing.waitForFinished(static_cast<int>(deadline.remainingTime()))) {
            syncthing.kill();
            syncthing.waitForFinished(StepTimeoutMs);
        }
    }
}

std::string Syncthing::Logs() const {
    std::string logs;
    for (const auto& instance : instances_) {
        QFile file(LogPath(instance->home));
        const QStringList lines = file.open(QIODevice::ReadOnly)
                                      ? QString::fromUtf8(file.readAll()).split(u'\n')
                                      : QStringList();
        logs += "\n--- syncthing of " + instance->folder.toStdString() + ":\n" +
                lines.mid(std::max<qsizetype>(0, lines.size() - LogLinesShown))
                    .join(u'\n')
                    .toStdString();
    }
    return logs;
}

} // namespace support
