// The bridge's screen sharing on X11: the shareable screens and windows with their thumbnails,
// their changes as events, and "getDisplayMedia", which captures one of them with ximagesrc, scaled
// down into the size the call asks for when the source is larger. Every
// look at the X server happens on one worker thread, in order; replies and events go back to the
// Qt thread. Under Wayland "getDisplayMedia" goes through the desktop portal instead
// (portal_screencast.h): its chooser picks the source, whatever source the call names.
#include <QMutex>
#include <QThreadPool>

#include "common/logger.h"
#include "common/window_system.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/portal_screencast.h"
#include "media_bridge/host/rtc_configuration.h"
#include "media_bridge/host/x11_desktop.h"

namespace {

using Reply = std::function<void(HostReply)>;

// The sources the last build found and, per type, what the change events are measured against.
// Touched only on the worker thread.
struct DesktopSourcesState {
  QThreadPool worker;
  std::unique_ptr<X11Desktop> desktop;
  QList<DesktopSource> sources;
  // The lists of each type: none until a build asks for the type, dropped by a reload.
  std::optional<QList<DesktopSource>> windows;
  std::optional<QList<DesktopSource>> screens;

  DesktopSourcesState() { worker.setMaxThreadCount(1); }
  X11Desktop& x11() {
    // A new connection when the last one failed or the display changed.
    if (!desktop || !desktop->isOpen() || desktop->displayName() != qgetenv("DISPLAY"))
      desktop = std::make_unique<X11Desktop>();
    return *desktop;
  }
  const DesktopSource* find(const QString& id) const {
    for (const DesktopSource& s : sources)
      if (s.id == id) return &s;
    return nullptr;
  }
};

DesktopSourcesState& desktopState() {
  static auto* state = new DesktopSourcesState;
  return *state;
}

QVariantMap sourceMap(const DesktopSource& source) {
  return {{"id", source.id},
          {"name", source.name},
          {"thumbnailSize", QVariantMap{{"width", 0}, {"height", 0}}},
          {"type", source.type == DesktopSource::Window ? "window" : "screen"}};
}

// The sources of one type now, each with its thumbnail, and the events that tell how they differ
// from `known` (all of them added when there is no list yet).
QList<DesktopSource> updateList(X11Desktop& x11, DesktopSource::Type type,
                                std::optional<QList<DesktopSource>>& known,
                                QList<QVariantMap>& events) {
  QList<DesktopSource> now = type == DesktopSource::Window ? x11.windows() : x11.screens();
  for (DesktopSource& s : now) s.thumbnail = tiffBytes(desktopThumbnail(x11.picture(s)));
  const QList<DesktopSource> before = known.value_or(QList<DesktopSource>());
  auto findIn = [](const QList<DesktopSource>& list, const QString& id) -> const DesktopSource* {
    for (const DesktopSource& s : list)
      if (s.id == id) return &s;
    return nullptr;
  };
  for (const DesktopSource& old : before)
    if (!findIn(now, old.id)) events.append({{"event", "desktopSourceRemoved"}, {"id", old.id}});
  for (const DesktopSource& s : now) {
    const DesktopSource* old = findIn(before, s.id);
    if (!old) {
      QVariantMap added = sourceMap(s);
      added.insert(QStringLiteral("event"), QStringLiteral("desktopSourceAdded"));
      added.insert(QStringLiteral("thumbnail"), s.thumbnail);
      events.append(added);
      continue;
    }
    if (old->name != s.name)
      events.append({{"event", "desktopSourceNameChanged"}, {"id", s.id}, {"name", s.name}});
    if (old->thumbnail != s.thumbnail && !s.thumbnail.isEmpty())
      events.append(
          {{"event", "desktopSourceThumbnailChanged"}, {"id", s.id}, {"thumbnail", s.thumbnail}});
  }
  known = now;
  return now;
}

// The types check; an empty text when they pass.
QString typesError(const QVariantMap& args, bool& windows, bool& screens) {
  if (!args.contains(QStringLiteral("types"))) return QStringLiteral("types is required");
  const QVariantList types = args.value(QStringLiteral("types")).toList();
  for (const QVariant& t : types) {
    const QString type = t.toString();
    if (type == QLatin1String("window"))
      windows = true;
    else if (type == QLatin1String("screen"))
      screens = true;
    else
      return QStringLiteral("Invalid type");
  }
  if (types.isEmpty()) return QStringLiteral("At least one type is required");
  return {};
}

}  // namespace

bool FlutterWebRTCPlugin::handleDesktopCapturerMethodCall(const QString& method,
                                                          const QVariantMap& args,
                                                          const Reply& result) {
  const bool list = method == QLatin1String("getDesktopSources");
  if (list || method == QLatin1String("updateDesktopSources")) {
    bool windows = false;
    bool screens = false;
    const QString error = typesError(args, windows, screens);
    if (!error.isEmpty()) {
      result(HostReply::failure(QStringLiteral("ERROR"), error));
      return true;
    }
    std::weak_ptr<void> alive = alive_;
    desktopState().worker.start([this, alive, list, windows, screens, result] {
      DesktopSourcesState& state = desktopState();
      if (list) {  // a reload: new lists report every source as added
        state.windows.reset();
        state.screens.reset();
      }
      QList<QVariantMap> events;
      QList<DesktopSource> sources;
      if (windows) sources += updateList(state.x11(), DesktopSource::Window, state.windows, events);
      if (screens) sources += updateList(state.x11(), DesktopSource::Screen, state.screens, events);
      state.sources = sources;
      consoleLog(QStringLiteral("captureSources: %1").arg(sources.size()));
      QVariantList maps;
      for (const DesktopSource& s : std::as_const(sources)) maps.append(sourceMap(s));
      postToQtThread(alive, [this, events, maps, list, result] {
        for (const QVariantMap& e : events) postEvent(e);
        result(HostReply::success(list ? QVariantMap{{"sources", maps}}
                                       : QVariantMap{{"result", true}}));
      });
    });
    return true;
  }
  if (method == QLatin1String("getDesktopSourceThumbnail")) {
    const QString id = args.value(QStringLiteral("sourceId")).toString();
    std::weak_ptr<void> alive = alive_;
    desktopState().worker.start([alive, id, result] {
      DesktopSourcesState& state = desktopState();
      QVariant reply;
      if (const DesktopSource* source = state.find(id)) {
        const QByteArray thumbnail = tiffBytes(desktopThumbnail(state.x11().picture(*source)));
        reply = thumbnail.isEmpty() ? QVariant(QVariantMap{{"error", "No thumbnail found"}})
                                    : QVariant(thumbnail);
      } else {
        reply = QVariantMap{{"error", "No source found"}};
      }
      postToQtThread(alive, [reply, result] { result(HostReply::success(reply)); });
    });
    return true;
  }
  if (method == QLatin1String("requestCapturePermission")) {
    // X11 asks nobody: any client may read the screen.
    result(HostReply::success(true));
    return true;
  }
  if (method == QLatin1String("getDisplayMedia")) {
    getDisplayMedia(args.value(QStringLiteral("constraints")).toMap(), result);
    return true;
  }
  return false;
}

void FlutterWebRTCPlugin::getDisplayMedia(const QVariantMap& constraints, const Reply& result) {
  ensureGstreamer();
  const QVariant video = constraints.value(QStringLiteral("video"));
  const QVariantMap videoMap = video.toMap();
  int fps = 30;
  const QVariant rate = videoMap.value(QStringLiteral("mandatory")).toMap().value("frameRate");
  if (video.typeId() == QMetaType::QVariantMap && isChannelNumber(rate)) fps = int(rate.toDouble());
  // Below 2 frames a second, one.
  if (fps < 2) fps = 1;
  // The room's share size: a larger screen goes out scaled down into it, so the room never gets
  // more pixels than it asked for (and the encoder's bit rate is spent on that size).
  const QSize bound(getConstrainInt(video, QStringLiteral("width")),
                    getConstrainInt(video, QStringLiteral("height")));
  if (isWaylandPlatform()) return getPortalDisplayMedia(fps, bound, result);
  // No source named: the main display; a "deviceId" map: the source its "exact" names.
  const bool named = video.typeId() == QMetaType::QVariantMap &&
                     videoMap.value(QStringLiteral("deviceId")).typeId() == QMetaType::QVariantMap;
  const bool wholeDisplay = (video.typeId() == QMetaType::Bool && video.toBool()) ||
                            (video.typeId() == QMetaType::QVariantMap && !named);
  const QVariant exact = videoMap.value(QStringLiteral("deviceId")).toMap().value("exact");
  const QString sourceId =
      named && exact.typeId() == QMetaType::QString ? exact.toString() : QString();
  std::weak_ptr<void> alive = alive_;
  desktopState().worker.start([this, alive, wholeDisplay, sourceId, fps, bound, result] {
    DesktopSourcesState& state = desktopState();
    std::optional<DesktopSource> source;
    if (wholeDisplay) {
      // The main display, else the first.
      const QList<DesktopSource> screens = state.x11().screens();
      for (const DesktopSource& s : screens)
        if (s.id == QLatin1String("main")) source = s;
      if (!source && !screens.isEmpty()) source = screens.first();
    } else if (const DesktopSource* found = state.find(sourceId)) {
      source = *found;
    }
    const QByteArray display = state.x11().displayName();
    postToQtThread(alive, [this, source, sourceId, fps, bound, display, result] {
      if (!source) {
        result(HostReply::success(QVariantMap{
            {"error", QStringLiteral("No source found for id: ") +
                          (sourceId.isEmpty() ? QStringLiteral("(null)") : sourceId)}}));
        return;
      }
      // The pointer is drawn in: a share shows what the member points at.
      QString element = QStringLiteral("ximagesrc use-damage=false show-pointer=true");
      if (!display.isEmpty())
        element += QStringLiteral(" display-name=") + QString::fromLatin1(display);
      if (source->type == DesktopSource::Window)
        element += QStringLiteral(" xid=%1").arg(source->window);
      else
        element += QStringLiteral(" startx=%1 starty=%2 endx=%3 endy=%4")
                       .arg(source->rect.x())
                       .arg(source->rect.y())
                       .arg(source->rect.right())
                       .arg(source->rect.bottom());
      QString error;
      const QString trackId = newUpperUuid();
      std::shared_ptr<LocalMediaTrack> track = LocalMediaTrack::display(
          trackId, element, displayCaptureSize(source->rect.size(), bound), fps, error);
      if (!track) {
        result(HostReply::success(QVariantMap{{"error", error}}));
        return;
      }
      track->setLabel(source->name);
      consoleLog(QStringLiteral("start desktop capture: sourceId: %1, type: %2, fps: %3")
                     .arg(source->id, source->type == DesktopSource::Window
                                          ? QStringLiteral("window")
                                          : QStringLiteral("screen"))
                     .arg(fps));
      const LocalMediaStream stream{newUpperUuid(), {}, {trackId}};
      localTracks_.insert(trackId, track);
      localStreams_.insert(stream.id, stream);
      result(HostReply::success(QVariantMap{
          {"streamId", stream.id},
          {"audioTracks", QVariantList{}},
          {"videoTracks",
           QVariantList{displayTrackMap(*track, source->type == DesktopSource::Window)}}}));
    });
  });
}

QVariantMap FlutterWebRTCPlugin::displayTrackMap(const LocalMediaTrack& track, bool window) const {
  QVariantMap map = trackMap(track, true);
  QVariantMap settings = map.value(QStringLiteral("settings")).toMap();
  settings.insert(QStringLiteral("displaySurface"),
                  window ? QStringLiteral("window") : QStringLiteral("monitor"));
  map.insert(QStringLiteral("settings"), settings);
  return map;
}

void FlutterWebRTCPlugin::getPortalDisplayMedia(int fps, QSize bound, const Reply& result) {
  auto* cast = new PortalScreenCast(QDBusConnection::sessionBus(), this);
  const QPointer<PortalScreenCast> guard(cast);
  cast->start([this, guard, fps, bound, result](const QString& error) {
    if (!guard) return;
    PortalScreenCast* cast = guard.data();
    if (!error.isEmpty()) {
      consoleLog(QStringLiteral("screen cast: ") + error);
      cast->deleteLater();
      result(HostReply::success(QVariantMap{{"error", error}}));
      return;
    }
    // A size the portal left out: the encoder's usual one; videoscale fits the frames to it.
    const QSize size = displayCaptureSize(
        cast->stream().size.isValid() ? cast->stream().size : QSize(1280, 720), bound);
    QString trackError;
    const QString trackId = newUpperUuid();
    std::shared_ptr<LocalMediaTrack> track =
        LocalMediaTrack::display(trackId, cast->sourceElement(), size, fps, trackError);
    if (!track) {
      cast->deleteLater();
      result(HostReply::success(QVariantMap{{"error", trackError}}));
      return;
    }
    const QString kind =
        cast->stream().window ? QStringLiteral("window") : QStringLiteral("screen");
    consoleLog(QStringLiteral("start desktop capture: portal node: %1, type: %2, fps: %3")
                   .arg(cast->stream().node)
                   .arg(kind)
                   .arg(fps));
    screenCasts_.insert(trackId, cast);
    // The member ended the share from the desktop: the application takes the track down.
    connect(cast, &PortalScreenCast::closed, this, [this, trackId] {
      postEvent({{"event", "desktopCaptureEnded"}, {"trackId", trackId}});
    });
    const LocalMediaStream stream{newUpperUuid(), {}, {trackId}};
    localTracks_.insert(trackId, track);
    localStreams_.insert(stream.id, stream);
    // The portal names no source: the page says only whether a window or a screen is shared.
    result(HostReply::success(QVariantMap{
        {"streamId", stream.id},
        {"audioTracks", QVariantList{}},
        {"videoTracks", QVariantList{displayTrackMap(*track, cast->stream().window)}}}));
  });
}
