#pragma once
#include <QString>

// An identifier placed in a request path, percent-encoded as one path segment: a "/", "?", "#",
// "%" or ".." inside it can never change which resource the request names.
QString pathSegment(const QString& identifier);
QString pathSegment(qint64 identifier);
