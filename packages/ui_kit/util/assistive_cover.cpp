#include "ui_kit/util/assistive_cover.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

// The `Accessible` attached object of an item, without making one where QML set none.
QObject* accessibleOf(const QObject* item) {
  for (QObject* child : item->children())
    if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
  return nullptr;
}

// What holds one element out of the tree; once its `when` drops, the owner's binding or value is
// back.
QQmlComponent* holdComponent(QQmlEngine* engine) {
  static const char* const kName = "_tarvoAssistiveHold";
  if (auto* made = engine->property(kName).value<QQmlComponent*>()) return made;
  auto* component = new QQmlComponent(engine, engine);
  component->setData(R"(import QtQml
Binding { property: "ignored"; value: true; restoreMode: Binding.RestoreBindingOrValue })",
                     QUrl());
  engine->setProperty(kName, QVariant::fromValue(component));
  return component;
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
    collect(below);
  }
}

void AssistiveCover::collect(QQuickItem* item) {
  if (items_.contains(item)) return;
  QQmlEngine* engine = qmlEngine(overlay_);
  if (!engine) return;
  items_.insert(item);
  watches_ << connect(item, &QObject::destroyed, this, [this, item] { items_.remove(item); });
  // A child made under the layer while it is up (a row that arrives, a line that appears) is
  // covered too, once it is whole: QML gives an item its parent before its `Accessible`.
  watches_ << connect(
      item, &QQuickItem::childrenChanged, this,
      [this, item = QPointer(item)] {
        if (!item || !active_) return;
        for (QQuickItem* child : item->childItems()) collect(child);
      },
      Qt::QueuedConnection);
  if (QObject* accessible = accessibleOf(item)) {
    QQmlComponent* component = holdComponent(engine);
    QObject* hold = component->createWithInitialProperties(
        {{QStringLiteral("target"), QVariant::fromValue(accessible)}}, qmlContext(overlay_));
    if (hold) {
      // Held by the element: it goes with it.
      hold->setParent(accessible);
      holds_ << hold;
    }
  }
  for (QQuickItem* child : item->childItems()) collect(child);
}

void AssistiveCover::uncover() {
  for (const QMetaObject::Connection& watch : std::exchange(watches_, {})) disconnect(watch);
  items_.clear();
  for (const QPointer<QObject>& hold : std::exchange(holds_, {})) {
    if (!hold) continue;
    hold->setProperty("when", false);
    delete hold.data();
  }
}

#include "moc_assistive_cover.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
