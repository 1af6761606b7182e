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
  // `chosen` after the grid's `chip` was toggled: a selected chip is in it once, an unselected
  // one not at all.
  Q_INVOKABLE static QVariantList toggledTags(const QVariantList& chosen, const QVariantMap& chip);
  // Deletes the tag at the service; its row leaves once the service has confirmed.
  Q_INVOKABLE void deleteTag(qint64 tagId);
  // The tags sheet's add button, and a row's edit icon: the add/edit sheet.
  Q_INVOKABLE void openAdd();
  Q_INVOKABLE void openEdit(qint64 tagId);

signals:
  void tagsChanged();

private:
  QList<TagViewItem> tags_;
  bool loaded_ = false;
  Subscription subscription_;
};

}  // namespace networking

namespace networking {

// The add/edit tag sheet: one name field at first, more added with the add button. Adding sends
// one request per filled field at once; the sheet closes only when every one succeeded, and the
// fields whose request failed stay for another try. Editing renames the tag from the first field.
class AddTagController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList fields READ fieldMaps NOTIFY fieldsChanged)
public:
  explicit AddTagController(QObject* parent = nullptr);

  struct Field {
    int key = 0;                  // stays with the field while others are added and removed
    std::optional<QString> text;  // none until typed into
  };
  const QList<Field>& fields() const { return fields_; }
  QVariantList fieldMaps() const;

  void initItems(const std::optional<TagViewItem>& tag);
  Q_INVOKABLE void open(const QVariant& tagId, const QString& title);
  Q_INVOKABLE void addMore();
  Q_INVOKABLE void setText(int key, const QString& text);
  Q_INVOKABLE void removeTagFromList(int key);
  // The sheet's save: true once the requests have started (the sheet closes on `succeeded`).
  Q_INVOKABLE bool saveItems(bool editMode);

signals:
  void fieldsChanged();
  void fieldAdded();
  void succeeded();

private:
  QCoro::Task<void> addTags(QList<Field> taken);

  std::optional<TagViewItem> tag_;
  QList<Field> fields_;
  int nextKey_ = 0;
};

}  // namespace networking
