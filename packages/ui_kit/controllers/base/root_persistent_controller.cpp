/*
 * Keeps the list of busy identifiers, changing it only through calls queued on this object's event
 * loop, and gives C++ and QML the same registered instance.
 */
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include <QJSEngine>
#include <QPointer>

void RootPersistentController::addPendingIds(const QStringList& ids) {
  if (ids.isEmpty()) return;
  QMetaObject::invokeMethod(
      this,
      [this, ids] {
        // Duplicates are kept: adding "a" twice stores two entries.
        pendingIds_ += ids;
        emit pendingIdsChanged();
      },
      Qt::QueuedConnection);
}

void RootPersistentController::removePendingIds(const QStringList& ids) {
  if (ids.isEmpty()) return;
  QMetaObject::invokeMethod(
      this,
      [this, ids] {
        // Entries are not counted: one removal of "a" drops both of its entries, so `hasPendingId`
        // turns false even if two callers had added it.
        for (const QString& id : ids) pendingIds_.removeAll(id);
        // Emitted even when none of the identifiers was in the list.
        emit pendingIdsChanged();
      },
      Qt::QueuedConnection);
}

RootPersistentController& rootPersistentController() {
  auto& registry = ControllerRegistry::instance();
  if (auto existing = registry.find<RootPersistentController>()) return *existing;
  return *registry.put(std::make_shared<RootPersistentController>(), {}, true);
}

RootPersistentController* RootPersistentController::create(QQmlEngine*, QJSEngine*) {
  RootPersistentController* shared = &rootPersistentController();
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_root_persistent_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
