#include "ui_kit/util/variant_rows_model.h"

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

#include "moc_variant_rows_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
