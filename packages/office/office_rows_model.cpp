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
  const int before = count();
  QSet<QString> kept;
  for (const QVariant& row : rows) kept.insert(idOf(row));
  for (int i = int(rows_.size()) - 1; i >= 0; --i)
    if (!kept.contains(idOf(rows_.at(i)))) {
      beginRemoveRows({}, i, i);
      rows_.removeAt(i);
      endRemoveRows();
    }
  for (int i = 0; i < rows.size(); ++i) {
    const QString id = idOf(rows.at(i));
    int at = i;
    while (at < rows_.size() && idOf(rows_.at(at)) != id) ++at;
    if (at == rows_.size()) {
      beginInsertRows({}, i, i);
      rows_.insert(i, rows.at(i));
      endInsertRows();
      continue;
    }
    if (at != i) {
      beginMoveRows({}, at, at, {}, i);
      rows_.move(at, i);
      endMoveRows();
    }
    if (rows_.at(i) != rows.at(i)) {
      rows_[i] = rows.at(i);
      emit dataChanged(index(i), index(i), {Qt::UserRole});
    }
  }
  if (count() != before) emit countChanged();
}

#include "moc_office_rows_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
