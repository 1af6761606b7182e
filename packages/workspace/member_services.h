#pragma once
// What runs for the signed-in member as long as the member's workspace does, whatever layout
// shows it: the one task controller and the today panel's tasks, and, while the member has the
// chat application, the chat's background services (message alerts and notifications, live calls
// and their join controls, incoming calls, knocks on the member's office door, the presence
// heartbeat, the support chat's version), and the launcher badge and notification taps
// (`MemberNotices`). The main page starts them once, when the member's
// workspace starts and when the chat application comes; the desktop shell and the compact layout
// only read and show them, so a change of window width neither starts nor stops anything.
// They end with the member (`MemberLifetime`), the chat's also when the chat application goes.
//
// Process-wide, like the member's lifetime: the program fills the hooks at start-up with the
// services of its packages; a second start of what runs does nothing.
#include <QString>
#include <functional>
#include <optional>

class MemberServices {
public:
  static MemberServices& instance();

  struct Hooks {
    std::function<void()> startWorkspace, stopWorkspace;
    // The chat's services, with the member's single-sign-on id when there is one (incoming
    // calls and knocks need it).
    std::function<void(const std::optional<QString>& ssoId)> startChat;
    std::function<void()> stopChat;
  };
  Hooks hooks;

  void startWorkspace();
  void startChat(const std::optional<QString>& ssoId);
  // Stopping what does not run is harmless.
  void stopChat();
  bool workspaceRunning() const { return workspace_; }
  // Whether the chat's services run: the one answer every part of the workspace reads.
  bool chatRunning() const { return chat_; }

private:
  MemberServices();
  // The member's end: the chat's services, then the workspace's.
  void end();

  bool workspace_ = false;
  bool chat_ = false;
};
