#pragma once
// The application's list of shareable screens and windows, kept current from the bridge's events
// ("desktopSourceAdded", "...Removed", "...NameChanged", "...ThumbnailChanged"), and the display
// capture that turns one of them into a local stream.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <optional>

#include "media_bridge/webrtc_native.h"

enum class SourceType { Screen, Window };

struct ThumbnailSize {
  int width = 0;
  int height = 0;
  QVariantMap toMap() const { return {{"width", width}, {"height", height}}; }
};

class DesktopCapturerSourceNative : public QObject {
  Q_OBJECT
public:
  // A source from its map: "type" "window" gives a window, anything else a screen; "id" and
  // "name" are required texts and "thumbnailSize" a map of two integers; nullptr otherwise.
  static DesktopCapturerSourceNative* fromMap(const QVariantMap& map, QObject* parent);
  const QString& id() const { return id_; }
  const QString& name() const { return name_; }
  SourceType type() const { return type_; }
  const std::optional<QByteArray>& thumbnail() const { return thumbnail_; }
  void setName(const QString& name) { name_ = name; }
  void setThumbnail(std::optional<QByteArray> thumbnail) { thumbnail_ = std::move(thumbnail); }

signals:
  void nameChanges(const QString& name);
  void thumbnailChanges(const QByteArray& thumbnail);

private:
  using QObject::QObject;
  QString id_;
  QString name_;
  SourceType type_ = SourceType::Screen;
  std::optional<QByteArray> thumbnail_;
};

// A list of known sources. (A type of its own: in a std::expected, a QList of pointers would take
// part in QCoro's checks of coroutine handles.)
struct DesktopSources {
  QList<DesktopCapturerSourceNative*> sources;
};

class DesktopCapturerNative : public QObject {
  Q_OBJECT
public:
  static DesktopCapturerNative& instance();
  // Forgets the known sources, then lists them anew.
  QCoro::Task<BridgeResult<DesktopSources>> getSources(QList<SourceType> types,
                                                       ThumbnailSize thumbnailSize);
  QCoro::Task<BridgeResult<bool>> updateSources(QList<SourceType> types);
  // The known sources in the order they became known.
  const QList<DesktopCapturerSourceNative*>& sources() const { return sources_; }

signals:
  void addedSources(DesktopCapturerSourceNative* source);
  void removedSources(DesktopCapturerSourceNative* source);
  void nameChangedSources(DesktopCapturerSourceNative* source);
  void thumbnailChangedSources(DesktopCapturerSourceNative* source);
  // The desktop ended a share by itself (under Wayland: the portal closed its session); the
  // local track `trackId` gets no more frames.
  void captureEnded(const QString& trackId);

private:
  DesktopCapturerNative();
  void onEvent(const QString& name, const QVariantMap& event);
  DesktopCapturerSourceNative* find(const QString& id) const;
  void store(DesktopCapturerSourceNative* source);
  QList<DesktopCapturerSourceNative*> sources_;
};

// Whether the desktop's own chooser picks the source of a share (the desktop portal under
// Wayland), so the application's source list is neither possible nor shown.
bool desktopPicksShareSource();

// `getDisplayMedia`: the display constraints with the pointer shown unless they say otherwise.
QVariantMap displayConstraintsWithCursor(const QVariantMap& constraints);
QCoro::Task<BridgeResult<MediaStreamNative>> getDisplayMedia(QVariantMap constraints);
