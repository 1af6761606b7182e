#pragma once
// Where a picture may be loaded from. Addresses that come from a service are only ever loaded
// over https: one that starts with "/", has another scheme or no scheme at all is not a picture
// address and is never read as a local file. Local files are shown only when the member picked
// them in this session (a file dialog, a drop or a paste), which the caller states explicitly.
#include <QString>
#include <QUrl>
#include <optional>

// A remote picture from service data: an https address, or none.
std::optional<QUrl> remoteImageUrl(const QString& address);

// A file the member picked: a local file URL for an absolute path, or none.
std::optional<QUrl> pickedImageUrl(const QString& localPath);
