/*
 * Turns the member's session stream into list rows, revokes sessions, and carries a scanned
 * sign-in from code to answer. The rows change only when the stream emits; a synchronisation just
 * reports how it ended, so getSessions must have subscribed before a sync can show in the list. A
 * scan enters through deepLinkFromQrCode or scanCallRecord, meets in initScanCode, which fills
 * scannedDevice_, and then askToPair puts the question whose answers read that field again. One
 * pointer shared by the whole program tells which page is in front, and pairingStarted_ on that
 * page decides whether a call-recorder link may ask there.
 */
#include "account/device_manager_controller.h"

#include "account/app_popup.h"
#include "account/launch.h"
#include "account_domain/usecases/device_manager_usecases.h"
#include "account_domain/usecases/organizations_usecases.h"
#include "common/logger.h"
#include "common/parser.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "ui_kit/routing/app_popup.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <utility>

// Gives a lower-case platform key without spaces when the session belongs to the app, and nullopt
// for other sessions. The user agent is tried first and the device name only if it does not match.
// For example "Tarvo/2.0 (Desktop; Mac OS X 14.1)" captures "Mac OS X", which becomes "macosx" and
// then "macos".
std::optional<QString> DeviceManagerController::appPlatform(
    const std::optional<QString>& deviceName, const std::optional<QString>& userAgent) {
  // The platform is the second field inside the brackets. The group is lazy so that a version
  // after it stays out of the capture: "Windows 11" yields "Windows". Being static, the pattern is
  // built once.
  static const QRegularExpression agent(
      QStringLiteral(R"(^Tarvo/\S+ \([^;]*;\s*([A-Za-z ]+?)(?:\s+[\d.]+)?\s*(?:;|\)))"),
      QRegularExpression::CaseInsensitiveOption);
  // Anchored at both ends, so "Safari on iOS" is not taken for the app; only isMobile looks at
  // such names.
  static const QRegularExpression browser(QStringLiteral("^Unknown Browser on (iOS|Android)$"),
                                          QRegularExpression::CaseInsensitiveOption);
  QString candidate;
  // An absent user agent or name is matched as an empty string, which neither pattern accepts, so
  // two absent values end in nullopt.
  if (auto m = agent.match(userAgent.value_or(QString())); m.hasMatch())
    candidate = m.captured(1);
  else if (auto b = browser.match(deviceName.value_or(QString())); b.hasMatch())
    candidate = b.captured(1);
  else
    return std::nullopt;
  // Case and spaces go first, because the comparisons in isMobile and the keys of the label table
  // in displayName are lower-case single words.
  QString platform = candidate.toLower().remove(QLatin1Char(' '));
  if (platform.startsWith(QLatin1String("macos"))) platform = QStringLiteral("macos");
  return platform;
}

// A recognised app platform settles the answer by itself, so a macOS app session is not mobile
// whatever its device name says. Without one the ending of the name decides: "Safari on iOS" is
// mobile, "Safari on macOS" is not, and a missing name counts as not mobile.
bool DeviceManagerController::isMobile(const std::optional<QString>& deviceName,
                                       const std::optional<QString>& userAgent) {
  if (auto platform = appPlatform(deviceName, userAgent))
    return *platform == QLatin1String("ios") || *platform == QLatin1String("android");
  if (!deviceName) return false;
  static const QRegularExpression mobile(QStringLiteral(" on (iOS|Android)$"),
                                         QRegularExpression::CaseInsensitiveOption);
  return mobile.match(*deviceName).hasMatch();
}

// App sessions get a translated "app on platform" text; others show their device name as it came,
// or "-" when it is missing or empty, so a row has a title either way.
QString DeviceManagerController::displayName(const std::optional<QString>& deviceName,
                                             const std::optional<QString>& userAgent) {
  const auto platform = appPlatform(deviceName, userAgent);
  if (!platform) return deviceName && !deviceName->isEmpty() ? *deviceName : QStringLiteral("-");
  static const QHash<QString, QString> labels{{"ios", "iOS"},
                                              {"android", "Android"},
                                              {"macos", "macOS"},
                                              {"windows", "Windows"},
                                              {"linux", "Linux"}};
  // A platform outside the table is shown by its own key, so "freebsd" would appear in lower case
  // rather than as a blank.
  const QString label = labels.value(*platform, *platform);
  const bool mobile = *platform == QLatin1String("ios") || *platform == QLatin1String("android");
  return ::tr(mobile ? QStringLiteral("mobile_app_on") : QStringLiteral("desktop_app_on"), {label});
}

// Leaves out the session this app itself runs in and those without a sign-in method, so the result
// can be shorter than the input; the order is kept. It is static and touches no controller state.
QList<AccountSessionViewItem> DeviceManagerController::toRows(
    const QList<AccountSessionEntity>& sessions) {
  QList<AccountSessionViewItem> rows;
  for (const AccountSessionEntity& s : sessions) {
    if (s.isCurrent || !s.authMethod) continue;
    AccountSessionViewItem row;
    row.id = s.id.value_or(QString());
    row.title = displayName(s.deviceName, s.userAgent);
    row.ipAddress = s.ipAddress.value_or(QStringLiteral("-"));
    row.authMethod = s.authMethod;
    // A creation time that cannot be converted leaves createdAt unset, and sessionsForView then
    // shows the address alone.
    if (auto date = toLocalDateTime(s.createdAt)) row.createdAt = formatToDisplay(*date);
    row.isMobile = isMobile(s.deviceName, s.userAgent);
    rows << row;
  }
  return rows;
}

// Builds the maps that getSessions hands to the row model. The "id" entry is the key the model
// matches rows by, so renaming it here means renaming it there too.
QVariantList DeviceManagerController::sessionsForView() const {
  QVariantList list;
  for (const AccountSessionViewItem& row : sessions_) {
    QString second = row.ipAddress;
    if (row.createdAt && !row.createdAt->isEmpty())
      second += QStringLiteral(" / ") + *row.createdAt;
    list << QVariantMap{
        {"id", row.id},
        {"title", row.title},
        {"subtitle", second},
        {"authLabelKey",
         row.authMethod ? sessionAuthMethodLabelKey(sessionAuthMethodFromString(row.authMethod))
                        : QString()},
        {"isMobile", row.isMobile}};
  }
  return list;
}

// Before the first successful scan the map is empty, not filled with blank entries. Afterwards a
// missing name or address turns into an empty string, so a page can bind them without testing for
// null.
QVariantMap DeviceManagerController::scannedDeviceForView() const {
  if (!scannedDevice_) return {};
  return {{"sessionId", scannedDevice_->sessionId},
          {"deviceName", scannedDevice_->deviceName.value_or(QString())},
          {"ipAddress", scannedDevice_->ipAddress.value_or(QString())},
          {"isNearby", scannedDevice_->isNearby}};
}

DeviceManagerController::DeviceManagerController(QObject* parent) : BaseGetXController(parent) {
  // refreshing() is computed from the header's state and stored nowhere, so its change signal has
  // to be passed on from there. It may fire when the value stays the same, since other header
  // states signal too.
  connect(sessionsPageLoader.refreshController(), &RefreshController::headerStateChanged, this,
          &DeviceManagerController::refreshingChanged);
}

bool DeviceManagerController::refreshing() const {
  // The synchronisation when the page opens ends the loader's refresh without starting it; only a
  // pull starts it.
  return sessionsPageLoader.refreshController()->headerState() ==
         RefreshController::IndicatorState::Processing;
}

void DeviceManagerController::pullToRefresh() {
  // A second pull during a running one would otherwise send a second synchronisation.
  if (refreshing()) return;
  // The refresh starts before the request, because the request's completion is what ends it.
  sessionsPageLoader.refreshController()->startRefresh();
  syncSessions();
}

// Can be called again at will: it drops the old subscription first, so a list is not handled
// twice. allowScannedDevice relies on this to reload after a pairing.
void DeviceManagerController::getSessions() {
  sessionsSubscription_.cancel();
  // Forgetting the last list makes the first one of the new subscription go through even when it
  // equals what was shown before.
  lastEmitted_.reset();
  sessionsSubscription_ = getUseCase<StreamAccountSessionUseCase>()->callStream().listen(
      [this](const QList<AccountSessionEntity>& list) {
        // Compares the raw entities, before filtering, so a repeated list costs neither a rebuild
        // nor a signal.
        if (lastEmitted_ && *lastEmitted_ == list) return;
        lastEmitted_ = list;
        sessions_ = toRows(list);
        // Updating by key instead of resetting the model lets unchanged sessions keep their rows.
        // The model is updated before the signal, so listeners find both forms of the list in
        // step.
        sessionRows_.setRowsByKey(sessionsForView(), QStringLiteral("id"));
        emit sessionsChanged();
      });
  syncSessions();
}

// Holds no busy identifier. The result carries no rows; success or failure alike is reported to
// the loader, so that a failed request also ends the pull's refresh.
void DeviceManagerController::syncSessions() {
  launchUseCaseNoParams<void>(getUseCase<SyncAccountSessionsUseCase>(), {},
                              [this](const Either<void>& result) {
                                sessionsPageLoader.onLoadComplete(false, !result.has_value());
                              });
}

// On failure the list and the caller's callback are left alone, and launchGuarded shows the error.
// launchNoReturn calls back only while the controller exists, which is why the lambda may capture
// this.
void DeviceManagerController::revokeSession(const QString& id,
                                            const std::function<void()>& onSuccess) {
  launchNoReturn(this, getUseCase<RevokeSessionUseCase>(), RevokeSessionParams{id},
                 QStringList{QStringLiteral("revokeSessionPendingId")},
                 [this, onSuccess](const Either<void>& result) {
                   if (!result) return;
                   if (onSuccess) onSuccess();
                   syncSessions();
                 });
}

// Uses a busy identifier of its own, so revoking one session and revoking all do not count as the
// same pending action.
void DeviceManagerController::revokeAllSessions(const std::function<void()>& onSuccess) {
  launchUseCaseNoParams<void>(getUseCase<RevokeAllSessionsUseCase>(),
                              {QStringLiteral("revokeAllSessionsPendingId")},
                              [this, onSuccess](const Either<void>& result) {
                                if (!result) return;
                                if (onSuccess) onSuccess();
                                syncSessions();
                              });
}

void DeviceManagerController::deepLinkFromQrCode(
    const std::optional<QString>& code,
    const std::function<void(const ScanQrAuthResultEntity&)>& onScanned) {
  if (!code) return;
  // Strict mode makes a malformed code invalid; the tolerant default would try to repair it.
  const QUrl url(*code, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("tarvo") ||
      url.host() != QLatin1String("qr-login"))
    return;
  const QUrlQuery query(url);
  if (!query.hasQueryItem(QStringLiteral("sid")) || !query.hasQueryItem(QStringLiteral("n")))
    return;
  // Full decoding turns percent escapes back into characters, so "a%2Bb" is sent as "a+b".
  const QString sid = query.queryItemValue(QStringLiteral("sid"), QUrl::FullyDecoded);
  const QString nonce = query.queryItemValue(QStringLiteral("n"), QUrl::FullyDecoded);
  // The nonce proves the scan; it stays out of the log.
  consoleLog(QStringLiteral("deepLinkFromQrCode ") + sid);
  initScanCode(nonce, onScanned, sid);
}

// Mind the argument order: the nonce comes first here, while the request's parameters start with
// the session. A failed scan returns early and leaves the device of the last successful one in
// place.
void DeviceManagerController::initScanCode(
    const QString& nonce, const std::function<void(const ScanQrAuthResultEntity&)>& onScanned,
    const QString& sessionId) {
  launchUseCase<ScanQrAuthResultEntity, ScanQrAuthParams>(
      getUseCase<ScanQrAuthUseCase>(), {sessionId, nonce}, {QStringLiteral("scanQrAuthPendingId")},
      [this, onScanned, sessionId](const Either<ScanQrAuthResultEntity>& result) {
        if (!result) return;
        // The service may answer without a device. The scan still counts: name and address stay
        // empty and the device is not called nearby.
        const auto device = result->webDevice;
        SessionDeviceViewItem item;
        item.sessionId = sessionId;
        item.deviceName = device ? device->deviceName : std::nullopt;
        item.ipAddress = device ? device->ipAddress : std::nullopt;
        item.isNearby = item.ipAddress ? isOnSameSubnet(*item.ipAddress) : false;
        // Stored and announced before the callback runs, because askToPair, called from it, reads
        // scannedDevice_.
        scannedDevice_ = item;
        emit scannedDeviceChanged();
        if (onScanned) onScanned(*result);
      });
}

bool DeviceManagerController::isOnSameSubnet(const QString& ip) const {
  const QStringList parts = ip.split(QLatin1Char('.'));
  if (parts.size() != 4) return false;
  QStringList addresses;
  if (interfaceAddresses) {
    addresses = interfaceAddresses();
  } else {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
      if (!a.isLoopback() && !a.isLinkLocal()) addresses << a.toString();
  }
  for (const QString& address : addresses) {
    const QStringList mine = address.split(QLatin1Char('.'));
    // The size test comes first so that an IPv6 address of this machine, which has no dots, is
    // passed over instead of being indexed out of range.
    if (mine.size() >= 3 && mine[0] == parts[0] && mine[1] == parts[1] && mine[2] == parts[2])
      return true;
  }
  return false;
}

// Approves in two steps: it looks up the current organization, then sends its identifier with the
// session. The sessions are synchronised only after the service agreed.
void DeviceManagerController::acceptConnect(const QString& sessionId,
                                            std::function<void()> onSuccess) {
  QPointer<DeviceManagerController> self(this);
  auto organizations = getUseCase<GetCurrentOrganizationUseCase>();
  // The coroutine takes its values as parameters, which live in its frame. The lambda object
  // itself is gone after the first suspension, so captures could not be used beyond it.
  [](QPointer<DeviceManagerController> self,
     std::shared_ptr<GetCurrentOrganizationUseCase> organizations, QString sessionId,
     std::function<void()> onSuccess) -> QCoro::Task<void> {
    const CurrentOrganization organization = co_await organizations->call();
    // The controller may have been destroyed during the lookup; nothing is sent then.
    if (!self) co_return;
    AcceptQrAuthParams params{sessionId, organization.organizationId};
    launchNoReturn(self.data(), self->getUseCase<AcceptQrAuthUseCase>(), params,
                   QStringList{QStringLiteral("acceptPairingPendingId")},
                   [self, onSuccess](const Either<void>& result) {
                     if (!result || !self) return;
                     if (onSuccess) onSuccess();
                     self->syncSessions();
                   });
  }(self, organizations, sessionId, std::move(onSuccess));
}

// Unlike acceptConnect it neither looks up an organization nor synchronises afterwards. A failure
// skips the callback.
void DeviceManagerController::denyConnect(const QString& sessionId,
                                          const std::function<void()>& onSuccess) {
  launchNoReturn(this, getUseCase<DenyQrAuthUseCase>(), DenyQrAuthParams{sessionId},
                 QStringList{QStringLiteral("denyPairingPendingId")},
                 [onSuccess](const Either<void>& result) {
                   if (result && onSuccess) onSuccess();
                 });
}

void DeviceManagerController::askToRevoke(const QString& id) {
  const QPointer self(this);
  // A fresh route name for the question lets revokeSessionFromView close exactly this one later,
  // rather than whatever is on top by then.
  revokeRoute_ = ui_kit::AppPopup::generatedRouteName();
  ui_kit::AppPopup::openMessagePopupWidget(
      {}, QStringLiteral("ok"), QStringLiteral("revoke_session_description"), false, false,
      QStringLiteral("unplugIcon"), {},
      [self, id] {
        if (self) self->revokeSessionFromView(id);
      },
      revokeRoute_, QStringLiteral("revoke_session"),
      QStringList{QStringLiteral("revokeSessionPendingId")});
}

void DeviceManagerController::revokeSessionFromView(const QString& id) {
  // The question stays up while its revoke runs; a second "ok" meanwhile sends nothing.
  if (containPendingKey(QStringLiteral("revokeSessionPendingId"))) return;
  revokeSession(id, [this] {
    // The name is taken out and cleared in one step, so it is used for one close only. It is empty
    // when the revoke was started without the question.
    if (!revokeRoute_.isEmpty()) AppRouter::close(std::exchange(revokeRoute_, {}));
    emit sessionRevoked();
    AppRouter::showSnackBar(QStringLiteral("revoke_session_success"));
  });
}

// No question's route is closed here and sessionRevoked is not emitted; the refreshed list and the
// snack bar are the only signs of success.
void DeviceManagerController::revokeAllFromView() {
  if (containPendingKey(QStringLiteral("revokeAllSessionsPendingId"))) return;
  revokeAllSessions([] { AppRouter::showSnackBar(QStringLiteral("all_done_revoked")); });
}

void DeviceManagerController::openScanner() {
  pairingStarted_ = true;
  AppPopup::openScanCardWidgetPopUp(
      [self = QPointer(this)](const QString& code) {
        // The scanner's own sheet closes, in the window that shows it; never a route opened over
        // it meanwhile, nor what another window has in front.
        AppRouter::close(QString::fromLatin1(AppPopup::scannerRouteName));
        if (self) self->scanFromView(code);
      },
      [self = QPointer(this)] {
        // The pairing the member started ends with the scanner, a code read or not: a recorder link
        // arriving later, with the page still in front, asks nothing.
        if (self) self->pairingStarted_ = false;
      });
}

void DeviceManagerController::scanFromView(const QString& code) {
  // The result can be ignored because initScanCode has already put the device into scannedDevice_,
  // where askToPair looks.
  deepLinkFromQrCode(code, [this](const ScanQrAuthResultEntity&) { askToPair(); });
}

void DeviceManagerController::askToPair() {
  if (!scannedDevice_) return;
  const QPointer self(this);
  AppPopup::openDeviceParingPopupWidget(
      QStringLiteral("pairDevicesIcon"),
      [self] {
        if (self) self->allowScannedDevice();
      },
      [self] {
        if (self) self->denyScannedDevice();
      },
      std::nullopt, *scannedDevice_);
}

namespace {
// One slot for the whole program, made on first use. It empties itself when the page is destroyed,
// so its readers get null rather than a dangling pointer.
QPointer<DeviceManagerController>& expecting() {
  static QPointer<DeviceManagerController> page;
  return page;
}
}  // namespace

bool DeviceManagerController::expectsCallRecord() const { return expecting() == this; }

// A page can give up only its own claim. If page B has taken over from page A, a late "false" from
// A equals what A already reports and returns early, so B stays in front.
void DeviceManagerController::setExpectsCallRecord(bool expects) {
  if (expects == expectsCallRecord()) return;
  if (expects)
    expecting() = this;
  else
    expecting() = nullptr;
  emit expectsCallRecordChanged();
}

// Needs both a page in front and a pairing started on it; pageInFront asks for the first alone.
DeviceManagerController* DeviceManagerController::expectingCallRecord() {
  return expecting() && expecting()->pairingStarted_ ? expecting().data() : nullptr;
}

DeviceManagerController* DeviceManagerController::pageInFront() { return expecting(); }

// The link's values arrive already taken apart, so this joins the QR path at initScanCode.
void DeviceManagerController::scanCallRecord(const QString& sessionId, const QString& nonce) {
  // One link per pairing the member started: a second one asks nothing.
  pairingStarted_ = false;
  // The question names the device the service reports for the session, as a QR sign-in does: a
  // link anyone can make must not borrow the name of the member's own recorder.
  initScanCode(
      nonce, [this](const ScanQrAuthResultEntity&) { askToPair(); }, sessionId);
}

void DeviceManagerController::allowScannedDevice() {
  if (!scannedDevice_) return;
  // The paired device is one of the member's sessions from now on: the list shows it at once.
  acceptConnect(scannedDevice_->sessionId, [self = QPointer(this)] {
    AppRouter::showSnackBar(QStringLiteral("device_pair_success"));
    // getSessions rather than syncSessions, so that the list is subscribed anew and its first
    // emission is taken even if unchanged.
    if (self) self->getSessions();
  });
}

void DeviceManagerController::denyScannedDevice() {
  if (!scannedDevice_) return;
  denyConnect(scannedDevice_->sessionId,
              [] { AppRouter::showSnackBar(QStringLiteral("device_pair_decline")); });
}

void DeviceManagerController::onNewEvent(const EventViewModel& event) {
  consoleLog(QStringLiteral("onNewEvent receipted ") + event.tag + QStringLiteral(" and ") +
             event.payload.toString());
}

// Pages created in QML are objects of their own, apart from this one; links find those through
// expecting(). Ask for the instance on each use instead of keeping the reference, since it lasts
// no longer than the member.
DeviceManagerController& deviceController() {
  auto& registry = ControllerRegistry::instance();
  auto found = registry.find<DeviceManagerController>();
  // The member's device sessions: the next member's settings make a fresh one.
  if (!found) found = registry.putForMember(std::make_shared<DeviceManagerController>());
  return *found;
}

#include "moc_device_manager_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
