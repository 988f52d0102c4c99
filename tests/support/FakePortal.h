#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <string>

namespace support {

// The desktop portal's host registry and global shortcuts, served on the session bus from a
// connection of their own, as a desktop's portal serves them to the program. Every request is
// answered at once; the calls are kept for the test.
class FakePortal final : public QDBusVirtualObject {
public:
    struct Offers {
        bool registry = true;
        bool globalShortcuts = true;
        // The user refuses the key in the desktop's dialog.
        bool refuseKeys = false;
    };

    struct Shortcut {
        QString id;
        QVariantMap properties;
    };

    explicit FakePortal(const Offers& offers);
    ~FakePortal() override;

    // Takes the portal's name on the session bus.
    bool Serve(std::string& error);

    // The methods called, in order: "Register", "CreateSession", "BindShortcuts".
    const QStringList& Calls() const { return calls_; }
    const QString& RegisteredApplicationId() const { return registeredApplicationId_; }
    // The session that CreateSession made, and the one that BindShortcuts named.
    const QString& CreatedSession() const { return createdSession_; }
    const QString& BoundSession() const { return boundSession_; }
    const QList<Shortcut>& BoundShortcuts() const { return boundShortcuts_; }

    // The desktop saw the user press the shortcut of the session.
    void Activate(const QString& session, const QString& shortcutId);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    // Answers the request that `call` made with `results`, on the request's own object.
    void Respond(const QDBusMessage& call, uint response, const QVariantMap& results);
    void CreateSession(const QDBusMessage& call);
    void BindShortcuts(const QDBusMessage& call);

    Offers offers_;
    QString connectionName_;
    QDBusConnection bus_;
    QStringList calls_;
    QString registeredApplicationId_;
    QString createdSession_;
    QString boundSession_;
    QList<Shortcut> boundShortcuts_;
};

} // namespace support
