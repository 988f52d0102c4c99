#include "platform/PortalGlobalShortcut.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QList>

namespace platform {
namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString RegistryInterface = QStringLiteral("org.freedesktop.host.portal.Registry");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString ResponseSignal = QStringLiteral("Response");

// One of the shortcuts that BindShortcuts takes: its id and its description and preferred key.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// Tokens name the requests' and the session's objects, so every one of this process is new.
QString NewToken() {
    static int made = 0;
    return QStringLiteral("tarnwick_%1").arg(++made);
}

} // namespace
} // namespace platform

Q_DECLARE_METATYPE(platform::PortalShortcut)

namespace platform {

PortalGlobalShortcut::PortalGlobalShortcut(const QString& applicationId, const QString& shortcutId,
                                           const QString& description, const KeyChord& preferredKey,
                                           QObject* parent)
    : GlobalShortcut(parent), applicationId_(applicationId), shortcutId_(shortcutId),
      description_(description), preferredKey_(preferredKey) {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

void PortalGlobalShortcut::Start(const QDBusConnection& bus) {
    bus_ = bus;
    Register();
}

// A program outside a sandbox tells the portal its application id first, which the portal
// otherwise guesses from the process's control group. Portals before the registry have no such
// call, and bind keys all the same.
void PortalGlobalShortcut::Register() {
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, RegistryInterface,
                                                       QStringLiteral("Register"));
    call << applicationId_ << QVariantMap();
    WhenAnswered(bus_.asyncCall(call), [this](const QDBusPendingCall&) { CreateSession(); });
}

void PortalGlobalShortcut::CreateSession() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        PortalService, PortalPath, ShortcutsInterface, QStringLiteral("CreateSession"));
    const QString token = NewToken();
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), NewToken()}};
    Request(call, token, &PortalGlobalShortcut::SessionCreated);
}

void PortalGlobalShortcut::SessionCreated(uint response, const QVariantMap& results) {
    const QVariant session = results.value(QStringLiteral("session_handle"));
    // The interface gives the session's path as a string; some portals give an object path.
    session_ = session.metaType() == QMetaType::fromType<QDBusObjectPath>()
                   ? session.value<QDBusObjectPath>().path()
                   : session.toString();
    if (response != 0 || session_.isEmpty()) {
        emit Unavailable();
        return;
    }
    bus_.connect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("Activated"), this,
                 SLOT(Activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    BindShortcuts();
}

void PortalGlobalShortcut::BindShortcuts() {
    const QList<PortalShortcut> shortcuts{
        {shortcutId_,
         {{QStringLiteral("description"), description_},
          {QStringLiteral("preferred_trigger"), preferredKey_.PortalTrigger()}}}};
    QDBusMessage call = QDBusMessage::createMethodCall(
        PortalService, PortalPath, ShortcutsInterface, QStringLiteral("BindShortcuts"));
    const QString token = NewToken();
    call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(shortcuts)
         << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    Request(call, token, &PortalGlobalShortcut::ShortcutsBound);
}

// The user may have refused the key in the desktop's dialog.
void PortalGlobalShortcut::ShortcutsBound(uint response, const QVariantMap& /*results*/) {
    if (response == 0)
        emit Bound();
    else
        emit Unavailable();
}

void PortalGlobalShortcut::Activated(const QDBusObjectPath& session, const QString& shortcutId,
                                     qulonglong /*timestamp*/, const QVariantMap& /*options*/) {
    if (session.path() == session_ && shortcutId == shortcutId_)
        emit Pressed();
}

void PortalGlobalShortcut::Request(QDBusMessage call, const QString& token,
                                   ResponseHandler handler) {
    // ":1.42" names its requests' objects ".../request/1_42/TOKEN".
    const QString sender = bus_.baseService().mid(1).replace(u'.', u'_');
    requestPath_ = PortalPath + QStringLiteral("/request/") + sender + u'/' + token;
    responseHandler_ = handler;
    bus_.connect(PortalService, requestPath_, RequestInterface, ResponseSignal, this,
                 SLOT(Responded(uint, QVariantMap)));
    // No portal, or one without global shortcuts: the desktop's own shortcut settings can
    // still start `tarnwick --find`.
    WhenAnswered(bus_.asyncCall(call), [this](const QDBusPendingCall& answer) {
        if (answer.isError()) {
            StopListening();
            emit Unavailable();
        }
    });
}

void PortalGlobalShortcut::Responded(uint response, const QVariantMap& results) {
    const ResponseHandler handler = responseHandler_;
    StopListening();
    if (handler != nullptr)
        (this->*handler)(response, results);
}

void PortalGlobalShortcut::StopListening() {
    bus_.disconnect(PortalService, requestPath_, RequestInterface, ResponseSignal, this,
                    SLOT(Responded(uint, QVariantMap)));
    requestPath_.clear();
    responseHandler_ = nullptr;
}

void PortalGlobalShortcut::WhenAnswered(const QDBusPendingCall& call,
                                        std::function<void(const QDBusPendingCall&)> answered) {
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [watcher, answered = std::move(answered)] {
                watcher->deleteLater();
                answered(*watcher);
            });
}

} // namespace platform
