#pragma once
// Knocks on the member's own door, wherever the member is in the app: while the office's knock
// events arrive (the app-wide realtime stream), a new waiting knock by somebody else loops the
// knock sound and shows the in-window popup when the app is in front, else the host's floating
// alert over "tarvo/office_knock". "Let in" admits and takes the member into their office's call,
// "Not now" declines; an answer, a state change of the knock or a newer knock ends the alert.
// Only knocks on the member's own doors ring ("direction" "incoming", or a room of the member's
// own office on the floor on show); knocks on colleagues' doors never do.
#include "common/stream.h"
#include "office_domain/entities/office_entities.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QJSEngine>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QVariantMap>

class SoundPlayer;
class ServiceLocator;

enum class DesktopKnockAction { admit, decline, open };
QString enumText(DesktopKnockAction action);
std::optional<DesktopKnockAction> desktopKnockActionFrom(const QString& name);

struct DesktopKnockActionRecord {
  DesktopKnockAction action = DesktopKnockAction::open;
  QString knockId;
};

// The app side of the host's knock alert.
struct DesktopKnockAlert {
  struct Popup {
    QColor color;
    QString initials;
    QString knockId;
    QString name;
    std::optional<QString> photoUrl;
  };
  // The arguments of "show": "photoUrl" only with a photo.
  static QVariantMap showArguments(const Popup& popup);
  static QCoro::Task<void> show(const Popup& popup);
  static QCoro::Task<void> hide(const QString& knockId);
  // The member's answers in the host's alert; reading it installs the channel's handler.
  static Stream<DesktopKnockActionRecord> actions();
};

class OfficeKnocks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // What the in-window popup shows.
  Q_PROPERTY(QString knockerName READ knockerName NOTIFY currentChanged)
  Q_PROPERTY(QVariantMap knocker READ knockerRow NOTIFY currentChanged)
  Q_PROPERTY(bool soundPlaying READ soundPlaying NOTIFY soundChanged)

public:
  static constexpr auto popupRoute = "office_knock_popup";
  static OfficeKnocks& instance();
  // QML's handle on the one watcher; it stays the program's, never the engine's to delete.
  static OfficeKnocks* create(QQmlEngine*, QJSEngine*);

  // Begins watching for the member (their single-sign-on id); a running watch ends first.
  static void start(const QString& myId, ServiceLocator* locator = nullptr);
  static void stop();
  // A lobby the office read: a knock waiting at the member's own door alerts as its event would,
  // for it may have come before the office's channel was followed. Each knock alerts once, whether
  // its event, a lobby or both bring it.
  static void lobbyRead(const OfficeLobbyEntity& lobby);

  const std::optional<OfficeKnockEntity>& current() const { return current_; }
  bool soundPlaying() const { return playing_; }
  // The player of the knock sound, made on the first knock; none before.
  SoundPlayer* soundPlayer() const { return player_; }
  QString knockerName() const;
  QVariantMap knockerRow() const;
  // Whether the app counts as in front (the lifecycle's resumed state by default; tests set it).
  std::function<bool()> inFront;
  // Shows the in-window popup until it leaves the screen, and takes it away (the main window's
  // dialog route "office_knock_popup" by default; tests record them).
  std::function<QCoro::Task<void>()> popupOpener;
  std::function<void()> popupCloser;

  // The popup's buttons.
  Q_INVOKABLE void answerFromPopup(bool admit);
  // The popup left the screen (its shade tapped): the knock stays and keeps ringing.
  Q_INVOKABLE void popupClosed();

signals:
  void currentChanged();
  void soundChanged();

private:
  OfficeKnocks() = default;
  void onEvent(const OfficeKnockEventEntity& event);
  void onAlertAction(const DesktopKnockActionRecord& record);
  void present();
  void openPopup();
  void close();
  void hideAlert();
  std::optional<OfficePersonEntity> knockerOf() const;
  bool ringsForMe(const OfficeKnockEventEntity& event) const;
  QCoro::Task<void> answer(OfficeKnockEntity knock, bool admit);
  void startSound();
  void stopSound();

  QString myId_;
  ServiceLocator* locator_ = nullptr;
  bool watching_ = false;
  QSet<QString> alerted_;  // knocks alerted since the start, by id
  Subscription events_;
  Subscription actions_;
  QMetaObject::Connection lifecycle_;
  std::optional<OfficeKnockEntity> current_;
  bool popupOpen_ = false;
  bool alertShown_ = false;
  bool playing_ = false;
  SoundPlayer* player_ = nullptr;
};
