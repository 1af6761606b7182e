#pragma once
// The virtual office's screen controller, registered under "office" while the office page lives:
// the snapshot on show, kept fresh from the office's realtime channel (its knocks at once, other
// office news one second after the last of a burst), and every action of the page: office and
// floor, knocking and withdrawing, answering a knock at the member's door, entering a room and
// its call, and going back to the member's own office.
#include "call_domain/entities/call_entities.h"
#include "common/stream.h"
#include "common/time/clock.h"
#include "office_domain/usecases/office_usecases.h"
#include "office_rows_model.h"
#include "realtime/realtime_catch_up.h"
#include "realtime/realtime_event.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QSet>
#include <QVariantList>

namespace calls {
class CallLiveKitController;
}

// How rooms' calls are entered: the calls area's room call by default; tests give their own.
struct OfficeRoomCalls {
  using Join = std::function<QCoro::Task<Either<CallSessionEntity>>(bool video)>;
  using FailureText = std::function<std::optional<QString>(const std::optional<QString>& code)>;
  // Opens the call (hanging up a running one) and connects it with `join`.
  std::function<QCoro::Task<void>(Join, FailureText, QString title, bool video)> open;
  // The running call's controller, or none.
  std::function<calls::CallLiveKitController*()> active;
  // Whether the call that `open` began connected; none when nothing was begun.
  std::function<QCoro::Task<std::optional<bool>>()> connectResult;
  static OfficeRoomCalls& current();
};

// The text the call layer shows for a failed join of a room, by the failure's code; none leaves
// the call layer's own text.
std::optional<QString> officeJoinFailureText(const std::optional<QString>& code,
                                             const QString& title);

class OfficeController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the office page")
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(bool hasLobby READ hasLobby NOTIFY changed)
  Q_PROPERTY(QString officeTitle READ officeTitle NOTIFY changed)
  Q_PROPERTY(int onlineCount READ onlineCount NOTIFY changed)
  Q_PROPERTY(int selectedSpace READ selectedSpace NOTIFY changed)
  Q_PROPERTY(QStringList spaceNames READ spaceNames NOTIFY changed)
  Q_PROPERTY(QString floorId READ shownFloorId NOTIFY changed)
  Q_PROPERTY(QString floorName READ floorName NOTIFY changed)
  Q_PROPERTY(QString hereRoomId READ hereRoomIdText NOTIFY changed)
  Q_PROPERTY(int offlineCount READ offlineCount NOTIFY changed)
  // "3 of 12 online": the private offices of the lobby with someone in them, of all of them.
  Q_PROPERTY(QString presenceSummary READ presenceSummary NOTIFY changed)
  // The same rows for the page's repeaters, updated in place so cards outlive reloads.
  Q_PROPERTY(OfficeRowsModel* roomCards MEMBER roomCards_ CONSTANT)
  Q_PROPERTY(OfficeRowsModel* officeCards MEMBER officeCards_ CONSTANT)
  Q_PROPERTY(OfficeRowsModel* floorCards MEMBER floorCards_ CONSTANT)

public:
  static constexpr auto tag = "office";
  explicit OfficeController(ServiceLocator* locator = nullptr, QObject* parent = nullptr);
  ~OfficeController() override;

  // The controller registered under "office", or none.
  static OfficeController* found();

  // ---- state ----
  const std::optional<OfficeLobbyEntity>& lobby() const { return lobby_; }
  // The lobby when it was read for the member as they are now; none while the one held is left
  // from before the member's last end (an organisation switch whose reload has not come yet).
  const OfficeLobbyEntity* currentLobby() const;
  // A lobby an answer brought; `generation` is the member's lifetime generation the answer was
  // asked under, and a lobby asked before the member's last end is dropped.
  void setLobby(OfficeLobbyEntity lobby, quint64 generation);
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  bool hasLobby() const { return lobby_.has_value(); }
  const std::optional<QString>& floorId() const { return floorId_; }
  const std::optional<QString>& enteredRoomId() const { return enteredRoomId_; }
  const std::optional<OfficeKnockEntity>& myKnock() const { return myKnock_; }
  const std::optional<OfficePersonEntity>& me() const { return me_; }
  bool cameraOn() const { return cameraOn_; }

  int onlineCount() const;
  int offlineCount() const;
  QString presenceSummary() const;
  std::optional<QString> hereRoomId() const;
  int selectedSpace() const;
  QList<OfficeSpaceEntity> spaces() const;
  QString officeTitle() const;

  // ---- operations ----
  QCoro::Task<void> load(std::optional<QString> officeId = std::nullopt);
  QCoro::Task<void> showFloor(QString floorId);
  QCoro::Task<void> pickSpace(int index);
  QCoro::Task<void> knockOn(OfficeEntity office);
  QCoro::Task<void> cancelKnock();
  QCoro::Task<void> answerKnock(QString roomId, bool admit);
  QCoro::Task<void> enterSpace(OfficeRoomEntity room);
  void enterRoom(const QString& roomId, const QString& title);
  static void enterRoomCall(const QString& roomId, const QString& title, bool muted = false,
                            bool video = false, ServiceLocator* locator = nullptr);
  QCoro::Task<void> backToMyOffice();

  // ---- for QML: the same actions by identifier ----
  Q_INVOKABLE void reload();
  Q_INVOKABLE void openFloor(const QString& floorId);
  Q_INVOKABLE void openSpace(int index);
  Q_INVOKABLE void knock(const QString& officeRoomId);
  Q_INVOKABLE void withdrawKnock();
  Q_INVOKABLE void answer(const QString& officeRoomId, bool admit);
  Q_INVOKABLE void enter(const QString& roomId);
  Q_INVOKABLE void goBack();

  // Whether the presence dot of `personId` ripples now: the first time the person shows active
  // while this controller lives, and again after they were seen idle. The page builds its cards
  // anew on every load, so the dot of someone who stays active must not ripple each time.
  Q_INVOKABLE bool presenceRippleDue(const QString& personId, bool idle);

  QString shownFloorId() const { return lobby_ ? lobby_->id : QString(); }
  QString floorName() const { return lobby_ ? lobby_->name : QString(); }
  QString hereRoomIdText() const { return hereRoomId().value_or(QString()); }
  QStringList spaceNames() const;
  QVariantList roomRows() const;
  QVariantList officeRows() const;
  QVariantList floorRows() const;

signals:
  void changed();

protected:
  void onInit() override;
  void onClose() override;
  void onNewEvent(const EventViewModel& event) override;

private:
  static QCoro::Task<bool> enterRoomCallTask(QString roomId, bool muted, QString title, bool video,
                                             ServiceLocator* locator);
  void onRealtime(const RealtimeEvent& event);
  // Holds the office's channel; true when it was not held before (the lobby just read was read
  // before the channel was followed).
  bool follow(const QString& officeId);
  QCoro::Task<void> waitForLoad();
  QCoro::Task<void> organizationChanged();
  ServiceLocator& services() const;
  static void say(const QString& text, bool error = false);
  void watchCall(const QString& roomId);

  ServiceLocator* locator_;
  std::optional<OfficeLobbyEntity> lobby_;
  quint64 lobbyGeneration_ = 0;  // the member's lifetime generation the lobby was asked under
  bool loading_ = false;
  bool failed_ = false;
  std::optional<QString> floorId_;
  bool micOn_ = true;
  bool cameraOn_ = false;
  std::optional<QString> enteredRoomId_;
  std::optional<OfficeKnockEntity> myKnock_;
  bool knocking_ = false;  // a knock request is on its way
  std::optional<OfficePersonEntity> me_;
  QMetaObject::Connection callWorker_;
  QPointer<calls::CallLiveKitController> watchedCall_;
  Subscription realtime_;
  Subscription late_;
  bool readAgain_ = false;  // the office's channel came late during a read: read once more after
  // What the channel brings while a lobby is read waits for the read's answer.
  RealtimeCatchUp catchUp_{[this](const RealtimeEvent& event) { onRealtime(event); }};
  std::unique_ptr<ClockTimer> reloadTimer_;
  std::optional<QString> subscribedOfficeId_;
  OfficeRowsModel* roomCards_ = new OfficeRowsModel(this);
  OfficeRowsModel* officeCards_ = new OfficeRowsModel(this);
  OfficeRowsModel* floorCards_ = new OfficeRowsModel(this);
  QSet<QString> rippled_;  // people whose dot has rippled since they last showed idle
};
