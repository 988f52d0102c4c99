#include "platform/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

void SystemClipboard::Clear() {
    QGuiApplication::clipboard()->clear();
}

void SystemClipboard::SetText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

} // namespace platform
