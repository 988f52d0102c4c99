#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// The structures of KRunner's runner interface, org.kde.krunner1, as they travel on the bus.
namespace desktopsearch {

// (sssida{sv}): one result of Match.
struct RemoteMatch {
    QString id;
    QString text;
    QString iconName;
    // How KRunner ranks the kind of match: a match of the whole name, or one that may be meant.
    int type = 0;
    double relevance = 0;
    // "subtext": the second line; "urls": what a drag of the result carries; "actions": the ids
    // of the actions that the result offers.
    QVariantMap properties;
};
using RemoteMatches = QList<RemoteMatch>;

// (sss): one action that KRunner may offer beside a result.
struct RemoteAction {
    QString id;
    QString text;
    QString iconName;
};
using RemoteActions = QList<RemoteAction>;

// KRunner's types of match.
inline constexpr int ExactMatch = 100;
inline constexpr int PossibleMatch = 30;

QDBusArgument& operator<<(QDBusArgument& argument, const RemoteMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const RemoteAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteAction& action);

// Makes the structures known to the bus, before an object that uses them is registered.
void RegisterKRunnerTypes();

} // namespace desktopsearch

Q_DECLARE_METATYPE(desktopsearch::RemoteMatch)
Q_DECLARE_METATYPE(desktopsearch::RemoteAction)
