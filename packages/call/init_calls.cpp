#include "call/init_calls.h"

#include "call/calls_app_router.h"
#include "call_data/call_kit_service.h"
#include "conversation/calls/calls_app_router.h"
#include "desktop/app_router.h"
#include "di/calls.h"

QCoro::Task<Either<void>> initCalls(ServiceLocator& locator) {
  // The data layer and use cases (registered once; a second run finds them).
  initCallsDi(locator);
  // The facade over the system's call interface (it keeps only its own bookkeeping here).
  CallKitService::instance();
  // The chat's call buttons, its live-call pill and the call history open the call window.
  ::CallsAppRouter::setOpeners(
      [](const QString& conversationId, const QString& title, bool video) {
        calls::CallsAppRouter::openCallPage(conversationId, title, video);
      },
      [](const QString& callId, const QString& title, bool companion, bool video) {
        calls::CallsAppRouter::openJoinCallPage(callId, title, companion, video);
      });
  co_return Either<void>();
}

void registerCallPages() {
  // The call window's page: chat call buttons, meeting links and answered calls open it.
  AppRouter::registerPage(QStringLiteral("CallPage"),
                          QString::fromLatin1(calls::CallsAppRouter::pageUrl));
  // The agent pages' call buttons open the voice room with the agent.
  AppRouter::registerPage(QStringLiteral("RoomPage"),
                          QStringLiteral("qrc:/Tarvo/Call/RoomPage.qml"));
}
