/*
 * Two independent flags, one for the workspace and one for the chat, turn repeated starts and
 * stops into no-ops, while the hooks do the work. A flag changes before anything is called, so
 * notices and hooks already read the new state.
 */
#include "workspace/member_services.h"

#include "common/domain_resources/member_lifetime.h"
#include "workspace/member_notices.h"

MemberServices& MemberServices::instance() {
  // Never destroyed: the member's lifetime holds its end for the whole process.
  static auto* services = new MemberServices;
  return *services;
}

MemberServices::MemberServices() {
  MemberLifetime::instance().addForProcess(QStringLiteral("member services"),
                                           [this](MemberEnd) { end(); });
}

void MemberServices::startWorkspace() {
  if (workspace_) return;
  workspace_ = true;
  MemberNotices::instance().start();
  if (hooks.startWorkspace) hooks.startWorkspace();
}

void MemberServices::startChat(const std::optional<QString>& ssoId) {
  if (chat_) return;
  chat_ = true;
  if (hooks.startChat) hooks.startChat(ssoId);
  MemberNotices::instance().onChatChanged();
}

void MemberServices::stopChat() {
  if (!chat_) return;
  chat_ = false;
  MemberNotices::instance().onChatChanged();
  if (hooks.stopChat) hooks.stopChat();
}

void MemberServices::end() {
  stopChat();
  // The chat was stopped above this check because `startChat` does not require a running
  // workspace.
  if (!workspace_) return;
  workspace_ = false;
  MemberNotices::instance().stop();
  if (hooks.stopWorkspace) hooks.stopWorkspace();
}
