#pragma once

#include "browsers/SiteIconBitmaps.h"
#include "icons/SiteIconCache.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>
#include <stop_token>

class QThread;

namespace icons {

// The site icons of the addresses that the windows show. They come from the program's own cache
// file, read the first time that an icon is asked for, so that the window shows with them and
// no browser's database is opened on the way. Addresses that the cache has no icon for are
// looked up in the browsers' own icon caches on a thread of its own, never on the windows'
// thread, and only when asked to, which the program does once the window has shown; what is
// found goes into the cache file, in the sizes that the views draw, and the windows draw it. A
// cache file that can't be written is said on standard error.
class SiteIcons final : public QObject {
    Q_OBJECT
public:
    // Finds the icons of these addresses in the bitmaps that draw the wanted pixel sizes best;
    // runs on the look-up thread and ends early when asked to stop.
    using Lookup = std::function<browsers::SiteIconsFound(
        const QStringList& addresses, const QList<int>& wantedPixels, std::stop_token stop)>;

    SiteIcons(QString cacheFile, Lookup lookup, QObject* parent = nullptr);
    // A look-up on its way is stopped; the cache file is written first if it waits to be.
    ~SiteIcons() override;

    // The icon of an address, or a null icon while none is known. An address without one is
    // looked up with the next look-up, once look-ups have begun.
    QIcon IconOf(const QString& address);
    // Looks up, besides the addresses asked for so far, those of these that the cache has no
    // icon for, or an old one. Look-ups run one after the other.
    void LookUp(const QStringList& addresses);
    // Whether a look-up runs or waits, or the cache file waits to be written.
    bool Busy() const {
        return lookingUp_ || writing_ > 0 || (lookUpsBegun_ && !waiting_.isEmpty());
    }

signals:
    // Icons were found: the views draw them.
    void IconsChanged();
    // The look-ups are done and the cache file written.
    void Settled();

private:
    SiteIconCache& Cache();
    void Enqueue(const QString& address);
    void StartLookUp();
    void SettleIfDone();
    void Found(const QStringList& sought, browsers::SiteIconsFound found);
    void WriteCache();
    void ReportCacheFailure(const QString& failure);
    template <typename Work> void OnThread(Work work);

    const QString cacheFile_;
    const Lookup lookup_;
    std::optional<SiteIconCache> cache_;
    QHash<const IconBitmaps*, QIcon> icons_;
    // Addresses to look up next, in the order they came, and those looked up in this run.
    QStringList waiting_;
    QSet<QString> queued_;
    QSet<QString> sought_;
    bool lookUpsBegun_ = false;
    bool startPlanned_ = false;
    bool lookingUp_ = false;
    int writing_ = 0;
    // Why the cache file could not be written the last time; only the look-up thread uses it.
    QString cacheFailure_;
    std::stop_source stop_;
    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr;
};

// Looks the addresses up in the icon caches of the browsers of the user of this home folder.
SiteIcons::Lookup BrowsersLookup(const QString& homeFolder);

} // namespace icons
