#include "conversation/widgets/window_drop_target.h"

#include "common/host/host_channel.h"

#include <QQuickWindow>

namespace {
const QString kChannel = QStringLiteral("tarvo/window_drop");

QHash<qint64, QPointer<WindowDropTarget>>& registry() {
  static QHash<qint64, QPointer<WindowDropTarget>> targets;
  return targets;
}

// The host names each secondary window by its "viewId" property once it gives it a drop target.
std::optional<qint64> viewIdOfWindow(const QQuickWindow* window) {
  if (!window) return std::nullopt;
  const QVariant id = window->property("viewId");
  bool ok = false;
  const qint64 value = id.toLongLong(&ok);
  if (!id.isValid() || !ok) return std::nullopt;
  return value;
}
}  // namespace

WindowDropTarget::WindowDropTarget(QQuickItem* parent) : QQuickItem(parent) {
  // Made inside a window already: the scene change came before this class could hear it.
  if (window()) attachTo(window());
}

WindowDropTarget::~WindowDropTarget() { unregister(); }

WindowDropTarget* WindowDropTarget::registeredFor(qint64 viewId) {
  return registry().value(viewId).data();
}

void WindowDropTarget::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange) attachTo(value.window);
}

void WindowDropTarget::attachTo(QQuickWindow* window) {
  QObject::disconnect(windowActive_);
  if (window) {
    // The host names a window when it first becomes active, which may come after this item.
    windowActive_ = connect(window, &QWindow::activeChanged, this, &WindowDropTarget::place);
    place();
  } else {
    unregister();
    viewId_.reset();
  }
}

void WindowDropTarget::place() {
  const std::optional<qint64> id = viewIdOfWindow(window());
  if (!id || id == viewId_) return;
  unregister();
  viewId_ = id;
  registry().insert(*id, this);
  installChannelHandler();
}

void WindowDropTarget::unregister() {
  if (viewId_ && registry().value(*viewId_) == this) registry().remove(*viewId_);
}

void WindowDropTarget::setDragging(bool dragging) {
  dragging_ = dragging;
  emit dragStateChanged(dragging);
}

void WindowDropTarget::installChannelHandler() {
  HostMessenger::instance().setHandler(HostMessenger::Side::Library, kChannel,
                                       [](const QString& method, const QVariant& arguments,
                                          const std::function<void(HostReply)>& reply) {
                                         if (method == QLatin1String("drag")) handleDrag(arguments);
                                         reply(HostReply::success());
                                       });
}

void WindowDropTarget::handleDrag(const QVariant& arguments) {
  const QVariantMap map = hostArgumentsMap(arguments);
  const QVariant rawId = map.value(QStringLiteral("viewId"));
  // Only a number names a view; a text or a flag that happens to convert does not.
  switch (rawId.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
      break;
    default:
      return;
  }
  const double number = rawId.toDouble();
  WindowDropTarget* target = registeredFor(qint64(number));
  // A view that closed, or is no longer shown, takes nothing.
  if (!target || !target->window() || !target->isVisible()) return;
  const QString phase = map.value(QStringLiteral("phase")).toString();
  if (phase == QLatin1String("entered")) {
    target->setDragging(true);
  } else if (phase == QLatin1String("exited")) {
    target->setDragging(false);
  } else if (phase == QLatin1String("dropped")) {
    QPointer<WindowDropTarget> guard(target);
    target->setDragging(false);
    if (!guard) return;
    QStringList paths;
    for (const QVariant& entry : map.value(QStringLiteral("paths")).toList())
      if (entry.typeId() == QMetaType::QString) paths << entry.toString();
    if (!paths.isEmpty()) emit target->filesDropped(paths);
  }
}

#include "moc_window_drop_target.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
