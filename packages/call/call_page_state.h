#pragma once
// What a call page does, beside its layout: it begins (or resumes) the active call, connects it,
// words a failure, hangs up, leaves its window or route, minimises to the floating panel, asks
// before its window closes, and gives the call back or keeps it running when it goes away.
#include "call/active_call.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace calls {

// The key of the snack bar for a start or join that failed: the microphone when it was refused
// (never for a companion), else the caller's own wording of the code, else the known codes, else
// "call_failed".
QString callFailureKey(bool companion, bool microphoneGranted,
                       const CallLiveKitController::FailureText& failureText,
                       const std::optional<QString>& errorCode);

// The key of the snack bar for a refused lobby answer.
QString lobbyFailureKey(const std::optional<QString>& errorCode);
// The key of the snack bar for a refused invitation.
QString inviteFailureKey(const std::optional<QString>& errorCode);

class CallPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString title MEMBER title_ NOTIFY inputsChanged)
  Q_PROPERTY(QString conversationId MEMBER conversationId_ NOTIFY inputsChanged)
  Q_PROPERTY(QString callId MEMBER callId_ NOTIFY inputsChanged)
  Q_PROPERTY(bool video MEMBER video_ NOTIFY inputsChanged)
  // A call begun here publishes the microphone as it connects unless this is false.
  Q_PROPERTY(bool microphone MEMBER microphone_ NOTIFY inputsChanged)
  Q_PROPERTY(bool companion MEMBER companion_ NOTIFY inputsChanged)
  Q_PROPERTY(bool resumed MEMBER resumed_ NOTIFY inputsChanged)
  // The page sits in the "call" window (else it is a route over the main window).
  Q_PROPERTY(bool inWindow MEMBER inWindow_ NOTIFY inputsChanged)
  // Over the main window the page came up from the bottom edge and goes back down before its
  // route is popped.
  Q_PROPERTY(bool slides MEMBER slides_ NOTIFY inputsChanged)
  Q_PROPERTY(calls::CallLiveKitController* controller READ controller NOTIFY controllerChanged)
  Q_PROPERTY(bool canAddPeople READ canAddPeople CONSTANT)

public:
  explicit CallPageState(QObject* parent = nullptr);
  ~CallPageState() override;

  CallLiveKitController* controller() const { return call_ ? call_->controller.get() : nullptr; }
  bool canAddPeople() const;

  // The page is set up: take the running call (resumed) or begin one, then connect.
  Q_INVOKABLE void open();
  // The page goes away: a main-window page of a connected call leaves it in the floating panel;
  // otherwise the call is given up and ended.
  Q_INVOKABLE void close();
  Q_INVOKABLE void hangUp();
  Q_INVOKABLE void minimize();
  // The page has gone back down: its route is popped.
  Q_INVOKABLE void finishLeaving();
  Q_INVOKABLE void addPeople();
  // Admits or declines a lobby guest; `lobbyAnswered` follows when the answer is done.
  Q_INVOKABLE void answerLobbyGuest(const QString& guestId, bool admit);
  // Asks "leave the call?" in the call window; true to leave.
  QCoro::Task<bool> askToLeave();

signals:
  void inputsChanged();
  void controllerChanged();
  // The page closes itself (its window, or its route over the main window).
  void leaveRequested();
  // A sliding page goes down, then calls finishLeaving.
  void slideOutRequested();
  void lobbyAnswered(const QString& guestId);

private:
  QCoro::Task<void> onConnected(QCoro::Task<bool> connecting);
  QCoro::Task<void> onConnected(std::shared_ptr<PendingConnection> connection);
  void fail();
  // A second device whose member is no longer in the call: closes and offers an ordinary join.
  void offerToJoin();
  void leave();
  void popPage();
  QCoro::Task<void> invite();
  QCoro::Task<void> answer(LobbyGuestEntity guest, bool admit);

  QString title_;
  QString conversationId_;
  QString callId_;
  bool video_ = false;
  bool microphone_ = true;
  bool companion_ = false;
  bool resumed_ = false;
  bool inWindow_ = false;
  bool slides_ = false;
  bool leaving_ = false;
  bool opened_ = false;
  bool closed_ = false;
  std::shared_ptr<ActiveCall> call_;
  QMetaObject::Connection disconnectWorker_;
  QMetaObject::Connection cameraWorker_;
};

}  // namespace calls
