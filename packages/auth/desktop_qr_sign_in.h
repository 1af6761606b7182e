#pragma once
// The desktop QR sign-in pane: starts a session at the service, shows its code, asks in a loop
// whether a signed-in phone approved it, renews an expired code, and cancels the session it
// replaces or leaves. A generation number stops an older start or loop from touching the pane.
#include "auth_domain/entities/auth_entities.h"
#include "common/domain_resources/core/failure.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The pane's time: now, and a pause. Tests use a clock that moves on by itself.
class QrClock {
public:
  virtual ~QrClock() = default;
  virtual std::chrono::milliseconds now() = 0;
  virtual QCoro::Task<void> sleep(std::chrono::milliseconds duration) = 0;
  static std::shared_ptr<QrClock> system();
};

class DesktopQrSignInController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString stage READ stageName NOTIFY stageChanged)
  Q_PROPERTY(QString payload READ payload NOTIFY stageChanged)
  Q_PROPERTY(bool hasSession READ hasSession NOTIFY stageChanged)
  Q_PROPERTY(QString note READ note NOTIFY stageChanged)
  Q_PROPERTY(QString domainName READ domainName WRITE setDomainName NOTIFY domainNameChanged)
public:
  enum class Stage { loading, showing, scanned, signingIn, denied, failed };
  enum class Next { poll, renew, stop };

  explicit DesktopQrSignInController(QObject* parent = nullptr);
  ~DesktopQrSignInController() override;

  Stage stage() const { return stage_; }
  QString stageName() const;
  QString payload() const { return session_ ? session_->qrPayload : QString(); }
  bool hasSession() const { return session_.has_value(); }
  QString note() const;
  QString domainName() const { return domainName_; }
  void setDomainName(const QString& domain);
  int generation() const { return generation_; }
  // How many poll loops have ended, whatever ended them (an answer, a renewal, the pane closing).
  int endedLoops() const { return endedLoops_; }

  void setClock(std::shared_ptr<QrClock> clock) { clock_ = std::move(clock); }
  // Called once per approval with the result.
  std::function<void(const QrLoginResultEntity&)> onApproved;

  // The pane's start (first: the stage stays loading without a redraw).
  Q_INVOKABLE void start(bool first = false);
  // The pane goes away: later answers change nothing, and the held session is cancelled.
  Q_INVOKABLE void dispose();

signals:
  void stageChanged();
  void domainNameChanged();
  // For QML: the phone approved; the map has "organizationId" and "organizationDomain" when known.
  void approved(const QVariantMap& result);

private:
  QCoro::Task<void> run(bool first);
  QCoro::Task<void> wait(QrLoginSessionEntity session, int generation);
  void cancel();
  Next handleAnswer(const Either<QrLoginResultEntity>& answer, int& failures);
  void started(const Either<QrLoginSessionEntity>& result, int generation);
  QCoro::Task<void> accept(QrLoginResultEntity approved, int generation);
  void finishApproved(const QrLoginResultEntity& result);
  void setStage(Stage stage);
  bool stale(int generation) const { return disposed_ || generation != generation_; }

  std::shared_ptr<QrClock> clock_;
  std::optional<QrLoginSessionEntity> session_;
  Stage stage_ = Stage::loading;
  int generation_ = 0;
  bool disposed_ = false;
  int endedLoops_ = 0;
  QString domainName_;
};
