#pragma once
// The ways every area shows a call: start one in a conversation, join one by id, enter an office
// room, or bring the running call forward. A call shows in its own "call" window; when that cannot
// be used the call page is pushed over the main window.
#include "call/active_call.h"

namespace calls {

struct CallsAppRouter {
  static constexpr auto pageUrl = "qrc:/Tarvo/Call/CallPage.qml";

  // `microphone` false joins with the microphone closed (the member opens it in the call).
  static void openCallPage(const QString& conversationId, const QString& title, bool video,
                           bool microphone = true);
  static void openJoinCallPage(const QString& callId, const QString& title, bool companion = false,
                               bool video = false);
  static void openActiveCall();
  // Hangs up a running call (waiting at most 2 s for its page to close), then connects the room.
  static QCoro::Task<void> openRoomCall(CallLiveKitController::JoinFunction joinFunction,
                                        CallLiveKitController::FailureText failureText,
                                        QString title, bool video);
  // Shows the page (its QML properties) in the call window; an existing window only comes forward.
  // When the window cannot be opened the page is pushed over the main window instead.
  static void showCall(const QVariantMap& page, const QString& title);
  static void pushOnPhone(const QVariantMap& page);
  // The name of the last route pushed over the main window (tests).
  static QString lastPushedRoute();
};

}  // namespace calls
