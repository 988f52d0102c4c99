#pragma once

#include "platform/GlobalShortcut.h"
#include "platform/KeyChord.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QString>
#include <QVariantMap>

#include <functional>

class QDBusMessage;
class QDBusPendingCall;

namespace platform {

// A key bound through the desktop portal's global shortcuts, the one way that a Wayland session
// gives a program keys from anywhere. The desktop asks the user to confirm the key, or to choose
// another; the portal remembers the choice for the program's application id.
class PortalGlobalShortcut final : public GlobalShortcut {
    Q_OBJECT
public:
    PortalGlobalShortcut(const QString& applicationId, const QString& shortcutId,
                         const QString& description, const KeyChord& preferredKey,
                         QObject* parent = nullptr);

    // Asks the portal on the bus for the key, and waits for nothing: the portal answers each
    // step later.
    void Start(const QDBusConnection& bus);

signals:
    // The portal bound the key: its presses come as Pressed from now on.
    void Bound();
    // No key comes: the session has no portal, the portal no global shortcuts, or the user
    // refused the key.
    void Unavailable();

private slots:
    void Responded(uint response, const QVariantMap& results);
    void Activated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong timestamp,
                   const QVariantMap& options);

private:
    using ResponseHandler = void (PortalGlobalShortcut::*)(uint, const QVariantMap&);

    void Register();
    void CreateSession();
    void SessionCreated(uint response, const QVariantMap& results);
    void BindShortcuts();
    void ShortcutsBound(uint response, const QVariantMap& results);
    // Sends a request of the portal, whose answer comes later as a signal of a request object
    // named after this connection and the request's token. It is listened for before the request
    // goes out. A request that fails makes the key unavailable.
    void Request(QDBusMessage call, const QString& token, ResponseHandler handler);
    void StopListening();
    void WhenAnswered(const QDBusPendingCall& call,
                      std::function<void(const QDBusPendingCall&)> answered);

    QDBusConnection bus_{QString()};
    QString applicationId_;
    QString shortcutId_;
    QString description_;
    KeyChord preferredKey_;
    QString session_;
    // The request whose answer is waited for, and what takes the answer.
    QString requestPath_;
    ResponseHandler responseHandler_ = nullptr;
};

} // namespace platform
