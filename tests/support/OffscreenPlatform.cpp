/*
 * Puts tests on Qt's offscreen platform and lets queued work finish. The installed handler drops
 * one family of platform warnings and passes every other message on to the handler it replaced.
 */
#include "support/OffscreenPlatform.h"

#include <QCoreApplication>
#include <QString>

namespace support {
namespace {

// Set by UseOffscreenPlatform, which must run before any message reaches DropPlatformNoise.
QtMessageHandler standardHandler = nullptr;

void DropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    standardHandler(type, context, text);
}

} // namespace

void UseOffscreenPlatform() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(DropPlatformNoise);
}

void SettleEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
    // Deferred deletions are sent explicitly, and the second pass handles whatever those deletions
    // posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
}

} // namespace support
