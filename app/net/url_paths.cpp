/*
 * Builds and checks the text that goes into request paths and picture addresses. Dot segments are
 * looked for in decoded text, and encoding comes last, so the text checked is the text that gets
 * encoded. Values that cannot be carried come back as none, which callers must handle before
 * sending or loading.
 */
#include "url_paths.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
// A "." or ".." between separators of `text`: a server that decodes "%2F",
// or takes a backslash for "/", would see it as a segment of its own.
bool holdsDotSegment(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    for (const QString &piece : text.split(separators))
        if (piece == QLatin1String(".") || piece == QLatin1String(".."))
            return true;
    return false;
}

// Undoes one level only: "%2e" becomes ".", while "%252e" becomes the plain text "%2e".
QString decodedOnce(const QString &segment)
{
    return QUrl::fromPercentEncoding(segment.toUtf8());
}

QString encodedSegment(const QString &segment)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}
}

std::optional<QString> encodePathSegment(const QString &value)
{
    if (value.isEmpty() || holdsDotSegment(value))
        return std::nullopt;
    return encodedSegment(value);
}

bool hasDotSegment(const QString &url)
{
    // Cuts at whichever mark comes first, before decoding: "a/b?x=../c" is checked as "a/b", while
    // an encoded "%3F" does not end the path.
    qsizetype end = url.size();
    for (const QChar mark : {u'?', u'#'})
        if (const qsizetype at = url.indexOf(mark); at >= 0)
            end = std::min(end, at);
    return holdsDotSegment(decodedOnce(url.left(end)));
}

bool mayFetchPicture(const QUrl &address, const QString &baseUrl)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == u"https")
        return true;
    const QUrl service(baseUrl);
    // A missing port counts as the scheme's own, so a plain-http address without one matches a
    // service given with port 80.
    const auto defaultPort = [](const QUrl &url) { return url.scheme().toLower() == u"https" ? 443 : 80; };
    return scheme == u"http" && service.scheme().toLower() == scheme && address.host() == service.host()
        && address.port(defaultPort(address)) == service.port(defaultPort(service));
}

std::optional<QString> serviceAddress(const QString &address, const QString &baseUrl)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        if (!mayFetchPicture(QUrl(text), baseUrl))
            return std::nullopt;
        return text;
    }

    // Dropping every leading slash keeps "//host/x" a path on the service instead of the address
    // of another host.
    qsizetype start = 0;
    while (start < text.size() && text[start] == u'/')
        ++start;
    QStringList segments;
    // Splitting before decoding keeps an encoded slash inside its segment: "a%2Fb" is decoded to
    // "a/b", then encoded back to "a%2Fb".
    for (const QString &segment : text.mid(start).split(u'/')) {
        const QString plain = decodedOnce(segment);
        if (holdsDotSegment(plain))
            return std::nullopt;
        segments.append(encodedSegment(plain));
    }
    QString base = baseUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + u'/' + segments.join(u'/');
}

QString appointmentStatusPath(int appointmentId)
{
    return QStringLiteral("api/appointments/%1/status/").arg(appointmentId);
}
