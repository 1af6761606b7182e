#pragma once
// What the voice room page does beside its layout: it makes the page's controller (kept in the
// registry under "room_call_" + this object's identity), connects it once, words a failed connect
// in a snack bar, and closes the page whenever the controller stops being connected.
#include "call/ai_agent_live_kit_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace calls {

class RoomPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString agentId MEMBER agentId_ NOTIFY inputsChanged)
  Q_PROPERTY(calls::AiAgentLiveKitController* controller READ controller NOTIFY controllerChanged)

public:
  explicit RoomPageState(QObject* parent = nullptr);
  ~RoomPageState() override;

  AiAgentLiveKitController* controller() const { return controller_.get(); }
  const QString& tag() const { return tag_; }

  // The page is shown: make the controller, watch it, connect.
  Q_INVOKABLE void open();
  // The page goes away: stop watching and drop the controller (which cleans up).
  Q_INVOKABLE void close();
  // The top bar's back button.
  Q_INVOKABLE void back();

  // How the page is closed (the main navigator by default; tests replace it).
  std::function<void()> closePage;
  // Where new controllers find their use cases (the app's container when none; tests).
  static void useLocator(ServiceLocator* locator);

signals:
  void inputsChanged();
  void controllerChanged();

private:
  QCoro::Task<void> connectRoom();
  void leave();

  QString agentId_;
  QString tag_;
  bool shown_ = false;
  bool leaving_ = false;  // the page asked to close once
  std::shared_ptr<AiAgentLiveKitController> controller_;
  QMetaObject::Connection disconnectWorker_;
};

}  // namespace calls
