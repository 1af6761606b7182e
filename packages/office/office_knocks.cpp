#include "office_knocks.h"

#include "common/detached_task.h"
#include "common/domain_resources/injector.h"
#include "common/domain_resources/member_lifetime.h"
#include "common/host/host_popup.h"
#include "common/logger.h"
#include "desktop/app_lifecycle.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "office_controller.h"
#include "office_domain/usecases/office_usecases.h"
#include "office_layout.h"
#include "office_rows.h"
#include "realtime/realtime_usecases.h"
#include "ui_kit/util/sound_player.h"

#include <QJSEngine>
#include <array>

namespace {
const QString kChannel = QStringLiteral("tarvo/office_knock");
constexpr std::array kActionNames{"admit", "decline", "open"};
const QString kPopupUrl = QStringLiteral("qrc:/Tarvo/Office/KnockPopup.qml");

StreamController<DesktopKnockActionRecord>& actionController() {
  static StreamController<DesktopKnockActionRecord> controller;
  return controller;
}

void listenToHost() {
  listenToHostPopup(kChannel, QStringLiteral("knockId"),
                    [](const QString& name, const QString& knockId) {
                      if (const auto action = desktopKnockActionFrom(name))
                        actionController().add({*action, knockId});
                    });
}

QCoro::Task<void> invokeHost(QString method, QVariantMap arguments, QString failureLine) {
  return invokeHostPopup(packageLogCategory(), kChannel, std::move(method), std::move(arguments),
                         std::move(failureLine));
}

ServiceLocator& locatorOr(ServiceLocator* locator) { return locator ? *locator : getIt(); }
}  // namespace

QString enumText(DesktopKnockAction action) {
  return QStringLiteral("DesktopKnockAction.") + QLatin1String(kActionNames[size_t(action)]);
}

std::optional<DesktopKnockAction> desktopKnockActionFrom(const QString& name) {
  const auto index = hostPopupActionIndex(kActionNames, name);
  return index ? std::optional(DesktopKnockAction(*index)) : std::nullopt;
}

QVariantMap DesktopKnockAlert::showArguments(const Popup& p) {
  QVariantMap map{{"knockId", p.knockId},
                  {"name", p.name},
                  {"text", QStringLiteral("is knocking")},
                  {"initials", p.initials},
                  {"color", qint64(p.color.rgba())},
                  {"notNow", QStringLiteral("Not now")},
                  {"letIn", QStringLiteral("Let in")}};
  if (p.photoUrl) map.insert(QStringLiteral("photoUrl"), *p.photoUrl);
  return map;
}

QCoro::Task<void> DesktopKnockAlert::show(const Popup& popup) {
  listenToHost();
  return invokeHost(QStringLiteral("show"), showArguments(popup),
                    QStringLiteral("Office: knock popup failed "));
}

QCoro::Task<void> DesktopKnockAlert::hide(const QString& knockId) {
  QVariantMap arguments;
  arguments.insert(QStringLiteral("knockId"), knockId);
  return invokeHost(QStringLiteral("hide"), std::move(arguments),
                    QStringLiteral("Office: knock alert hide failed "));
}

Stream<DesktopKnockActionRecord> DesktopKnockAlert::actions() {
  listenToHost();
  return actionController().stream();
}

// ---- OfficeKnocks ----

OfficeKnocks& OfficeKnocks::instance() {
  static auto* knocks = [] {
    auto* k = new OfficeKnocks();
    k->inFront = [] { return AppLifecycle::instance().isResumed(); };
    k->popupOpener = []() -> QCoro::Task<void> {
      const QVariantMap properties;
      auto dialog =
          AppRouter::showDialog(kPopupUrl, properties, true, QString::fromLatin1(popupRoute));
      co_await std::move(dialog);
    };
    k->popupCloser = [] {
      Navigator* navigator = DesktopWindows::instance().mainNavigator();
      if (navigator && !navigator->routes().isEmpty() &&
          navigator->routes().last() == QLatin1String(popupRoute))
        navigator->pop();
    };
    return k;
  }();
  return *knocks;
}

OfficeKnocks* OfficeKnocks::create(QQmlEngine*, QJSEngine*) {
  OfficeKnocks* knocks = &instance();
  QJSEngine::setObjectOwnership(knocks, QJSEngine::CppOwnership);
  return knocks;
}

void OfficeKnocks::start(const QString& myId, ServiceLocator* locator) {
  stop();
  OfficeKnocks& k = instance();
  k.myId_ = myId;
  k.locator_ = locator;
  k.watching_ = true;
  ServiceLocator& services = locatorOr(locator);
  if (services.isRegistered<StreamRealtimeEventsUseCase>() &&
      services.isRegistered<ParseKnockEventUseCase>()) {
    auto parse = services.get<ParseKnockEventUseCase>();
    k.events_ = services.get<StreamRealtimeEventsUseCase>()->call().listen(
        [parse](const RealtimeEvent& event) {
          if (const auto knock = parse->call(event.body)) instance().onEvent(*knock);
        });
  }
  k.actions_ = DesktopKnockAlert::actions().listen(
      [](const DesktopKnockActionRecord& record) { instance().onAlertAction(record); });
  k.lifecycle_ = QObject::connect(&AppLifecycle::instance(), &AppLifecycle::changed, &k,
                                  [](AppLifecycleState state) {
                                    if (state == AppLifecycleState::resumed) instance().present();
                                  });
  // The office may have read its lobby before the watch began (the member's applications came
  // after it): a knock already waiting at the member's door rings now, not at a later reload.
  // A lobby left from before the member's last end is not read: after an organisation switch the
  // watch starts again before the office has read the new organisation's lobby, and a knock still
  // waiting at the old organisation's door is not the member's to answer here.
  if (const OfficeController* office = OfficeController::found())
    if (const OfficeLobbyEntity* lobby = office->currentLobby()) lobbyRead(*lobby);
}

void OfficeKnocks::stop() {
  OfficeKnocks& k = instance();
  k.watching_ = false;
  k.alerted_.clear();
  k.events_.cancel();
  k.actions_.cancel();
  QObject::disconnect(k.lifecycle_);
  k.close();
}

bool OfficeKnocks::ringsForMe(const OfficeKnockEventEntity& event) const {
  if (event.knock.incoming) return true;
  const OfficeController* office = OfficeController::found();
  const OfficeLobbyEntity* lobby = office ? office->currentLobby() : nullptr;
  if (!lobby) return false;
  const OfficeEntity* door = lobby->office(event.knock.roomId);
  return door && door->mine;
}

void OfficeKnocks::lobbyRead(const OfficeLobbyEntity& lobby) {
  OfficeKnocks& k = instance();
  if (!k.watching_) return;
  for (const OfficeEntity& door : lobby.offices) {
    if (!door.mine || !door.knockId) continue;
    k.onEvent({{*door.knockId, door.id, OfficeKnockState::waiting, door.knocker, true}, true});
  }
}

void OfficeKnocks::onEvent(const OfficeKnockEventEntity& event) {
  if (event.isNew && event.knock.state == OfficeKnockState::waiting) {
    // The member's own knock on a colleague's door, or a knock on a door that is not theirs.
    if (event.knock.knocker && event.knock.knocker->id == myId_) return;
    if (!ringsForMe(event)) return;
    // Brought again (by a lobby read and its event, or by an event delivered twice): answered or
    // alerting already, it does not ring a second time.
    if (alerted_.contains(event.knock.id)) return;
    alerted_.insert(event.knock.id);
    close();
    current_ = event.knock;
    emit currentChanged();
    startSound();
    present();
    return;
  }
  if (current_ && current_->id == event.knock.id && event.knock.state != OfficeKnockState::waiting)
    close();
}

std::optional<OfficePersonEntity> OfficeKnocks::knockerOf() const {
  if (!current_) return std::nullopt;
  if (current_->knocker) return current_->knocker;
  if (const OfficeController* office = OfficeController::found())
    if (const OfficeLobbyEntity* lobby = office->currentLobby())
      if (const OfficeEntity* door = lobby->office(current_->roomId)) return door->knocker;
  return std::nullopt;
}

QString OfficeKnocks::knockerName() const {
  const auto knocker = knockerOf();
  return knocker ? knocker->name : QStringLiteral("Someone");
}

QVariantMap OfficeKnocks::knockerRow() const {
  const auto knocker = knockerOf();
  return knocker ? office_rows::person(*knocker) : QVariantMap();
}

void OfficeKnocks::present() {
  if (!current_) return;
  if (inFront && inFront()) {
    hideAlert();
    openPopup();
    return;
  }
  if (alertShown_) return;
  alertShown_ = true;
  const QString name = knockerName();
  const auto knocker = knockerOf();
  std::optional<QString> photo;
  if (knocker && knocker->photo) photo = knocker->photo;
  detachLogged(DesktopKnockAlert::show({office_layout::tintOf(name), office_layout::initials(name),
                                        current_->id, name, photo}),
               "showing the knock alert");
}

void OfficeKnocks::openPopup() {
  if (popupOpen_) return;
  if (!AppRouter::hasNavigationContext()) return;
  popupOpen_ = true;
  const QString knockId = current_->id;
  detachLogged(
      [](QString knockId) -> QCoro::Task<void> {
        co_await instance().popupOpener();
        // Closed by its shade: the knock stays and keeps ringing until answered or ended.
        OfficeKnocks& k = instance();
        if (k.current_ && k.current_->id == knockId) k.popupOpen_ = false;
      }(knockId),
      "the knock popup");
}

void OfficeKnocks::popupClosed() { popupOpen_ = false; }

void OfficeKnocks::hideAlert() {
  if (!alertShown_) return;
  alertShown_ = false;
  if (current_) detachLogged(DesktopKnockAlert::hide(current_->id), "hiding the knock alert");
}

void OfficeKnocks::close() {
  hideAlert();
  const bool had = current_.has_value();
  current_.reset();
  stopSound();
  if (popupOpen_) {
    popupOpen_ = false;
    if (popupCloser) popupCloser();
  }
  if (had) emit currentChanged();
}

void OfficeKnocks::onAlertAction(const DesktopKnockActionRecord& record) {
  if (!current_ || record.knockId != current_->id) return;
  alertShown_ = false;  // the host closed its alert itself
  switch (record.action) {
    case DesktopKnockAction::admit:
      detachLogged(answer(*current_, true), "answering a knock");
      break;
    case DesktopKnockAction::decline:
      detachLogged(answer(*current_, false), "answering a knock");
      break;
    case DesktopKnockAction::open:
      present();
      break;
  }
}

void OfficeKnocks::answerFromPopup(bool admit) {
  if (current_) detachLogged(answer(*current_, admit), "answering a knock");
}

QCoro::Task<void> OfficeKnocks::answer(OfficeKnockEntity knock, bool admit) {
  if (current_ && current_->id == knock.id) close();
  ServiceLocator* locator = locator_;
  const auto useCase = locatorOr(locator).get<AnswerKnockUseCase>();
  const AnswerKnockUseCaseParams params{knock.roomId, admit, knock.id};
  const quint64 generation = MemberLifetime::instance().generation();
  const Either<OfficeLobbyEntity> result = co_await useCase->call(params);
  if (!result) {
    if (AppRouter::hasNavigationContext())
      AppRouter::showSnackBar(QStringLiteral("Couldn't answer the knock"), true);
    co_return;
  }
  // The member switched organisation meanwhile: the old office's lobby and call are not theirs.
  if (generation != MemberLifetime::instance().generation()) co_return;
  if (OfficeController* office = OfficeController::found()) office->setLobby(*result, generation);
  if (admit)
    OfficeController::enterRoomCall(knock.roomId, QStringLiteral("Your office"), false, false,
                                    locator);
}

void OfficeKnocks::startSound() {
  if (playing_) return;
  playing_ = true;
  emit soundChanged();
  if (!player_) {
    player_ = new SoundPlayer(this);
    // The player reports what goes wrong (a missing asset, no audio device) through its error
    // signal, never by throwing.
    connect(player_, &SoundPlayer::errorOccurred, this, [](const QString& text) {
      consoleLog(QStringLiteral("Office: knock sound failed ") + text);
    });
    player_->setLooping(true);
  }
  player_->setSource(QUrl(QStringLiteral("qrc:/Tarvo/Office/assets/sounds/knock.wav")));
  player_->play();
}

void OfficeKnocks::stopSound() {
  if (!playing_) return;
  playing_ = false;
  emit soundChanged();
  if (player_) player_->stop();
}

#include "moc_office_knocks.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
