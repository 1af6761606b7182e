#pragma once
// The number on the application's launcher icon, sent to the host over the channel "tarvo/dock"
// (method "setBadge", arguments {"count": n}; the host shows "99+" from 100 and clears it for 0).
#include <qcoro/qcorotask.h>
#include <optional>

class HostMessenger;

class DockBadge {
public:
  // The badge of the process, talking to the process's one messenger.
  static DockBadge& instance();
  explicit DockBadge(HostMessenger& messenger);

  // Sends the count unless it is the last one sent. The count counts as sent before the call goes
  // out, so two quick calls with one count make one message, and a count whose call failed is not
  // tried again; a failure is only logged ("Dock badge failed " and the error).
  void set(int count);
  std::optional<int> lastSent() const { return lastSent_; }

private:
  QCoro::Task<void> send(int count);

  HostMessenger& messenger_;
  std::optional<int> lastSent_;
};
