#pragma once
// What the desktop shell's today panel and the home page read: the member's task rows (written by
// the tasks area while its shared controller is registered) and the conversations (written by the
// member's kept conversation list while it lives, on every change of its rows). A list that was
// never written, or was taken back, leaves its block out of the panel; an empty list shows the
// block's "nothing here" line. It sits below these areas so none has to know the others.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

struct TodayTask {
  QString id;
  QString title;
  QString sourceTag;  // the translation key of the task's source
  bool inProgress = false;
  QDateTime due;  // invalid: no due date
  bool hasDueTime = false;
  // What opens the task's own page, as its area made it; handed back unchanged.
  QVariantMap detail;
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
  QString kind;  // the service's kind: "group", "channel", "dm", ...; may be empty
  QString photoUrl;
  QString sender;  // who wrote the last message, as a preview names them; may be empty
  bool hasLastMessage = false;
  // The presence dot: "" when unknown, "inCall", "active", "idle" or "offline".
  QString presence;

  // The last message's sending time, else the last-message time, else the creation; invalid when
  // none is known.
  QDateTime lastActivity() const;
};

// Newest activity first, in place; conversations without any time last, in their order.
void sortNewestFirst(QList<TodayConversation>& conversations);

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
