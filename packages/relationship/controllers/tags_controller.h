#pragma once
// The member's tags as the store holds them, refreshed from the service on demand. A tag picker
// or list makes one of its own when it opens.
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

namespace networking {

struct TagViewItem {
  qint64 id = 0;
  QString title;
};

// The tag grid's chips: every tag, chosen when one of `chosenIds` has its id, the longest title
// first (ties keep the store's order).
QVariantList tagGridChips(const QList<TagViewItem>& tags, const QList<qint64>& chosenIds);

class TagsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList tags READ tagMaps NOTIFY tagsChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY tagsChanged)
public:
  explicit TagsController(QObject* parent = nullptr);

  const QList<TagViewItem>& tags() const { return tags_; }
  QVariantList tagMaps() const;
  bool loaded() const { return loaded_; }

  // Follows the stored tags; with `reset` the service's tags are fetched into the store first.
  Q_INVOKABLE void initTags(bool reset = false);
  // The grid's chips for the chips chosen so far ([{ id, … }]).
  Q_INVOKABLE QVariantList gridChips(const QVariantList& chosen) const;

signals:
  void tagsChanged();

private:
  QList<TagViewItem> tags_;
  bool loaded_ = false;
  Subscription subscription_;
};

}  // namespace networking
