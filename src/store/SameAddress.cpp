#include "store/SameAddress.h"

namespace store {
namespace {

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsSchemeCharacter(QChar c) {
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// The length of the scheme before its colon, or 0 when the address begins with none.
qsizetype SchemeLength(QStringView address) {
    if (address.isEmpty() || !IsAsciiLetter(address.front()))
        return 0;
    qsizetype length = 1;
    while (length < address.size() && IsSchemeCharacter(address[length]))
        ++length;
    return length < address.size() && address[length] == u':' ? length : 0;
}

// Where the authority that begins `rest` ends: at the path, the query or the fragment.
qsizetype AuthorityLength(QStringView rest) {
    for (qsizetype at = 0; at < rest.size(); ++at) {
        if (rest[at] == u'/' || rest[at] == u'?' || rest[at] == u'#')
            return at;
    }
    return rest.size();
}

} // namespace

QString ComparableAddress(QStringView address) {
    if (address.endsWith(u'/'))
        address.chop(1);
    const qsizetype schemeLength = SchemeLength(address);
    if (schemeLength == 0)
        return address.toString();
    QString comparable = address.first(schemeLength).toString().toLower();
    QStringView rest = address.sliced(schemeLength);
    const QStringView authorityStart = u"://";
    if (!rest.startsWith(authorityStart)) {
        comparable += rest;
        return comparable;
    }
    comparable += authorityStart;
    rest = rest.sliced(authorityStart.size());
    const QStringView authority = rest.first(AuthorityLength(rest));
    // The user's name and password before the host keep their case.
    const qsizetype hostStart = authority.lastIndexOf(u'@') + 1;
    comparable += authority.first(hostStart);
    comparable += authority.sliced(hostStart).toString().toLower();
    comparable += rest.sliced(authority.size());
    return comparable;
}

bool SameAddress(QStringView first, QStringView second) {
    return ComparableAddress(first) == ComparableAddress(second);
}

} // namespace store
