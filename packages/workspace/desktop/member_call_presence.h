#pragma once
// Whether the signed-in member is in a live call on any device, as the desktop shell's presence dot
// shows it. The chat's register of live calls is the one source: the program's start writes its
// answer here whenever the register or the member changes, so the shell needs nothing of the chat
// packages. While nothing writes here the member reads as free.
#include <QObject>

class MemberCallPresence : public QObject {
  Q_OBJECT
public:
  static MemberCallPresence& instance();
  using QObject::QObject;

  bool inCall() const { return inCall_; }
  // Emits changed() only when the answer changes.
  void set(bool inCall);

signals:
  void changed();

private:
  bool inCall_ = false;
};
