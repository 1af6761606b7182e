#pragma once
// The member's other signed-in devices: the list, revoking one or all, and approving or denying a
// new device's sign-in whose QR code the member scanned in the app.
#include "account_domain/entities/account_session_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/util/infinite_page_loader.h"
#include "ui_kit/util/variant_rows_model.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

// One row of the list.
struct AccountSessionViewItem {
  QString id;  // empty when the session had none
  QString title;
  QString ipAddress;  // "-" when absent
  std::optional<QString> authMethod;
  std::optional<QString> createdAt;
  bool isMobile = false;
  TARVO_VALUE(AccountSessionViewItem, id, title, ipAddress, authMethod, createdAt, isMobile)
};

// The device found by the last successful scan.
struct SessionDeviceViewItem {
  QString sessionId;
  std::optional<QString> deviceName;
  std::optional<QString> ipAddress;
  bool isNearby = false;
  TARVO_VALUE(SessionDeviceViewItem, sessionId, deviceName, ipAddress, isNearby)
};

class DeviceManagerController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  // The rows as the page shows them, keyed by session, so that rows come and go animated.
  Q_PROPERTY(QAbstractListModel* sessions READ sessionRows CONSTANT)
  Q_PROPERTY(QVariantMap scannedDevice READ scannedDeviceForView NOTIFY scannedDeviceChanged)
  // Set by the full device page while the member has it in front of them. A call-recorder link
  // asks to approve a sign-in only on such a page, and only once the member started a pairing
  // there (the add-device button); each start takes one link.
  Q_PROPERTY(bool expectsCallRecord READ expectsCallRecord WRITE setExpectsCallRecord NOTIFY
                 expectsCallRecordChanged)
  // A pull's synchronisation runs: the pull-to-refresh header says "refreshing" meanwhile.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
public:
  explicit DeviceManagerController(QObject* parent = nullptr);

  bool expectsCallRecord() const;
  void setExpectsCallRecord(bool expects);
  // The device page in front on which the member started a pairing, or null.
  static DeviceManagerController* expectingCallRecord();
  // The full device page in front, whether or not a pairing was started on it; or null.
  static DeviceManagerController* pageInFront();

  const QList<AccountSessionViewItem>& sessions() const { return sessions_; }
  const std::optional<SessionDeviceViewItem>& scannedDevice() const { return scannedDevice_; }
  QVariantList sessionsForView() const;
  QAbstractListModel* sessionRows() { return &sessionRows_; }
  QVariantMap scannedDeviceForView() const;
  InfinitePageLoader sessionsPageLoader;

  Q_INVOKABLE void getSessions();
  Q_INVOKABLE void syncSessions();
  bool refreshing() const;
  // The list was pulled far enough: synchronises unless a pull's synchronisation already runs.
  Q_INVOKABLE void pullToRefresh();
  void revokeSession(const QString& id, const std::function<void()>& onSuccess);
  void revokeAllSessions(const std::function<void()>& onSuccess);
  // Checks a scanned code ("tarvo://qr-login?sid=…&n=…") and tells the service of the scan; other
  // codes are ignored without a word.
  void deepLinkFromQrCode(const std::optional<QString>& code,
                          const std::function<void(const ScanQrAuthResultEntity&)>& onScanned);
  void initScanCode(const QString& nonce,
                    const std::function<void(const ScanQrAuthResultEntity&)>& onScanned,
                    const QString& sessionId);
  void acceptConnect(const QString& sessionId, std::function<void()> onSuccess = {});
  void denyConnect(const QString& sessionId, const std::function<void()>& onSuccess = {});

  // For the page: the same operations with the snack bars the page shows.
  // A row's tap: the kit's message asks whether to revoke that device; its "ok" revokes and the
  // message stays until the service has agreed, then closes.
  Q_INVOKABLE void askToRevoke(const QString& id);
  Q_INVOKABLE void revokeSessionFromView(const QString& id);
  Q_INVOKABLE void revokeAllFromView();
  // The add-device button: the scanner sheet; the code it reads closes it and is checked, and a
  // device found asks the member whether it may sign in.
  Q_INVOKABLE void openScanner();
  Q_INVOKABLE void scanFromView(const QString& code);
  // The call-recorder app's sign-in request (its link's "sid" and "nonce"): told to the service as
  // scanned, then shown for approval under the deployment's name of that app.
  Q_INVOKABLE void scanCallRecord(const QString& sessionId, const QString& nonce);
  Q_INVOKABLE void allowScannedDevice();
  Q_INVOKABLE void denyScannedDevice();

  // The machine's addresses (loopback and link-local left out); tests give their own.
  std::function<QStringList()> interfaceAddresses;

  static std::optional<QString> appPlatform(const std::optional<QString>& deviceName,
                                            const std::optional<QString>& userAgent);
  static bool isMobile(const std::optional<QString>& deviceName,
                       const std::optional<QString>& userAgent);
  static QString displayName(const std::optional<QString>& deviceName,
                             const std::optional<QString>& userAgent);
  bool isOnSameSubnet(const QString& ip) const;
  static QList<AccountSessionViewItem> toRows(const QList<AccountSessionEntity>& sessions);

signals:
  void refreshingChanged();
  void sessionsChanged();
  void scannedDeviceChanged();
  void expectsCallRecordChanged();
  // A device was revoked from the page (its question has closed).
  void sessionRevoked();

protected:
  void onNewEvent(const EventViewModel& event) override;

private:
  QString revokeRoute_;          // the revoke question's route while it is up
  bool pairingStarted_ = false;  // the member pressed the add-device button on this page
  // The pair question for the scanned device, whose answers go to this controller while it lives.
  void askToPair();

  QList<AccountSessionViewItem> sessions_;
  VariantRowsModel sessionRows_;
  std::optional<QList<AccountSessionEntity>> lastEmitted_;
  std::optional<SessionDeviceViewItem> scannedDevice_;
  Subscription sessionsSubscription_;
};

// The application-wide instance that serves the QR operations of links.
DeviceManagerController& deviceController();
