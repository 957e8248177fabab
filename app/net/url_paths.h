// Texts that end up in the path of a request or of an address joined under
// the base URL. A dot segment ("." or "..") is resolved away by the URL
// whatever its encoding (%2e is the same character as "."), so such a value
// cannot be carried and is refused instead.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// `value` as exactly one path segment: everything but letters, digits and
// "-", ".", "_", "~" percent-encoded, so "/", "?", "#", "%" and blanks stay
// inside the segment. None for the empty text and for a value holding "." or
// ".." between slashes or backslashes (or as the whole value): the request is
// then not sent.
//
//   if (const auto code = encodePathSegment(routeCode))
//       co_await client.get("api/records/" + *code + "/");
std::optional<QString> encodePathSegment(const QString &value);

// True when the path part of `url` (before any "?" or "#") has a "." or ".."
// segment, also when percent-encoded; a backslash counts as a separator too.
bool hasDotSegment(const QString &url);

// Whether a picture a reply names may be fetched: over https, or from the
// service's own origin (scheme, host and port of `baseUrl`: a development
// build's plain-http service). A plain-http picture from anywhere else could
// be read or replaced on the way.
bool mayFetchPicture(const QUrl &address, const QString &baseUrl);

// A picture address from the service as the client loads it: an absolute
// address unchanged when mayFetchPicture allows it; anything that is not http
// or https is a path on the service, joined to `baseUrl` (trailing "/"
// removed) after one "/", its leading "/" dropped and each segment encoded
// again (decoded once first, so an address that came encoded keeps its
// meaning). None for a blank address, a dot segment, or an http address that
// may not be fetched: the placeholder is shown instead.
std::optional<QString> serviceAddress(const QString &address, const QString &baseUrl);

// The path of an appointment's status write, which the front desk and the
// dentist home both make: "api/appointments/<id>/status/".
QString appointmentStatusPath(int appointmentId);
