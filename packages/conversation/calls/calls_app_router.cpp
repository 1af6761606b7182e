/*
 * Forwards requests to start or join a call to two installed functions, and logs and drops a
 * request whose function is empty.
 */
#include "conversation/calls/calls_app_router.h"

#include "common/logger.h"

namespace {
// Built at first use, so installing an opener does not depend on the order in which static objects
// are initialised.
CallsAppRouter::OpenCall& openCall() {
  static CallsAppRouter::OpenCall opener;
  return opener;
}
CallsAppRouter::OpenJoin& openJoin() {
  static CallsAppRouter::OpenJoin opener;
  return opener;
}
}  // namespace

void CallsAppRouter::openCallPage(const QString& conversationId, const QString& title, bool video) {
  if (openCall()) {
    openCall()(conversationId, title, video);
    return;
  }
  // The calls package installs the openers at start-up, before any chat can show a call button.
  consoleLog(QStringLiteral("a call was asked for before the calls started; nothing was opened"));
}

void CallsAppRouter::openJoinCallPage(const QString& callId, const QString& title, bool companion,
                                      bool video) {
  if (openJoin()) {
    openJoin()(callId, title, companion, video);
    return;
  }
  consoleLog(QStringLiteral("a call was asked for before the calls started; nothing was opened"));
}

// Both openers are replaced together; an empty one turns its requests into log lines.
void CallsAppRouter::setOpeners(OpenCall call, OpenJoin join) {
  openCall() = std::move(call);
  openJoin() = std::move(join);
}
