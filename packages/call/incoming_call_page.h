#pragma once
// The full page of one ringing call, reached from the host popup's "open": the caller's title and
// avatar, who calls, and decline, accept with video (for a video call) and accept. It rings while
// shown, closes after 50 s or when the call stops ringing for the member (never declining then),
// and a back attempt while it rings declines. While it shows a call no other call rings.
#include "call_domain/entities/call_entities.h"
#include "common/stream.h"
#include "common/time/clock.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QColor>
#include <QObject>
#include <memory>
#include <optional>

class Ringtone;
class ServiceLocator;

namespace calls {

// The line under the title: "call_incoming" or "call_incoming_video" for a direct call, else
// "call_is_calling" with the caller's name.
QString incomingCallSubtitle(const CallRingingEntity& notice);

class IncomingCallPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString callId MEMBER callId_ NOTIFY inputsChanged)
  Q_PROPERTY(QString title MEMBER title_ NOTIFY inputsChanged)
  Q_PROPERTY(QString subtitle MEMBER subtitle_ NOTIFY inputsChanged)
  Q_PROPERTY(bool video MEMBER video_ NOTIFY inputsChanged)
  Q_PROPERTY(QString ssoId MEMBER ssoId_ NOTIFY inputsChanged)
  // The page's route on the main navigator (the page removes only itself).
  Q_PROPERTY(QString routeName MEMBER routeName_ NOTIFY inputsChanged)
  Q_PROPERTY(bool closed READ closed NOTIFY closedChanged)
  Q_PROPERTY(bool ringing READ ringing NOTIFY closedChanged)

public:
  static constexpr auto pageUrl = "qrc:/Tarvo/Call/IncomingCallPage.qml";
  explicit IncomingCallPageState(QObject* parent = nullptr);
  ~IncomingCallPageState() override;

  // The call a page shows, none without one.
  static const std::optional<QString>& shownCallId();
  // The page's properties for a notice.
  static QVariantMap pageProperties(const CallRingingEntity& notice, const QString& ssoId);
  // Pushes the page for the notice on the main navigator.
  static void open(const CallRingingEntity& notice, const QString& ssoId);

  bool closed() const { return closed_; }
  // The ringtone plays (from the first show until an answer, a close or the page's end).
  bool ringing() const;

  // The page is first shown: ring, start the 50 s limit and follow the call's updates.
  Q_INVOKABLE void show();
  Q_INVOKABLE void accept(bool video);
  Q_INVOKABLE void decline();
  // The back key or gesture: a decline while ringing; afterwards the page just goes.
  Q_INVOKABLE void back();
  // Leaves without declining (the time limit, or the call stopped ringing for the member).
  void close();
  void onCallUpdated(const CallEntity& call);

signals:
  void inputsChanged();
  void closedChanged();

private:
  void stopRinging();
  void removePage();
  void release();
  QCoro::Task<void> sendDecline(QString callId);
  ServiceLocator& services() const;

  QString callId_;
  QString title_;
  QString subtitle_;
  bool video_ = false;
  QString ssoId_;
  QString routeName_;
  bool shown_ = false;
  bool closed_ = false;
  Ringtone* ringtone_ = nullptr;
  Subscription updates_;
  std::unique_ptr<ClockTimer> closeTimer_;
};

}  // namespace calls
