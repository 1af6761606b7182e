#include "ui_kit/util/assistive_cover.h"

namespace {

// The `Accessible` attached object of an item, without making one where QML set none.
QObject* accessibleOf(const QObject* item) {
  for (QObject* child : item->children())
    if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
  return nullptr;
}

void collect(QQuickItem* item, QList<QPointer<QObject>>& out) {
  if (QObject* a = accessibleOf(item); a && !a->property("ignored").toBool()) {
    a->setProperty("ignored", true);
    out << a;
  }
  for (QQuickItem* child : item->childItems()) collect(child, out);
}

}  // namespace

AssistiveCover::~AssistiveCover() { uncover(); }

void AssistiveCover::setOverlay(QQuickItem* overlay) {
  if (overlay_ == overlay) return;
  uncover();
  overlay_ = overlay;
  if (active_) cover();
  emit changed();
}

void AssistiveCover::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (active)
    cover();
  else
    uncover();
  emit changed();
}

void AssistiveCover::cover() {
  if (!overlay_ || !overlay_->parentItem()) return;
  for (QQuickItem* below : overlay_->parentItem()->childItems()) {
    if (below == overlay_) break;
    collect(below, hidden_);
  }
}

void AssistiveCover::uncover() {
  const auto hidden = std::exchange(hidden_, {});
  for (const QPointer<QObject>& a : hidden)
    if (a) a->setProperty("ignored", false);
}

#include "moc_assistive_cover.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
