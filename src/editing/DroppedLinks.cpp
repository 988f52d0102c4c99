#include "editing/DroppedLinks.h"

#include "store/HtmlText.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

namespace editing {
namespace {

const QString MozillaUrlType = QStringLiteral("text/x-moz-url");
const QString UriListType = QStringLiteral("text/uri-list");
const QString HtmlType = QStringLiteral("text/html");

// Browsers write the Mozilla type in UTF-16; a few programs write UTF-8.
QString DecodedMozillaUrl(const QByteArray& bytes) {
    if (bytes.size() % 2 == 0 && bytes.contains('\0'))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2)
            .remove(u'\uFEFF');
    return QString::fromUtf8(bytes);
}

// An address is one word with a scheme and something after it: "https://example.com/",
// "file:///home/me/notes.html". A sentence that holds an address is no address.
bool IsOneAddress(const QString& text) {
    if (text.isEmpty() || text.contains(QRegularExpression(QStringLiteral("\\s"))))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1 &&
           (!url.host().isEmpty() || !url.path().isEmpty());
}

// The text of the first link of the drag's HTML, which browsers write for a dragged link.
QString TitleInHtml(const QString& html) {
    static const QRegularExpression anchor(QStringLiteral("<a\\b[^>]*>(.*?)</a>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = anchor.match(html);
    if (!match.hasMatch())
        return {};
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return store::CollapseWhiteSpace(
        store::DecodeCharacterReferences(QString(match.captured(1)).remove(tags)));
}

} // namespace

std::optional<DroppedLink> LinkOf(const QMimeData& data) {
    if (data.hasFormat(MozillaUrlType)) {
        const QStringList lines = DecodedMozillaUrl(data.data(MozillaUrlType)).split(u'\n');
        const QString url = lines.value(0).trimmed();
        if (IsOneAddress(url))
            return DroppedLink{url, lines.value(1).simplified()};
    }
    if (data.hasFormat(UriListType)) {
        for (const QString& line : QString::fromUtf8(data.data(UriListType)).split(u'\n')) {
            const QString url = line.trimmed();
            if (url.startsWith(u'#') || !IsOneAddress(url))
                continue;
            return DroppedLink{url, data.hasFormat(HtmlType)
                                        ? TitleInHtml(QString::fromUtf8(data.data(HtmlType)))
                                        : QString()};
        }
    }
    if (data.hasText()) {
        const QString text = data.text().trimmed();
        if (IsOneAddress(text))
            return DroppedLink{text, {}};
    }
    return std::nullopt;
}

QString NameOfDroppedLink(const DroppedLink& link) {
    QString name = link.title;
    const QUrl url(link.url);
    if (name.isEmpty())
        name = url.host();
    if (name.isEmpty())
        name = url.fileName();
    return name.remove(u' ');
}

} // namespace editing
