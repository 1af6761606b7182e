/*
 * Keeps a list of shareable screens and windows in step with the host and starts display captures.
 * The list is filled in two ways: getSources clears it and asks the host anew, while onEvent
 * applies single changes as they arrive and emits signals for them. Both build their entries
 * through fromMap, which refuses malformed maps, and look them up by id, so an id appears once.
 * The capturer is the parent of its sources and deletes them with deleteLater when they leave the
 * list. getDisplayMedia uses none of this state.
 */
#include "media_bridge/desktop_capturer_native.h"

#include "common/logger.h"
#include "common/window_system.h"

#include <QPointer>

namespace {

QVariantList typeTexts(const QList<SourceType>& types) {
  QVariantList out;
  for (SourceType t : types)
    out.append(t == SourceType::Window ? QStringLiteral("window") : QStringLiteral("screen"));
  return out;
}

// Accepts the four common integer types; a double or a numeric text is refused, even if it could
// be converted.
bool isInteger(const QVariant& v) {
  return v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
         v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULongLong;
}

}  // namespace

DesktopCapturerSourceNative* DesktopCapturerSourceNative::fromMap(const QVariantMap& map,
                                                                  QObject* parent) {
  const QVariant id = map.value(QStringLiteral("id"));
  const QVariant name = map.value(QStringLiteral("name"));
  const QVariant size = map.value(QStringLiteral("thumbnailSize"));
  // A missing key yields an invalid QVariant, whose type matches none of these, so absent and
  // mistyped fields are refused alike. The checks come before the object is created, so a refusal
  // leaves nothing to delete.
  if (id.typeId() != QMetaType::QString || name.typeId() != QMetaType::QString ||
      size.typeId() != QMetaType::QVariantMap || !isInteger(size.toMap().value("width")) ||
      !isInteger(size.toMap().value("height")))
    return nullptr;
  auto* source = new DesktopCapturerSourceNative(parent);
  source->id_ = id.toString();
  source->name_ = name.toString();
  source->type_ = map.value(QStringLiteral("type")).toString() == QLatin1String("window")
                      ? SourceType::Window
                      : SourceType::Screen;
  const QVariant thumbnail = map.value(QStringLiteral("thumbnail"));
  // The thumbnail is optional: a value of another type is ignored and does not cost the source its
  // place.
  if (thumbnail.typeId() == QMetaType::QByteArray) source->thumbnail_ = thumbnail.toByteArray();
  return source;
}

// The object is created on first use and never deleted, so references to it stay valid until the
// process ends.
DesktopCapturerNative& DesktopCapturerNative::instance() {
  static auto* capturer = new DesktopCapturerNative;
  return *capturer;
}

DesktopCapturerNative::DesktopCapturerNative() {
  connect(&FlutterWebRTCEventChannel::instance(), &FlutterWebRTCEventChannel::received, this,
          &DesktopCapturerNative::onEvent);
}

DesktopCapturerSourceNative* DesktopCapturerNative::find(const QString& id) const {
  for (DesktopCapturerSourceNative* s : sources_)
    if (s->id() == id) return s;
  return nullptr;
}

// A source with a known id takes the old one's position, so the order of the list holds. The old
// object is deleted later, from the event loop, so code still running with it can finish.
void DesktopCapturerNative::store(DesktopCapturerSourceNative* source) {
  for (qsizetype i = 0; i < sources_.size(); ++i)
    if (sources_[i]->id() == source->id()) {
      sources_[i]->deleteLater();
      sources_[i] = source;
      return;
    }
  sources_.append(source);
}

void DesktopCapturerNative::onEvent(const QString& name, const QVariantMap& event) {
  // Handled before `id` is read, because this event names a track and not a source.
  if (name == QLatin1String("desktopCaptureEnded")) {
    const QVariant trackId = event.value(QStringLiteral("trackId"));
    if (trackId.typeId() == QMetaType::QString) emit captureEnded(trackId.toString());
    return;
  }
  const QString id = event.value(QStringLiteral("id")).toString();
  if (name == QLatin1String("desktopSourceAdded")) {
    // A repeated announcement keeps the existing object, and with it the connections made to its
    // signals; `store`, by contrast, replaces it.
    if (find(id)) return;
    if (DesktopCapturerSourceNative* source = DesktopCapturerSourceNative::fromMap(event, this)) {
      sources_.append(source);
      emit addedSources(source);
    }
  } else if (name == QLatin1String("desktopSourceRemoved")) {
    DesktopCapturerSourceNative* source = find(id);
    if (!source) return;
    // Taken out before the signal, so a directly connected slot that reads sources() no longer
    // finds it. The object itself is still alive for that slot, since deleteLater comes last.
    sources_.removeOne(source);
    emit removedSources(source);
    source->deleteLater();
  } else if (name == QLatin1String("desktopSourceThumbnailChanged")) {
    DesktopCapturerSourceNative* source = find(id);
    if (!source) return;
    const QVariant thumbnail = event.value(QStringLiteral("thumbnail"));
    // An event without a thumbnail clears the stored one, bytes replace it, and any other type is
    // logged and leaves the old one in place.
    if (thumbnail.isValid() && thumbnail.typeId() != QMetaType::QByteArray) {
      consoleLog(QStringLiteral("desktopSourceThumbnailChanged: the thumbnail is not bytes"));
      return;
    }
    source->setThumbnail(thumbnail.isValid() ? std::optional(thumbnail.toByteArray())
                                             : std::nullopt);
    emit thumbnailChangedSources(source);
    // The source's own signal carries the bytes, so it stays silent when the thumbnail was
    // cleared; the capturer's signal above is emitted in both cases.
    if (source->thumbnail()) emit source->thumbnailChanges(*source->thumbnail());
  } else if (name == QLatin1String("desktopSourceNameChanged")) {
    DesktopCapturerSourceNative* source = find(id);
    if (!source) return;
    source->setName(event.value(QStringLiteral("name")).toString());
    emit nameChangedSources(source);
    emit source->nameChanges(source->name());
  }
}

QCoro::Task<BridgeResult<DesktopSources>> DesktopCapturerNative::getSources(
    QList<SourceType> types, ThumbnailSize thumbnailSize) {
  // The list is emptied before the host is asked, so a failed call does not bring the earlier
  // sources back. Pointers from an earlier result must not be used after this.
  for (DesktopCapturerSourceNative* s : std::as_const(sources_)) s->deleteLater();
  sources_.clear();
  const QVariantMap args{{"types", typeTexts(types)}, {"thumbnailSize", thumbnailSize.toMap()}};
  // The coroutine is suspended while the host answers. The QPointer becomes null if the capturer
  // is destroyed meanwhile, and it is checked before any member is touched again.
  QPointer<DesktopCapturerNative> self(this);
  const HostReply reply = co_await WebRTC::invokeMethod(QStringLiteral("getDesktopSources"), args);
  if (!self) co_return std::unexpected(QStringLiteral("the desktop capturer is gone"));
  if (!reply.isValue()) co_return std::unexpected(replyMessage(reply));
  if (!reply.value.isValid())
    co_return std::unexpected(QStringLiteral("getDesktopSources return null, something wrong"));
  // Events may have added sources during the wait, so entries go through `store`, which replaces
  // an equal id instead of listing it twice. Malformed entries are skipped, and no addedSources
  // signal is emitted here.
  for (const QVariant& item : reply.value.toMap().value(QStringLiteral("sources")).toList())
    if (DesktopCapturerSourceNative* source =
            DesktopCapturerSourceNative::fromMap(item.toMap(), this))
      store(source);
  // The list holds plain pointers; the objects still belong to the capturer.
  co_return DesktopSources{sources_};
}

// Leaves the list of sources as it is and reports only the host's answer.
QCoro::Task<BridgeResult<bool>> DesktopCapturerNative::updateSources(QList<SourceType> types) {
  const QVariantMap args{{"types", typeTexts(types)}};
  const HostReply reply =
      co_await WebRTC::invokeMethod(QStringLiteral("updateDesktopSources"), args);
  if (!reply.isValue()) co_return std::unexpected(replyMessage(reply));
  if (!reply.value.isValid())
    co_return std::unexpected(QStringLiteral("updateSources return null, something wrong"));
  // A reply without "result" reads as false, not as an error.
  co_return reply.value.toMap().value(QStringLiteral("result")).toBool();
}

bool desktopPicksShareSource() { return isWaylandPlatform(); }

// A video map without "cursor" gains "always", while one that names a cursor keeps it. A plain
// true becomes a map holding only the cursor; false or a missing video passes through unchanged.
QVariantMap displayConstraintsWithCursor(const QVariantMap& constraints) {
  QVariantMap out = constraints;
  const QVariant video = constraints.value(QStringLiteral("video"));
  if (video.typeId() == QMetaType::QVariantMap) {
    QVariantMap map = video.toMap();
    if (!map.contains(QStringLiteral("cursor"))) map.insert(QStringLiteral("cursor"), "always");
    out.insert(QStringLiteral("video"), map);
  } else if (video.typeId() == QMetaType::Bool && video.toBool()) {
    out.insert(QStringLiteral("video"), QVariantMap{{"cursor", "always"}});
  }
  return out;
}

// Failure can show in three ways, checked in turn: the call itself fails, the host answers null,
// or the answer has no text "streamId". The stream is built only after all three.
QCoro::Task<BridgeResult<MediaStreamNative>> getDisplayMedia(QVariantMap constraints) {
  const QVariantMap args{{"constraints", displayConstraintsWithCursor(constraints)}};
  const HostReply reply = co_await WebRTC::invokeMethod(QStringLiteral("getDisplayMedia"), args);
  if (!reply.isValue())
    co_return std::unexpected(QStringLiteral("Unable to getDisplayMedia: ") + replyMessage(reply));
  if (!reply.value.isValid())
    co_return std::unexpected(QStringLiteral("getDisplayMedia return null, something wrong"));
  const QVariantMap map = reply.value.toMap();
  // The host tells a missing source in the reply itself, without a stream.
  if (map.value(QStringLiteral("streamId")).typeId() != QMetaType::QString)
    co_return std::unexpected(map.value(QStringLiteral("error")).toString());
  co_return streamFromMap(map, QStringLiteral("local"));
}

#include "moc_desktop_capturer_native.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
