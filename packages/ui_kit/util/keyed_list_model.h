#pragma once
// A list model whose rows are replaced as a whole by their owner but told to the views by key: a
// row is the same row while its key is the same, so each view hears of the rows that left, came,
// moved or changed, and keeps the items (and their place, their state) of the rows that stayed.
// The one way both the kit's `VariantRowsModel` and a package's own typed rows model set rows.
#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <utility>

class KeyedListModel : public QAbstractListModel {
  Q_OBJECT

public:
  using QAbstractListModel::QAbstractListModel;

protected:
  // Replaces `shown` (the model's own rows) by `wanted`. `keyOf(row)` is a row's key; a key that
  // repeats is one row per occurrence, in order. `same(a, b)`: the row drawn needs no update.
  // `changed(index)` tells the views of a row updated in place. Returns whether the count changed.
  template <typename Row, typename KeyOf, typename Same, typename Changed>
  bool replaceByKey(QList<Row>& shown, const QList<Row>& wanted, KeyOf keyOf, Same same,
                    Changed changed) {
    const qsizetype countBefore = shown.size();
    // How many times each key stays: the first occurrences of a key are kept, the rest leave.
    QHash<QString, int> staying;
    for (const Row& row : wanted) ++staying[keyOf(row)];
    for (qsizetype i = 0; i < shown.size();) {
      int& left = staying[keyOf(shown.at(i))];
      if (left > 0) {
        --left;
        ++i;
        continue;
      }
      beginRemoveRows({}, int(i), int(i));
      shown.removeAt(i);
      endRemoveRows();
    }
    // Every row still shown has a place in the new list: walk it, moving each kept row up to its
    // place, adding each new one and updating each that changed.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
      const QString key = keyOf(wanted.at(i));
      qsizetype at = i;
      while (at < shown.size() && keyOf(shown.at(at)) != key) ++at;
      if (at == shown.size()) {
        beginInsertRows({}, int(i), int(i));
        shown.insert(i, wanted.at(i));
        endInsertRows();
        continue;
      }
      if (at != i) {
        beginMoveRows({}, int(at), int(at), {}, int(i));
        shown.move(at, i);
        endMoveRows();
      }
      if (!same(shown.at(i), wanted.at(i))) {
        shown[i] = wanted.at(i);
        changed(index(int(i)));
      }
    }
    return shown.size() != countBefore;
  }
};
