/*
 * Keeps the rows in one list and wraps each change in the signals Qt's model views expect.
 * Structural changes also emit countChanged, and changes of rows end with changed, so a listener
 * to that signal needs no other. Code that edits through mutableItems must call reemit itself.
 */
#include "conversation/list/conversation_list_model.h"

ConversationListModel::ConversationListModel(std::function<std::optional<QString>()> myId,
                                             QObject* parent)
    : KeyedListModel(parent), myId_(std::move(myId)) {}

// The list is flat, so a valid parent, which would be a row, has no children.
int ConversationListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(items_.size());
}

QVariant ConversationListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= items_.size()) return {};
  const ConversationViewItem& item = items_.at(index.row());
  if (role == IdRole) return item.id;
  // The member's id is asked for at each read, so a later sign-in shows once the row is read
  // again; without a function it is none.
  if (role == RowRole) return item.toVariantMap(myId_ ? myId_() : std::nullopt);
  return {};
}

QHash<int, QByteArray> ConversationListModel::roleNames() const {
  return {{RowRole, "rowData"}, {IdRole, "conversationId"}};
}

qsizetype ConversationListModel::indexOf(const QString& id) const {
  for (qsizetype i = 0; i < items_.size(); ++i)
    if (items_.at(i).id == id) return i;
  return -1;
}

// Rows are matched by conversation id, and replaceByKey's result decides whether countChanged goes
// out.
void ConversationListModel::setItems(const QList<ConversationViewItem>& items) {
  // A kept row is told again whatever it holds: a row is cheap to draw, dear to compare.
  const bool counted = replaceByKey(
      items_, items, [](const ConversationViewItem& row) { return row.id; },
      [](const ConversationViewItem&, const ConversationViewItem&) { return false; },
      [this](const QModelIndex& at) { emit dataChanged(at, at); });
  if (counted) emit countChanged();
  emit changed();
}

// An index out of range is ignored without a signal, as in removeAt.
void ConversationListModel::replaceAt(qsizetype at, ConversationViewItem item) {
  if (at < 0 || at >= items_.size()) return;
  items_[at] = std::move(item);
  emit dataChanged(index(int(at)), index(int(at)));
  emit changed();
}

void ConversationListModel::insertTop(ConversationViewItem item) {
  beginInsertRows({}, 0, 0);
  items_.prepend(std::move(item));
  endInsertRows();
  emit countChanged();
  emit changed();
}

void ConversationListModel::append(QList<ConversationViewItem> items) {
  // An empty insertion would announce a last row before the first. With 3 rows and 2 new ones, the
  // range announced is 3 to 4.
  if (items.isEmpty()) return;
  beginInsertRows({}, int(items_.size()), int(items_.size() + items.size() - 1));
  items_.append(std::move(items));
  endInsertRows();
  emit countChanged();
  emit changed();
}

void ConversationListModel::removeAt(qsizetype at) {
  if (at < 0 || at >= items_.size()) return;
  beginRemoveRows({}, int(at), int(at));
  items_.removeAt(at);
  endRemoveRows();
  emit countChanged();
  emit changed();
}

bool ConversationListModel::removeAll(const QString& id) {
  bool removed = false;
  // Searches again after each removal because the later rows have shifted. Each removed row sends
  // its own signals.
  for (qsizetype at = indexOf(id); at >= 0; at = indexOf(id)) {
    removeAt(at);
    removed = true;
  }
  return removed;
}

void ConversationListModel::reemit() {
  // An empty list has no first or last index to announce, yet changed is still emitted.
  if (!items_.isEmpty()) emit dataChanged(index(0), index(int(items_.size() - 1)));
  emit changed();
}

QVariantMap ConversationListModel::get(int row) const {
  if (row < 0 || row >= items_.size()) return {};
  return items_.at(row).toVariantMap(myId_ ? myId_() : std::nullopt);
}

// The mark lives in the row itself, so replacing the row also replaces its mark.
void ConversationListModel::toggleSelected(int row) {
  if (row < 0 || row >= items_.size()) return;
  items_[row].isSelected = !items_[row].isSelected;
  emit dataChanged(index(row), index(row));
  emit changed();
}

#include "moc_conversation_list_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
