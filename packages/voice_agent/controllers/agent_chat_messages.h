#pragma once
// The voice agent's conversation as an in-memory list of text messages, shared by the main page's
// controller and the transcript page. Nothing of it is stored.
#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QDateTime>

class AgentChatMessages : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the controller")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  static inline const QString kAgentAuthor = QStringLiteral("agent");

  struct Message {
    QString id;           // the insertion time in microseconds since 1970, in decimal
    QString authorId;     // the member's user id in decimal, or "agent"
    QDateTime createdAt;  // UTC
    QString text;
    bool hasAudio = false;
  };
  enum Role {
    IdRole = Qt::UserRole + 1,
    AuthorRole,
    CreatedAtRole,
    TextRole,
    HasAudioRole,
    IsAgentRole
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(messages_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return int(messages_.size()); }
  const QList<Message>& messages() const { return messages_; }
  // Appends a message and gives its identifier (unique even within one microsecond).
  QString insert(const QString& authorId, const QString& text);
  void setHasAudio(const QString& id, bool hasAudio);
  // Removes the last message not written by `authorId`; false when there is none.
  bool removeLastNotBy(const QString& authorId);

signals:
  void countChanged();

private:
  QList<Message> messages_;
  qint64 lastId_ = 0;
};
