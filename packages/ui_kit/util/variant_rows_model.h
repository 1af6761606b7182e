#pragma once
// A list of rows (one QVariantMap each) for a QML Repeater or ListView, replaced as a whole by its
// owner but told to the view as a small change: rows changed in place are updated, rows added at
// the end are inserted, and only a shorter list resets. A view over it keeps the items it has when
// the next page arrives instead of building every row again. Delegates read the row as `row`
// (`required property var row`).
#include <QAbstractListModel>
#include <QVariantList>

class VariantRowsModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const QVariantList& rows() const { return rows_; }
  void setRows(QVariantList rows);

signals:
  void countChanged();

private:
  QVariantList rows_;
};
