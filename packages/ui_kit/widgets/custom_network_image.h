#pragma once
// Pictures from the network for QML ("image://netimage/" + the percent-encoded address), kept in a
// disk cache for 150 days. A pre-signed storage address (one whose query has "X-Amz-Signature") is
// cached under the MD5 of the address without its query, so a fresh signature still finds the
// cached picture. An address that does not answer in time, or answers with something that is not
// a picture, fails after its retries and the view shows its placeholder.
#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QUrl>
#include <array>
#include <chrono>
#include <optional>

// True when the address does not contain "http" and does not start with "/".
bool isAssetUrl(const QString& address);
// True when the address does not contain "http" and starts with "/".
bool isLocalUrl(const QString& address);
// Whether a picture may be fetched from this address: https with a host, and nothing else. Every
// service of the deployment is reached over https (ApiHosts), so no picture of theirs needs plain
// http, and a plain http address (loopback included) is someone else's; neither is a file, data or
// other address dressed up as one. The one rule of the picture loader and the chat's pictures.
bool isWebPictureAddress(const QUrl& url);
// A file the program itself wrote for a moment (a photo picked before upload, a compressed
// attachment, a shared card): a regular file of this user inside one of the program's own folders
// ("tarvo…" or the application's name) of the system's temporary folder, links resolved. Any other
// path, whatever its name says, is refused.
bool isOwnTemporaryFile(const QString& path);
// The cache key of a pre-signed address; none for any other address (then the full address is the
// key).
std::optional<QString> imageCacheKey(const QString& address);

struct NetworkImageSettings {
  std::chrono::milliseconds timeLimit{60'000};  // per attempt
  int retries = 10;
  std::chrono::milliseconds retryDelay{60'000};
  std::chrono::seconds maxAge{12'960'000};  // 150 days
  QString cacheFolder;                      // empty: <app data>/image_cache
};

class NetworkImageProvider : public QQuickAsyncImageProvider {
public:
  static NetworkImageSettings& settings();
  QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};

// How a photo is cut to its shape: each corner's radius as a share of the shorter side of its box
// (0 to 0.5; 0.5 on every corner of a square box makes a circle), and whether the picture covers
// the box with its middle or fits inside it whole.
struct PhotoCut {
  std::array<double, 4> corners{0.5, 0.5, 0.5,
                                0.5};  // top left, top right, bottom right, bottom left
  bool contain = false;
  bool operator==(const PhotoCut&) const = default;
};
// The picture drawn into a box of `box` pixels and cut to the rounded shape, smoothed at its edge;
// outside the shape the box is transparent. An empty box takes the picture's own size.
QImage cutPhoto(const QImage& picture, QSize box, const PhotoCut& cut);
// A photo's id, "<tl>,<tr>,<br>,<bl>/<cover|contain>/<percent-encoded address>", read back; none
// when it is not of that form.
struct PhotoRequest {
  PhotoCut cut;
  QString address;
};
std::optional<PhotoRequest> parsePhotoId(const QString& id);

// Photos cut to their shapes for QML ("image://photo/" + the id above): the same addresses as the
// picture loader (and through its cache), and the application's own assets, decoded at the size
// they are drawn at, so that a list of small avatars holds no full-size pictures.
class PhotoImageProvider : public QQuickAsyncImageProvider {
public:
  QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};
