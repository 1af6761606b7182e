#pragma once
// A list of rows (one QVariantMap each) for a QML Repeater or ListView, replaced as a whole by its
// owner but told to the view as a small change: rows changed in place are updated, rows added at
// the end are inserted, and only a shorter list resets. A view over it keeps the items it has when
// the next page arrives instead of building every row again. Delegates read the row as `row`
// (`required property var row`).
//
// A list whose rows come and go anywhere (the member's devices, organisations) is set by key
// instead: a row is the same row while its key is the same, so the view is told of each row that
// left, came or moved, and can animate them.
//
// This is the one way a scrolled list, grid or repeater keeps its place, its row items and their
// state (an open menu, a drag) while its rows change: a controller keeps one and sets it, or a
// view whose rows come as a whole list wraps them in one, `model: VariantRowsModel { key: "id";
// rows: controller.rows }`, set by key when `key` is given.
#include "ui_kit/util/keyed_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

class VariantRowsModel : public KeyedListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
  Q_PROPERTY(QVariantList rows READ rows WRITE show NOTIFY rowsChanged)
  Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)

public:
  using KeyedListModel::KeyedListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QVariantList& rows() const { return rows_; }
  void setRows(QVariantList rows);
  // Replaces the rows, telling the view as removals, moves, insertions and changes of the rows
  // that hold the same value under `key`. A key that repeats is one row per occurrence, in order.
  void setRowsByKey(const QVariantList& rows, const QString& key);
  // The rows set from a view: by `key` when it is given, else as `setRows`.
  void show(const QVariantList& rows);
  const QString& key() const { return key_; }
  void setKey(const QString& key);

signals:
  void countChanged();
  void rowsChanged();
  void keyChanged();

private:
  QVariantList rows_;
  QString key_;
};
