/*
 * Plays the desktop portal on a session-bus connection of its own. Serve claims the portal's name
 * and object path, and handleMessage records each call's member. It answers Register,
 * CreateSession and BindShortcuts for the interfaces that Offers enables, and sends an error reply
 * otherwise. Session and binding requests are answered in the portal's request pattern: a reply
 * carrying a request object path, then a Response signal on that path. Activate sends the signal
 * of a shortcut press, and the destructor gives the name and path back.
 */
#include "support/FakePortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace support {
namespace {

using namespace Qt::StringLiterals;

const QString PortalService = u"org.freedesktop.portal.Desktop"_s;
const QString PortalPath = u"/org/freedesktop/portal/desktop"_s;
const QString RegistryInterface = u"org.freedesktop.host.portal.Registry"_s;
const QString ShortcutsInterface = u"org.freedesktop.portal.GlobalShortcuts"_s;

// The portal names a caller's objects by its unique name: ":1.42" as "1_42".
QString CallerPart(const QDBusMessage& call) {
    return call.service().mid(1).replace(u'.', u'_');
}

// Example: caller ":1.42" with handle_token "t1" gives ".../desktop/request/1_42/t1", the path on
// which the caller expects the Response.
QString RequestPath(const QDBusMessage& call, const QVariantMap& options) {
    return PortalPath + u"/request/"_s + CallerPart(call) + u'/' +
           options.value(u"handle_token"_s).toString();
}

// Reads the array of (id, properties) structures in BindShortcuts' second argument; an empty array
// gives an empty list.
QList<FakePortal::Shortcut> ShortcutsOf(const QDBusArgument& argument) {
    QList<FakePortal::Shortcut> shortcuts;
    argument.beginArray();
    while (!argument.atEnd()) {
        FakePortal::Shortcut shortcut;
        argument.beginStructure();
        argument >> shortcut.id >> shortcut.properties;
        argument.endStructure();
        shortcuts.append(shortcut);
    }
    argument.endArray();
    return shortcuts;
}

// Counts the portals made in this process so that each one gets a connection name of its own. A
// second connectToBus with the same name would reuse the first connection.
int connections = 0;

} // namespace

FakePortal::FakePortal(const Offers& offers)
    : offers_(offers), connectionName_(u"fake-portal-"_s + QString::number(++connections)),
      bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_)) {}

FakePortal::~FakePortal() {
    bus_.unregisterObject(PortalPath);
    bus_.unregisterService(PortalService);
    QDBusConnection::disconnectFromBus(connectionName_);
}

// Fails with a message when the bus is missing, or when the name or path is held already, for
// example by a real portal on the bus.
bool FakePortal::Serve(std::string& error) {
    if (!bus_.isConnected()) {
        error = "no session bus: " + bus_.lastError().message().toStdString();
        return false;
    }
    if (!bus_.registerService(PortalService) ||
        !bus_.registerVirtualObject(PortalPath, this, QDBusConnection::SingleNode)) {
        error = "the portal's name or object is taken: " + bus_.lastError().message().toStdString();
        return false;
    }
    return true;
}

void FakePortal::Activate(const QString& session, const QString& shortcutId) {
    QDBusMessage activated =
        QDBusMessage::createSignal(PortalPath, ShortcutsInterface, u"Activated"_s);
    activated << QVariant::fromValue(QDBusObjectPath(session)) << shortcutId << qulonglong(0)
              << QVariantMap();
    bus_.send(activated);
}

QString FakePortal::introspect(const QString& /*path*/) const {
    return {};
}

// Calls are recorded even for interfaces not offered, so a test can see what the program tried.
// Returning true in every case means the reply sent here is the only one.
bool FakePortal::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    calls_.append(message.member());
    const bool offered = (message.interface() == RegistryInterface && offers_.registry) ||
                         (message.interface() == ShortcutsInterface && offers_.globalShortcuts);
    if (!offered) {
        connection.send(
            message.createErrorReply(QDBusError::UnknownInterface, u"No such interface"_s));
        return true;
    }
    if (message.member() == u"Register") {
        // Register has no request object, so a plain reply answers it.
        registeredApplicationId_ = message.arguments().value(0).toString();
        connection.send(message.createReply());
    } else if (message.member() == u"CreateSession") {
        CreateSession(message);
    } else if (message.member() == u"BindShortcuts") {
        BindShortcuts(message);
    } else {
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, u"No such method"_s));
    }
    return true;
}

void FakePortal::CreateSession(const QDBusMessage& call) {
    const QVariantMap options = qdbus_cast<QVariantMap>(call.arguments().value(0));
    createdSession_ = PortalPath + u"/session/"_s + CallerPart(call) + u'/' +
                      options.value(u"session_handle_token"_s).toString();
    Respond(call, 0, {{u"session_handle"_s, createdSession_}});
}

void FakePortal::BindShortcuts(const QDBusMessage& call) {
    const QList<QVariant> arguments = call.arguments();
    boundSession_ = arguments.value(0).value<QDBusObjectPath>().path();
    boundShortcuts_ = ShortcutsOf(arguments.value(1).value<QDBusArgument>());
    // Response 1 is the portal's code for the user cancelling; 0 is success.
    Respond(call, offers_.refuseKeys ? 1 : 0, {});
}

void FakePortal::Respond(const QDBusMessage& call, uint response, const QVariantMap& results) {
    // The options, which hold handle_token, are the last argument of both request methods handled
    // here.
    const QVariantMap options = qdbus_cast<QVariantMap>(call.arguments().constLast());
    const QString request = RequestPath(call, options);
    // The reply naming the request path goes out before the Response signal on that path.
    bus_.send(call.createReply(QVariant::fromValue(QDBusObjectPath(request))));
    QDBusMessage answer =
        QDBusMessage::createSignal(request, u"org.freedesktop.portal.Request"_s, u"Response"_s);
    answer << response << results;
    bus_.send(answer);
}

} // namespace support
