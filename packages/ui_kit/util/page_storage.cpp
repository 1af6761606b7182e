#include "ui_kit/util/page_storage.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
bool isStack(const QQuickItem* item) {
  return item != nullptr && item->inherits("QQuickStackView");
}

// The page a navigator's stack holds (its direct child, or the child of its content item), else
// the topmost item under the window's own content item.
QQuickItem* routeOf(QQuickItem* item) {
  QQuickItem* windowRoot = item->window() != nullptr ? item->window()->contentItem() : nullptr;
  for (QQuickItem* p = item; p != nullptr; p = p->parentItem()) {
    QQuickItem* up = p->parentItem();
    if (up == nullptr || up == windowRoot) return p;
    if (isStack(up) || isStack(up->parentItem())) return p;
  }
  return item;
}
}  // namespace

PageStorageBucket* pageStorageBucketFor(QQuickItem* item) {
  if (item == nullptr) return nullptr;
  QQuickItem* route = routeOf(item);
  auto* bucket = route->findChild<PageStorageBucket*>(QString(), Qt::FindDirectChildrenOnly);
  if (bucket == nullptr) bucket = new PageStorageBucket(route);
  // Owned by its route: the script engine never collects it.
  QQmlEngine::setObjectOwnership(bucket, QQmlEngine::CppOwnership);
  return bucket;
}

#include "moc_page_storage.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
