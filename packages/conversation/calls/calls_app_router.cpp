#include "conversation/calls/calls_app_router.h"

#include "desktop/app_router.h"

namespace {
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
  AppRouter::showSnackBar(QStringLiteral("feature_not_available"));
}

void CallsAppRouter::openJoinCallPage(const QString& callId, const QString& title, bool companion,
                                      bool video) {
  if (openJoin()) {
    openJoin()(callId, title, companion, video);
    return;
  }
  AppRouter::showSnackBar(QStringLiteral("feature_not_available"));
}

void CallsAppRouter::setOpeners(OpenCall call, OpenJoin join) {
  openCall() = std::move(call);
  openJoin() = std::move(join);
}
