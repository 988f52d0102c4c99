#pragma once

#include "desktopsearch/KRunnerTypes.h"

#include <QObject>

namespace desktopsearch {

class BookmarkSearch;

// KRunner's runner interface on the bus: the bookmarks that match what is typed into KRunner
// (or Plasma's search), and the opening of the one that the user picks. Every call is told by
// Asked, so that a program that serves only the search knows it is still used.
class KRunnerRunner final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")
public:
    // KRunner shows a handful of results per runner; more would only travel over the bus.
    static constexpr std::size_t MostResults = 20;

    explicit KRunnerRunner(BookmarkSearch& search, QObject* parent = nullptr);

public slots:
    RemoteMatches Match(const QString& query);
    // Opening the address is the one thing to do with a result.
    RemoteActions Actions();
    void Run(const QString& matchId, const QString& actionId);
    // KRunner's query has ended; nothing is kept per query.
    void Teardown();

signals:
    void Asked();

private:
    BookmarkSearch& search_;
};

} // namespace desktopsearch
