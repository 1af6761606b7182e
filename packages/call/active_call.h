#pragma once
// The one call in progress: its controller (registered under a tag of its own, so two calls never
// share one), its title and a connect started outside a call page. `ActiveCalls` is what QML reads:
// the running call's controller and what the floating panel shows.
#include "call/call_live_kit_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace calls {

// The result of a connect started by a route rather than by a call page.
class PendingConnection : public QObject {
  Q_OBJECT
public:
  bool done() const { return done_; }
  bool result() const { return result_; }
  void finish(bool result);
  // Waits for the result (at once when done).
  QCoro::Task<bool> wait();

signals:
  void finished(bool result);

private:
  bool done_ = false;
  bool result_ = false;
};

class ActiveCall {
public:
  // Ends the current call first, then makes and registers a new controller under "call_" + µs.
  // Without a locator the controller serves itself from `useLocator`'s, else the app's container.
  static std::shared_ptr<ActiveCall> begin(const QString& title, ServiceLocator* locator = nullptr);
  // Where controllers begun without a locator find their use cases (none: the app's; tests).
  static void useLocator(ServiceLocator* locator);
  // Only when this is still the current call: the controller leaves the registry (closing it,
  // which hangs up a connected call).
  void end();

  QString title;
  QString tag;
  std::shared_ptr<CallLiveKitController> controller;
  std::shared_ptr<PendingConnection> connection;

private:
  QMetaObject::Connection endedWorker_;
};

class ActiveCalls : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(CallLiveKitController* controller READ controller NOTIFY currentChanged)
  Q_PROPERTY(QString title READ title NOTIFY currentChanged)
  Q_PROPERTY(bool minimized READ minimized NOTIFY panelChanged)
  // What the floating panel shows: the current call while minimised, one frame after it was.
  Q_PROPERTY(CallLiveKitController* panel READ panelController NOTIFY panelChanged)
  Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY panelChanged)

public:
  static ActiveCalls& instance();
  static ActiveCalls* create(QQmlEngine*, QJSEngine*);

  std::shared_ptr<ActiveCall> current() const { return current_; }
  CallLiveKitController* controller() const {
    return current_ ? current_->controller.get() : nullptr;
  }
  QString title() const { return current_ ? current_->title : QString(); }
  bool minimized() const { return minimized_; }
  // Written by the call page: true when it closes while connected, false when one opens.
  Q_INVOKABLE void setMinimized(bool minimized);
  CallLiveKitController* panelController() const {
    return panel_ ? panel_->controller.get() : nullptr;
  }
  QString panelTitle() const { return panel_ ? panel_->title : QString(); }
  std::shared_ptr<ActiveCall> panel() const { return panel_; }

  // True from a call page's set-up until its disposal.
  bool callPageOpen() const { return pageOpen_ > 0; }
  // The floating panel's buttons: back to the call page, and end the call.
  Q_INVOKABLE void openCall();
  Q_INVOKABLE void endPanelCall();
  Q_INVOKABLE void pageOpened();
  Q_INVOKABLE void pageClosed();

  // The panel follows one frame later (also in tests without a window).
  void publish();

signals:
  void currentChanged();
  void panelChanged();

private:
  friend class ActiveCall;
  ActiveCalls() = default;
  void setCurrent(std::shared_ptr<ActiveCall> call);
  void mirrorToChat();

  std::shared_ptr<ActiveCall> current_;
  std::shared_ptr<ActiveCall> panel_;
  bool minimized_ = false;
  int pageOpen_ = 0;
  QMetaObject::Connection callWatch_;
};

}  // namespace calls
