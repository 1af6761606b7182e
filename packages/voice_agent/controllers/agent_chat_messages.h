#pragma once
// The voice agent's conversation as chat rows in memory, shared by the main page's controller and
// the transcript page (which draws them with the chat list). Nothing of it is stored.
#include "chat_kit/model/chat_row_model.h"

#include <QtQml/qqmlregistration.h>
#include <QDateTime>

class AgentChatMessages : public ChatRowModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the controller")

public:
  static inline const QString kAgentAuthor = QStringLiteral("agent");
  // Metadata of an answer that came with speech, which can be replayed.
  static inline const QString kHasAudio = QStringLiteral("has_audio");

  struct Message {
    QString id;           // the insertion time in microseconds since 1970, in decimal
    QString authorId;     // the member's user id in decimal, or "agent"
    QDateTime createdAt;  // UTC
    QString text;
    bool hasAudio = false;
  };

  using ChatRowModel::ChatRowModel;

  // The rows as messages, oldest first.
  QList<Message> messages() const;
  // Appends a message and gives its identifier (unique even within one microsecond).
  QString insert(const QString& authorId, const QString& text);
  void setHasAudio(const QString& id, bool hasAudio);
  // Removes the last message not written by `authorId`; false when there is none.
  bool removeLastNotBy(const QString& authorId);

private:
  qint64 lastId_ = 0;
};
