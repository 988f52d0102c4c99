/*
 * Ties the cache, the views and one worker thread together. IconOf answers from the cache, read on
 * first use, and queues the addresses it lacks. StartLookUp hands the queue as one job to the
 * worker, and the result comes back queued to Found on this object's thread. Found fills the
 * cache, tells the views, and queues a write of a copy of the cache. The worker runs its jobs one
 * at a time in order, and Settled follows each step that leaves nothing busy.
 */
#include "icons/SiteIcons.h"

#include "browsers/AllSiteIcons.h"
#include "icons/CachedBitmaps.h"
#include "icons/SiteIconEngine.h"

#include <QApplication>
#include <QDateTime>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QtMath>

#include <cstdio>

namespace icons {
namespace {

qint64 Now() {
    return QDateTime::currentSecsSinceEpoch();
}

// The row's icon at each screen's scale, and at the scales of one and two that most screens
// have, so that a window moved to another screen finds a sharp bitmap too.
QList<int> WantedPixels() {
    const int logical = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    QList<int> pixels{logical, 2 * logical};
    for (const QScreen* screen : QGuiApplication::screens()) {
        const int onScreen = qCeil(logical * screen->devicePixelRatio());
        if (!pixels.contains(onScreen))
            pixels.append(onScreen);
    }
    std::sort(pixels.begin(), pixels.end());
    return pixels;
}

} // namespace

SiteIcons::SiteIcons(QString cacheFile, Lookup lookup, QObject* parent)
    : QObject(parent), cacheFile_(std::move(cacheFile)), lookup_(std::move(lookup)) {}

SiteIcons::~SiteIcons() {
    if (thread_ == nullptr)
        return;
    // A look-up that watches the token ends early. Jobs already queued still run, then quit, and
    // then wait returns.
    stop_.request_stop();
    // After the jobs already given, so that a cache file that waits to be written is.
    OnThread([thread = thread_] { thread->quit(); });
    thread_->wait();
}

QIcon SiteIcons::IconOf(const QString& address) {
    const std::shared_ptr<const IconBitmaps> bitmaps = Cache().Find(address);
    if (bitmaps == nullptr) {
        Enqueue(address);
        return {};
    }
    // There is one QIcon per bitmap list, keyed on its pointer, so addresses sharing an icon share
    // the QIcon and its drawn pixmaps.
    auto icon = icons_.constFind(bitmaps.get());
    if (icon == icons_.cend())
        icon = icons_.insert(bitmaps.get(), QIcon(new SiteIconEngine(bitmaps)));
    return *icon;
}

void SiteIcons::LookUp(const QStringList& addresses) {
    // From now on, Enqueue schedules a look-up itself for the addresses the views ask for.
    lookUpsBegun_ = true;
    const qint64 now = Now();
    const SiteIconCache& cache = Cache();
    for (const QString& address : addresses) {
        if (cache.Due(address, now))
            Enqueue(address);
    }
    StartLookUp();
    SettleIfDone();
}

SiteIconCache& SiteIcons::Cache() {
    if (!cache_)
        cache_ = SiteIconCache::Read(cacheFile_);
    return *cache_;
}

// The addresses that the views ask for while they paint are looked up together.
void SiteIcons::Enqueue(const QString& address) {
    // sought_ is never cleared, so an address is looked up at most once in a run, found or not.
    if (address.isEmpty() || sought_.contains(address) || queued_.contains(address))
        return;
    queued_.insert(address);
    waiting_.append(address);
    if (lookUpsBegun_ && !lookingUp_ && !startPlanned_) {
        startPlanned_ = true;
        // A zero timer runs after the paint that asked, so the addresses of one pass form one job.
        QTimer::singleShot(0, this, &SiteIcons::StartLookUp);
    }
}

void SiteIcons::StartLookUp() {
    startPlanned_ = false;
    // One look-up at a time; Found calls this again.
    if (lookingUp_ || waiting_.isEmpty())
        return;
    const QStringList addresses = std::exchange(waiting_, {});
    queued_.clear();
    for (const QString& address : addresses)
        sought_.insert(address);
    lookingUp_ = true;
    OnThread(
        [this, lookup = lookup_, addresses, wanted = WantedPixels(), stop = stop_.get_token()] {
            browsers::SiteIconsFound found = lookup(addresses, wanted, stop);
            KeepCachedSizes(found, wanted);
            QMetaObject::invokeMethod(
                this,
                [this, addresses, found = std::move(found)]() mutable {
                    Found(addresses, std::move(found));
                },
                Qt::QueuedConnection);
        });
}

void SiteIcons::Found(const QStringList& sought, browsers::SiteIconsFound found) {
    lookingUp_ = false;
    const qint64 now = Now();
    SiteIconCache& cache = Cache();
    bool foundAny = false;
    bool renewed = false;
    for (const QString& address : sought) {
        const auto icon = found.icons.find(address);
        if (icon != found.icons.end()) {
            cache.Put(address, std::move(*icon), now);
            foundAny = true;
        } else if (found.allRead) {
            renewed = cache.Renew(address, now) || renewed;
        }
    }
    if (foundAny)
        emit IconsChanged();
    if (foundAny || renewed)
        WriteCache();
    // Picks up the addresses queued meanwhile.
    StartLookUp();
    SettleIfDone();
}

void SiteIcons::WriteCache() {
    ++writing_;
    // The job gets a copy of the cache, whose icons share their bitmaps, so this thread may keep
    // changing the original while the copy is written.
    OnThread([this, file = cacheFile_, cache = *cache_, now = Now()] {
        QString error;
        ReportCacheFailure(cache.Write(file, now, &error) ? QString() : error);
        QMetaObject::invokeMethod(
            this,
            [this] {
                --writing_;
                SettleIfDone();
            },
            Qt::QueuedConnection);
    });
}

// Said on the look-up thread, which writes the file, so that a write as the program ends is
// reported too; a failure that lasts is said once.
void SiteIcons::ReportCacheFailure(const QString& failure) {
    // An empty failure after a success resets it, so a later failure is reported again.
    if (failure == cacheFailure_)
        return;
    cacheFailure_ = failure;
    if (!failure.isEmpty())
        std::fprintf(stderr,
                     "tarnwick: the site icons can't be kept in %s: %s. They are looked up in "
                     "the browsers again at the next start.\n",
                     qPrintable(cacheFile_), qPrintable(failure));
}

void SiteIcons::SettleIfDone() {
    if (!Busy())
        emit Settled();
}

template <typename Work> void SiteIcons::OnThread(Work work) {
    // The thread is made on the first job. The worker lives on it, so queued calls to the worker
    // run there in turn.
    if (thread_ == nullptr) {
        thread_ = new QThread(this);
        worker_ = new QObject;
        worker_->moveToThread(thread_);
        connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
        thread_->start(QThread::LowPriority);
    }
    QMetaObject::invokeMethod(worker_, std::move(work), Qt::QueuedConnection);
}

SiteIcons::Lookup BrowsersLookup(const QString& homeFolder) {
    return [homeFolder](const QStringList& addresses, const QList<int>& wantedPixels,
                        std::stop_token stop) {
        return browsers::AllSiteIcons(homeFolder, addresses, wantedPixels, stop);
    };
}

} // namespace icons
