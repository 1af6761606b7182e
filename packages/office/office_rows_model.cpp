#include "office_rows_model.h"

namespace {
QString idOf(const QVariant& row) { return row.toMap().value(QStringLiteral("id")).toString(); }
}  // namespace

int OfficeRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QVariant OfficeRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size() || role != Qt::UserRole) return {};
  return rows_.at(index.row());
}

QHash<int, QByteArray> OfficeRowsModel::roleNames() const {
  // The cards read their row as `modelData`, as they would from a plain list.
  return {{Qt::UserRole, "modelData"}};
}

void OfficeRowsModel::setRows(const QVariantList& rows) {
  const bool resized = replaceByKey(
      rows_, rows, idOf, [](const QVariant& a, const QVariant& b) { return a == b; },
      [this](const QModelIndex& at) { emit dataChanged(at, at, {Qt::UserRole}); });
  if (resized) emit countChanged();
}

#include "moc_office_rows_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
