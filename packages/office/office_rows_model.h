#pragma once
// A list of card rows (plain maps with an "id") that the office page's repeaters show, updated in
// place: a new list keeps the rows whose id stays, changes only the rows whose content changed,
// and inserts, moves or removes the others. A card thus outlives a reload that leaves its room
// or office there, and its decorations keep their phase instead of starting over.
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include "ui_kit/util/keyed_list_model.h"

class OfficeRowsModel : public KeyedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the office controller")
  Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
  using KeyedListModel::KeyedListModel;
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return int(rows_.size()); }
  const QVariantList& rows() const { return rows_; }
  void setRows(const QVariantList& rows);

signals:
  void countChanged();

private:
  QVariantList rows_;
};
