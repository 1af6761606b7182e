#pragma once
// The member's unread counts as the desktop shell shows them: the Dock badge (every unread message
// outside meeting chats) and the rail's chat badge (conversations with unread messages, meetings
// included). The chat module's conversations controller owns the unread summary; it writes the
// two counts here whenever its summary changes and clears them when the summary goes away, so the
// shell needs nothing of the chat packages. Until that controller lands nothing writes here and
// the shell shows no counts.
#include <QObject>

class UnreadCounts : public QObject {
  Q_OBJECT
public:
  // The counts of the process.
  static UnreadCounts& instance();
  using QObject::QObject;

  // Whether a summary is loaded; without one every count reads 0.
  bool known() const { return known_; }
  int totalUnread() const { return known_ ? totalUnread_ : 0; }
  int unreadWithMeetings() const { return known_ ? unreadWithMeetings_ : 0; }

  // A new summary: emits changed() even when the counts stay, as the summary itself changed.
  void set(int totalUnread, int unreadWithMeetings);
  void clear();

signals:
  void changed();

private:
  bool known_ = false;
  int totalUnread_ = 0;
  int unreadWithMeetings_ = 0;
};
