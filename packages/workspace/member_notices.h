#pragma once
// What calls the member back to the program while the member's workspace runs, in every window
// size: the launcher badge with the member's unread messages (while the chat's services run,
// else 0), and taps on the member's message notifications, which bring the main window forward on
// the tapped conversation. Started with the member's services and ended with them
// (`MemberServices`, so with `MemberLifetime`); a layout only shows what they lead to.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class DockBadge;

class MemberNotices : public QObject {
  Q_OBJECT
public:
  static MemberNotices& instance();
  MemberNotices();

  // Follows the unread counts and the taps; a second start does nothing. `stop` lets go of both
  // and clears the badge.
  void start();
  void stop();
  bool running() const { return running_; }
  // The chat's services started or stopped (`MemberServices`, the one that knows whether they
  // run): only while they run does the badge count, and a tap open a chat.
  void onChatChanged();

  // Where a tapped conversation opens: the member's main page, which knows the layout it shows,
  // hands its way in; it goes with `owner`, and only the last one given counts.
  void setConversationOpener(QObject* owner, std::function<void(const QString&)> open);
  // A tapped chat notification: the main window comes forward and, with chat, the conversation
  // opens in it.
  void tapped(const QString& conversationId);

  // Where the badge goes; tests give their own.
  void setDockBadge(DockBadge* badge);

private:
  void updateBadge();

  bool running_ = false;
  DockBadge* badge_;
  QPointer<QObject> openerOwner_;
  std::function<void(const QString&)> open_;
  QList<QMetaObject::Connection> connections_;
};
