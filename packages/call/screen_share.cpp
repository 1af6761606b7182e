/*
 * Runs the steps from the share button to a running screen share and holds the state of the source
 * chooser. shareScreen() stops a running share, or else asks the host for access and then lets the
 * desktop's chooser or our dialog supply the source. ScreenSourcePicker keeps its own copy of the
 * screens and windows, filled by one listing and kept current by the capturer's signals.
 * ScreenShare gives QML the host's settings and relaunch requests.
 */
#include "call/screen_share.h"

#include "call/call_live_kit_controller.h"
#include "common/detached_task.h"
#include "common/host/host_channel.h"
#include "common/logger.h"
#include "desktop/app_router.h"

#include <QJSEngine>
#include <QPointer>
#include <algorithm>

namespace calls {

namespace {
const QString kCaptureChannel = QStringLiteral("tarvo/screen_capture");
const QList<SourceType> kBothKinds{SourceType::Screen, SourceType::Window};

// Only an error reply is logged; a reply of any other kind passes without a word.
QCoro::Task<void> askHost(QString method) {
  const HostReply reply = co_await HostMessenger::instance().invokeHost(kCaptureChannel, method);
  if (reply.kind == HostReply::Kind::Error)
    consoleLog(QStringLiteral("Screen capture: ") + method + QStringLiteral(" failed ") +
               reply.describe());
}

// The picker keeps values, not pointers, so its rows do not depend on how long the capturer's
// objects live.
ScreenSourcePicker::Source copyOf(const DesktopCapturerSourceNative* source) {
  return {source->id(), source->name(), source->type(), source->thumbnail()};
}
}  // namespace

QCoro::Task<ScreenCaptureAccess> screenCaptureAccess() {
  const HostReply reply = co_await HostMessenger::instance().invokeHost(
      kCaptureChannel, QStringLiteral("requestAccess"));
  // No handler, or one that failed, never keeps the member from sharing.
  if (!reply.isValue()) co_return ScreenCaptureAccess::allowed;
  const QString answer = reply.value.toString();
  if (answer == QLatin1String("granted")) co_return ScreenCaptureAccess::allowed;
  if (answer == QLatin1String("denied")) co_return ScreenCaptureAccess::denied;
  // Any other answer, an empty one included, is neither a yes nor a refusal: shareScreen() then
  // stops without showing a dialog.
  co_return ScreenCaptureAccess::silent;
}

QCoro::Task<std::optional<QString>> pickScreenSource() {
  const QVariant chosen =
      co_await AppRouter::showDialog(QStringLiteral("qrc:/Tarvo/Call/ScreenSourceDialog.qml"));
  // The type is checked first because toString() would also convert other values: a result of 5
  // would become "5" and pass for a source id. A dialog closed without a choice gives nullopt.
  if (chosen.typeId() != QMetaType::QString || chosen.toString().isEmpty()) co_return std::nullopt;
  co_return chosen.toString();
}

// The controller is held weakly because the call can end while a dialog or the host is awaited, so
// it is tested again after those waits before it is used.
QCoro::Task<void> shareScreen(QPointer<CallLiveKitController> controller) {
  if (!controller) co_return;
  // Stopping comes before the access question, so a running share can be ended whatever the host
  // would answer.
  if (controller->screenSharing()) {
    co_await controller->toggleScreenShare();
    co_return;
  }
  const ScreenCaptureAccess access = co_await screenCaptureAccess();
  if (access == ScreenCaptureAccess::denied) {
    co_await AppRouter::showDialog(QStringLiteral("qrc:/Tarvo/Call/ScreenRecordingPopup.qml"));
    co_return;
  }
  if (access != ScreenCaptureAccess::allowed || !controller) co_return;
  // The desktop's chooser opens when the share starts: no list of ours before it.
  if (desktopPicksShareSource()) {
    co_await controller->toggleScreenShare();
    co_return;
  }
  const auto chosen = co_await pickScreenSource();
  if (!chosen || !controller) co_return;
  co_await controller->toggleScreenShare(*chosen);
}

ScreenSourcePicker::ScreenSourcePicker(QObject* parent) : QObject(parent) {}

ScreenSourcePicker::~ScreenSourcePicker() { close(); }

void ScreenSourcePicker::open() {
  if (open_) return;
  open_ = true;
  DesktopCapturerNative& capturer = DesktopCapturerNative::instance();
  const auto put = [this](DesktopCapturerSourceNative* s) { this->put(s); };
  // Connected before the listing starts, so changes are followed from the outset. The connections
  // are kept so that close() can undo exactly these.
  events_ = {connect(&capturer, &DesktopCapturerNative::addedSources, this, put),
             connect(&capturer, &DesktopCapturerNative::nameChangedSources, this, put),
             connect(&capturer, &DesktopCapturerNative::thumbnailChangedSources, this, put),
             connect(&capturer, &DesktopCapturerNative::removedSources, this,
                     [this](DesktopCapturerSourceNative* s) { remove(s->id()); })};
  detachLogged(load(), "listing the shareable sources");
  // The refresh uses no returned list: what changed arrives through the signals connected above.
  // The lambdas capture nothing, so a refresh still under way does not depend on the picker being
  // alive.
  refresh_ = Clock::current().start(std::chrono::seconds(3), true, [] {
    detachLogged(
        []() -> QCoro::Task<void> {
          co_await DesktopCapturerNative::instance().updateSources(kBothKinds);
        }(),
        "refreshing the shareable sources");
  });
}

// Clearing open_ makes a listing that is still under way drop its result. The sources and the
// selection are kept, and a second close finds nothing left to undo.
void ScreenSourcePicker::close() {
  open_ = false;
  refresh_.reset();
  for (const auto& c : std::as_const(events_)) disconnect(c);
  events_.clear();
}

QCoro::Task<void> ScreenSourcePicker::load() {
  QPointer<ScreenSourcePicker> self(this);
  const auto listed =
      co_await DesktopCapturerNative::instance().getSources(kBothKinds, ThumbnailSize{320, 180});
  if (!self || !open_) co_return;
  if (listed) {
    // The full listing replaces whatever the signals added while it was awaited.
    sources_.clear();
    for (const DesktopCapturerSourceNative* s : listed->sources) sources_.append(copyOf(s));
    // The first screen is preselected only if nothing was chosen during the wait, so the member's
    // own choice is not overwritten.
    if (!selected_)
      for (const auto& s : std::as_const(sources_))
        if (s.type == SourceType::Screen) {
          selected_ = s.id;
          break;
        }
  } else {
    consoleLog(QStringLiteral("Call: listing the shareable sources failed ") + listed.error());
  }
  // Cleared after a failure too, otherwise the chooser would appear to load for good.
  loading_ = false;
  emit changed();
}

// Serves new, renamed and repainted sources alike by matching the id: a known one is replaced in
// place and keeps its position, an unknown one is appended. A source announced twice therefore
// gives one row.
void ScreenSourcePicker::put(const DesktopCapturerSourceNative* source) {
  const Source copy = copyOf(source);
  for (auto& s : sources_)
    if (s.id == copy.id) {
      s = copy;
      emit changed();
      return;
    }
  sources_.append(copy);
  emit changed();
}

void ScreenSourcePicker::remove(const QString& id) {
  sources_.removeIf([&](const Source& s) { return s.id == id; });
  // A closed window cannot stay chosen, and canShare() turns false with it.
  if (selected_ == id) selected_.reset();
  emit changed();
}

void ScreenSourcePicker::select(const QString& id) {
  selected_ = id;
  emit changed();
}

void ScreenSourcePicker::setWindows(bool windows) {
  if (windows_ == windows) return;
  windows_ = windows;
  emit changed();
}

// The chosen id must still be in the list, because select() takes any id and a new listing may
// lack it. All sources count, so a chosen screen remains shareable while the windows are
// displayed.
bool ScreenSourcePicker::canShare() const {
  if (!selected_) return false;
  return std::any_of(sources_.cbegin(), sources_.cend(),
                     [&](const Source& s) { return s.id == *selected_; });
}

QList<ScreenSourcePicker::Source> ScreenSourcePicker::visible() const {
  const SourceType wanted = windows_ ? SourceType::Window : SourceType::Screen;
  QList<Source> out;
  // Windows with a blank name are left out, "  " counting as blank, since the member could not
  // tell them apart. Screens are kept even without a name.
  for (const auto& s : sources_)
    if (s.type == wanted && (wanted == SourceType::Screen || !s.name.trimmed().isEmpty()))
      out.append(s);
  return out;
}

QVariantList ScreenSourcePicker::rows() const {
  QVariantList rows;
  for (const auto& s : visible()) {
    // The bridge's thumbnails are TIFF pictures.
    const QString picture = s.thumbnail && !s.thumbnail->isEmpty()
                                ? QStringLiteral("data:image/tiff;base64,") +
                                      QString::fromLatin1(s.thumbnail->toBase64())
                                : QString();
    rows.append(QVariantMap{{"id", s.id}, {"name", s.name}, {"thumbnail", picture}});
  }
  return rows;
}

// Every call returns the same object. C++ ownership keeps a QML engine from deleting it, which
// would leave the static pointer dangling.
ScreenShare* ScreenShare::create(QQmlEngine*, QJSEngine*) {
  static auto* share = new ScreenShare;
  QJSEngine::setObjectOwnership(share, QJSEngine::CppOwnership);
  return share;
}

void ScreenShare::openSettings() const {
  detachLogged(askHost(QStringLiteral("openSettings")), "opening the recording settings");
}

void ScreenShare::relaunch() const {
  detachLogged(askHost(QStringLiteral("relaunch")), "restarting for screen recording");
}

}  // namespace calls

#include "moc_screen_share.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
