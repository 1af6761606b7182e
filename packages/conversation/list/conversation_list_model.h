#pragma once
// One observable list of conversation rows for QML: the all list, a kind's list, the meetings
// list or the search results. The controller changes it; its views keep the row items of the
// conversations that stay (their place, an open swipe) while a new page of rows replaces the old. A
// row's data is the map `ConversationViewItem::toVariantMap` makes.
#include "conversation/list/conversation_view_item.h"
#include "ui_kit/util/keyed_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <functional>

class ConversationListModel : public KeyedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the conversations controller")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  enum Role { RowRole = Qt::UserRole + 1, IdRole };

  // `myId`: the signed-in member's sso id, read whenever a row is drawn.
  explicit ConversationListModel(std::function<std::optional<QString>()> myId = {},
                                 QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return int(items_.size()); }
  const QList<ConversationViewItem>& items() const { return items_; }
  QList<ConversationViewItem>& mutableItems() { return items_; }
  bool isEmpty() const { return items_.isEmpty(); }
  qsizetype indexOf(const QString& id) const;
  bool contains(const QString& id) const { return indexOf(id) >= 0; }

  // Replaces the whole list, told to the views by conversation id.
  void setItems(const QList<ConversationViewItem>& items);
  void replaceAt(qsizetype at, ConversationViewItem item);
  void insertTop(ConversationViewItem item);
  void append(QList<ConversationViewItem> items);
  void removeAt(qsizetype at);
  // Every row with the id; true when one was there.
  bool removeAll(const QString& id);
  void clear() { setItems({}); }
  // Tells the views that rows changed in place (selection marks, unread counts).
  void reemit();

  Q_INVOKABLE QVariantMap get(int row) const;
  // Flips a row's selection mark in place.
  Q_INVOKABLE void toggleSelected(int row);

signals:
  void countChanged();
  // Any change of the rows, in place or not.
  void changed();

private:
  std::function<std::optional<QString>()> myId_;
  QList<ConversationViewItem> items_;
};
