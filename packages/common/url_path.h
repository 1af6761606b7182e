#pragma once
#include <QString>
#include <stdexcept>

// An identifier placed in a request path, percent-encoded as one path segment, so a "/", "?",
// "#" or "%" inside it can never change which resource the request names. An identifier that is
// empty, "." or ".." cannot be placed safely at all (addresses treat encoded dots as dots), so it
// is refused with std::invalid_argument; repositories report that as a failure.
QString pathSegment(const QString& identifier);
QString pathSegment(qint64 identifier);
