#include "browsers/AddressForms.h"

#include <QUrl>

namespace browsers {
namespace {

using namespace Qt::StringLiterals;

bool IsWeb(const QUrl& url) {
    return url.scheme() == "https"_L1 || url.scheme() == "http"_L1;
}

// As the browser keeps it: percent-encoded, an empty path as "/".
QString Spelled(QUrl url) {
    if (IsWeb(url) && url.path().isEmpty())
        url.setPath(u"/"_s);
    return url.toString(QUrl::FullyEncoded);
}

QList<QUrl> WebAddressesOf(const QString& address) {
    const QUrl url(address);
    if (url.isValid() && !url.scheme().isEmpty())
        return {url};
    QUrl https = QUrl::fromUserInput(address);
    if (!https.isValid() || https.host().isEmpty())
        return {};
    QUrl http = https;
    https.setScheme(u"https"_s);
    http.setScheme(u"http"_s);
    return {https, http};
}

void AddOnce(QStringList& forms, const QString& form) {
    if (!form.isEmpty() && !forms.contains(form))
        forms.append(form);
}

} // namespace

QStringList PageAddressForms(const QString& address) {
    QStringList forms{address};
    for (const QUrl& url : WebAddressesOf(address))
        AddOnce(forms, Spelled(url));
    return forms;
}

QString SiteOf(const QString& address) {
    const QList<QUrl> urls = WebAddressesOf(address);
    if (urls.isEmpty())
        return {};
    const QString host = urls.first().host().toLower();
    return host.startsWith("www."_L1) ? host.sliced(4) : host;
}

QStringList SiteHomeForms(const QString& address) {
    const QList<QUrl> urls = WebAddressesOf(address);
    if (urls.isEmpty() || urls.first().host().isEmpty())
        return {};
    QUrl home;
    home.setHost(urls.first().host());
    home.setPort(urls.first().port());
    home.setPath(u"/"_s);
    QStringList forms;
    for (const char* scheme : {"https", "http"}) {
        home.setScheme(QLatin1String(scheme));
        AddOnce(forms, home.toString(QUrl::FullyEncoded));
    }
    return forms;
}

} // namespace browsers
