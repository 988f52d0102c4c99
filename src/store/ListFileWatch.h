#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

namespace store {

// Watches the places where a list file changes: the file once it is there, its folder (or the
// nearest folder above it that exists, for a folder that is still to come), every folder where
// it was seen, and for a link the file and folder where it leads, which a sync tool replaces.
// The reports of one moment (a sync tool's rename comes as several) are told once, as soon as
// the event loop is free.
class ListFileWatch final : public QObject {
    Q_OBJECT
public:
    ListFileWatch();

    // Watches for the list at `path` from now on, and also for the folder of `laterPath`, where
    // the list may be made later. Call it again after each look: the file may have come or gone.
    void WatchFor(const QString& path, const QString& laterPath = {});

signals:
    void Changed();

private:
    QFileSystemWatcher watcher_;
    QTimer soon_;
    QStringList seenFolders_;
};

} // namespace store
