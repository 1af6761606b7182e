#pragma once
// Where a page's scroll views keep their offsets while they are not built: one bucket per route
// (the page pushed on a navigator's stack, or the top item of a tree shown outside one), so an
// offset outlives the view that wrote it, and the page around it being rebuilt, but not the route.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantMap>

class QQuickItem;

// The values kept for one route, by storage key.
class PageStorageBucket : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
public:
  using QObject::QObject;
  Q_INVOKABLE QVariant read(const QString& key) const { return values_.value(key); }
  Q_INVOKABLE void write(const QString& key, const QVariant& value) { values_.insert(key, value); }

private:
  QVariantMap values_;
};

// The bucket of the route that shows `item`, made on first use and ended with that route.
PageStorageBucket* pageStorageBucketFor(QQuickItem* item);

// `PageStorage.bucketFor(item)` for QML.
class PageStorageQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PageStorage)
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE static PageStorageBucket* bucketFor(QQuickItem* item) {
    return pageStorageBucketFor(item);
  }
};
