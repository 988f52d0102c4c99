#include "mainwindow/BookmarkDrags.h"

#include "editing/DroppedLinks.h"
#include "store/BookmarkText.h"

#include <QCoreApplication>
#include <QMimeData>

namespace mainwindow {
namespace {

QByteArray DragTag(store::BookmarkId id) {
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(id);
}

} // namespace

QMimeData* DragDataOf(const store::BookmarkNode& url) {
    auto* data = new QMimeData;
    data->setData(editing::BookmarkMimeType, DragTag(url.Id()));
    const QString address = store::AddressOf(url.Text()).toString();
    if (address.isEmpty())
        return data;
    data->setData(QStringLiteral("text/uri-list"), address.toUtf8() + "\r\n");
    // Mozilla's type is UTF-16: the address, a line break, the title.
    const QString mozillaUrl = address + u'\n' + store::WebsiteNameOf(url.Text()).toString();
    data->setData(
        QStringLiteral("text/x-moz-url"),
        QByteArray(reinterpret_cast<const char*>(mozillaUrl.utf16()), mozillaUrl.size() * 2));
    data->setText(address);
    return data;
}

std::optional<store::BookmarkId> OwnDraggedUrl(const QMimeData& data) {
    const QList<QByteArray> parts = data.data(editing::BookmarkMimeType).split(':');
    if (parts.size() != 2 || parts[0].toLongLong() != QCoreApplication::applicationPid())
        return std::nullopt;
    bool ok = false;
    const store::BookmarkId id = parts[1].toULongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

} // namespace mainwindow
