#pragma once
// The activity feed's unread entries over every filter, one count for the process, for whoever
// shows a badge (the desktop rail's Activity tile) without the feed's page being built. Until the
// member's feed opens it is the count of the feed's own unread entries, which the feed's package
// gives at start-up; an open feed writes its count with its read marks, and the count keeps that
// last value when the feed closes. Every member end drops what that member's feed wrote. Kept
// here, beside the notifications' entities, so that the shell and the feed share it without
// knowing each other.
#include <QObject>
#include <optional>

class ActivityUnread : public QObject {
  Q_OBJECT
public:
  static ActivityUnread& instance();

  int total() const { return total_.value_or(entriesTotal_); }
  // The feed's own unread entries, before any read mark.
  void setEntriesTotal(int total);
  // The open feed's count, its read marks applied.
  void setTotal(int total);

signals:
  void totalChanged();

private:
  ActivityUnread() = default;
  // Emits totalChanged() when what total() says moved.
  void update(int entriesTotal, std::optional<int> total);
  int entriesTotal_ = 0;
  std::optional<int> total_;
};
