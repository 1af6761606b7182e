#pragma once
// Incoming calls on the desktop: the host's incoming-call popup over "tarvo/incoming_call"
// (`DesktopCallAlert`), the one call it rings at a time (`DesktopIncomingCall`: 50 s, the call's
// updates, the member's answer) and the listener that turns the realtime channel's call news into
// ringing (`IncomingCallListener`).
#include "call_domain/entities/call_entities.h"
#include "common/stream.h"
#include "common/time/clock.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

class ServiceLocator;

namespace calls {

enum class DesktopCallAction { acceptVideo, acceptAudio, decline, dismiss, open };
std::optional<DesktopCallAction> desktopCallActionFrom(const QString& name);
QString enumText(DesktopCallAction action);

struct DesktopCallActionRecord {
  DesktopCallAction action = DesktopCallAction::dismiss;
  QString callId;
};

struct DesktopCallAlert {
  struct Popup {
    QString callId;
    QString title;
    QString subtitle;
    QString initials;
    QColor color;
    std::optional<QString> photoUrl;
    QString acceptVideo;
    QString acceptAudio;
    QString decline;
    QString close;
  };
  // The arguments of "show" (no "photoUrl" key without a photo).
  static QVariantMap showArguments(const Popup& popup);
  static QCoro::Task<void> show(Popup popup);
  static QCoro::Task<void> hide(QString callId);
  // What the host reports the member pressed; reading it installs the channel's handler.
  static Stream<DesktopCallActionRecord> actions();
};

// The call no longer rings for the member: it ended, or the member's state is known and is no
// longer ringing (answered elsewhere, declined). A member not listed keeps it ringing.
bool stoppedRinging(const CallEntity& call, const QString& ssoId);

// The first user-perceived character of each of the first two words, upper-cased.
QString callerInitials(const QString& name);

class DesktopIncomingCall {
public:
  static DesktopIncomingCall& instance();
  // Rings the popup for the notice (an earlier ringing is forgotten).
  void ring(const CallRingingEntity& notice, const QString& ssoId);
  const std::optional<QString>& shownCallId() const { return shownCallId_; }
  // Where the declines and updates come from (tests give their own; else the app's).
  ServiceLocator* locator = nullptr;
  // Opens the page of an accepted call (the call window by default).
  std::function<void(const QString& callId, const QString& title, bool video)> acceptOpener;

private:
  DesktopIncomingCall() = default;
  void stop();
  void end(const QString& callId);
  void onAction(const CallRingingEntity& notice, const QString& ssoId, DesktopCallAction action);
  QCoro::Task<void> decline(QString callId);
  ServiceLocator& services() const;

  std::optional<QString> shownCallId_;
  Subscription updates_;
  Subscription actions_;
  std::unique_ptr<ClockTimer> ringTimer_;
};

// Brings the page of a running call back when the listener starts (a call answered in a system
// call interface: there is none on the desktop, so only `openPage` does something here).
class AnsweredCall {
public:
  // Listens to the system call interface's events (once) and asks it for a call answered earlier.
  static void start();
  static void stop();
  // Shows the running call's page again (resumed) when it has none, is not in the floating panel
  // and the main window can show it. Everything here runs between frames, on the one UI thread.
  static void openPage();

private:
  static Subscription& events();
};

class IncomingCallListener {
public:
  explicit IncomingCallListener(ServiceLocator* locator = nullptr) : locator_(locator) {}
  ~IncomingCallListener() { stop(); }
  // The one listener of the desktop main page.
  static IncomingCallListener& instance();
  void start(const QString& ssoId);
  void stop();
  bool listening() const { return bool(realtime_); }
  const QSet<QString>& offeredIds() const { return offeredIds_; }
  const QSet<QString>& waitingRungIds() const { return waitingRungIds_; }

private:
  void onRinging(const CallRingingEntity& notice, const QString& ssoId);
  QCoro::Task<void> ringCall(CallRingingEntity notice, QString ssoId);
  void onCallUpdated(const CallEntity& call, const QString& ssoId);
  void ringIfBusy(const CallEntity& call, const QString& ssoId);
  bool inCall() const;
  // The popup or the incoming call page shows a call.
  bool ringsOnScreen() const;
  std::optional<QString> activeCallId() const;
  ServiceLocator& services() const;

  ServiceLocator* locator_;
  std::optional<Subscription> realtime_;
  Subscription callKit_;
  Subscription recents_;
  QSet<QString> offeredIds_;
  QSet<QString> waitingRungIds_;
};

}  // namespace calls
