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
  const bool counted = replaceByKey(
      rows_, rows, [&key](const QVariant& row) { return row.toMap().value(key).toString(); },
      [](const QVariant& shown, const QVariant& wanted) { return shown == wanted; },
      [this](const QModelIndex& at) { emit dataChanged(at, at, {kRowRole}); });
  if (counted) emit countChanged();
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
