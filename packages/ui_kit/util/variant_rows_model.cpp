#include "ui_kit/util/variant_rows_model.h"

#include <QScopeGuard>

namespace {
constexpr int kRowRole = Qt::UserRole + 1;
}

int VariantRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant VariantRowsModel::data(const QModelIndex& index, int role) const {
  if (role != kRowRole || !index.isValid() || index.row() >= rows_.size()) return {};
  return rows_.at(index.row());
}

QHash<int, QByteArray> VariantRowsModel::roleNames() const { return {{kRowRole, "row"}}; }

void VariantRowsModel::setRows(QVariantList rows) {
  const auto told = qScopeGuard([this] { emit rowsChanged(); });
  const qsizetype kept = rows_.size();
  if (rows.size() < kept) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    emit countChanged();
    return;
  }
  // The rows already shown are updated where they differ (a page that arrives also turns the old
  // last row into an inner one); the new ones are added after them.
  qsizetype first = 0;
  while (first < kept && rows_.at(first) == rows.at(first)) ++first;
  qsizetype last = kept - 1;
  while (last > first && rows_.at(last) == rows.at(last)) --last;
  for (qsizetype i = first; i <= last; ++i) rows_[i] = rows.at(i);
  if (first < kept) emit dataChanged(index(int(first)), index(int(last)), {kRowRole});
  if (rows.size() == kept) return;
  beginInsertRows({}, int(kept), int(rows.size()) - 1);
  rows_ = std::move(rows);
  endInsertRows();
  emit countChanged();
}

void VariantRowsModel::setRowsByKey(const QVariantList& rows, const QString& key) {
  const auto told = qScopeGuard([this] { emit rowsChanged(); });
  const auto keyOf = [&key](const QVariant& row) { return row.toMap().value(key); };
  const qsizetype countBefore = rows_.size();
  // How many times each key stays: the first occurrences of a key are kept, the rest leave.
  QHash<QString, int> staying;
  for (const QVariant& row : rows) ++staying[keyOf(row).toString()];
  for (qsizetype i = 0; i < rows_.size();) {
    int& left = staying[keyOf(rows_.at(i)).toString()];
    if (left > 0) {
      --left;
      ++i;
      continue;
    }
    beginRemoveRows({}, int(i), int(i));
    rows_.removeAt(i);
    endRemoveRows();
  }
  // Every row still shown has a place in the new list: walk it, moving each kept row up to its
  // place, adding each new one and updating each that changed.
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QVariant wanted = keyOf(rows.at(i));
    qsizetype at = i;
    while (at < rows_.size() && keyOf(rows_.at(at)) != wanted) ++at;
    if (at == rows_.size()) {
      beginInsertRows({}, int(i), int(i));
      rows_.insert(i, rows.at(i));
      endInsertRows();
      continue;
    }
    if (at != i) {
      beginMoveRows({}, int(at), int(at), {}, int(i));
      rows_.move(at, i);
      endMoveRows();
    }
    if (rows_.at(i) != rows.at(i)) {
      rows_[i] = rows.at(i);
      emit dataChanged(index(int(i)), index(int(i)), {kRowRole});
    }
  }
  if (rows_.size() != countBefore) emit countChanged();
}

void VariantRowsModel::show(const QVariantList& rows) {
  if (key_.isEmpty())
    setRows(rows);
  else
    setRowsByKey(rows, key_);
}

void VariantRowsModel::setKey(const QString& key) {
  if (key == key_) return;
  key_ = key;
  emit keyChanged();
  // Rows given before their key are told again by it: the same rows, so nothing changes.
  if (!key_.isEmpty()) setRowsByKey(QVariantList(rows_), key_);
}

#include "moc_variant_rows_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
