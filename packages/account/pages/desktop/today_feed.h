#pragma once
// What the today panel reads: the member's task rows (the task module's controller writes them)
// and the conversations (the chat module's conversations controller writes them). A list that was
// never written, or was taken back, leaves its block out of the panel; an empty list shows the
// block's "nothing here" line. Until those controllers land nothing writes here.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

struct TodayTask {
  QString id;
  QString title;
  QString sourceTag;  // the translation key of the task's source
  bool inProgress = false;
  QDateTime due;  // invalid: no due date
  bool hasDueTime = false;
};

struct TodayConversation {
  QString id;
  QString title;
  QString preview;  // the last message, one line; may be empty
  int unread = 0;
  bool muted = false;
  QDateTime lastMessageSentAt;
  QDateTime lastMessageAt;
  QDateTime createdAt;
};

class TodayFeed : public QObject {
  Q_OBJECT
public:
  static TodayFeed& instance();
  using QObject::QObject;

  const std::optional<QList<TodayTask>>& tasks() const { return tasks_; }
  const std::optional<QList<TodayConversation>>& conversations() const { return conversations_; }
  void setTasks(std::optional<QList<TodayTask>> tasks);
  void setConversations(std::optional<QList<TodayConversation>> conversations);

signals:
  void changed();

private:
  std::optional<QList<TodayTask>> tasks_;
  std::optional<QList<TodayConversation>> conversations_;
};
