#pragma once
// The floating alerts of the host (the incoming call, the office knock): one shared controller per
// channel that shows a popup on "show", closes it on "hide" with the same identifier, and reports
// the member's button on "action". The popup is a frameless, always-on-top window of the one
// engine at the top-right of the screen that does not take the focus; where the window system
// cannot place such a window (Wayland) a desktop notification with the same actions serves.
#include "common/host/host_channel.h"
#include "common/stream.h"

#include <qcoro/qcorotask.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <optional>

class HostMessenger;
#include <QQmlEngine>
#include <QQuickWindow>
class QScreen;
class Ringtone;
struct NotificationEvent;
struct NotificationRequest;

// The default avatar colour: red 142, green 142, blue 147.
QColor defaultPopupColor();
// A 32-bit ARGB number, its alpha byte ignored (always opaque); the default grey for anything
// that is no number.
QColor popupColor(const QVariant& value);
// The photo address: only a valid https address with a host; anything else gives none (the
// initials show).
std::optional<QUrl> popupPhotoUrl(const QVariant& value);
// A text value, or `fallback` when the value is missing or no text.
QString popupText(const QVariantMap& map, const QString& key, const QString& fallback = {});

// Where a popup of that size goes: 16 pixels from the top-right corner of the screen's available
// area; the origin without a screen.
QPoint popupPosition(const QScreen* screen, QSize size);

class FloatingAlert : public QObject {
  Q_OBJECT
public:
  enum class Presentation { Window, Notification };

  struct Config {
    QString channel;          // "tarvo/incoming_call"
    QString idKey;            // "callId"
    QUrl view;                // the popup window's QML
    bool rings = false;       // a looping ringtone while up
    QStringList actions;      // the actions its buttons send
    QStringList activating;   // actions that bring the application to the front
    QString dismissedAction;  // sent when the member closes the notification ("" sends nothing)
  };

  FloatingAlert(Config config, QObject* parent = nullptr);
  ~FloatingAlert() override;

  // Opens the channel on the messenger; popups are windows of `engine`.
  void registerChannel(HostMessenger& messenger, QQmlEngine* engine);
  // Wayland gets notifications; any other window system gets windows.
  void setPresentation(Presentation presentation) { presentation_ = presentation; }
  Presentation presentation() const { return presentation_; }
  static Presentation presentationFor(const QString& platformName);
  // What "bring the application to the front" does (the main window is shown and activated by
  // default).
  void setActivateApplication(std::function<void()> activate) { activate_ = std::move(activate); }

  bool isShowing() const { return current_.has_value(); }
  QString currentId() const { return current_.value_or(QString()); }
  QQuickWindow* panel() const { return panel_; }
  Ringtone* ringtone() const { return ringtone_; }
  quint32 notificationId() const { return notificationId_; }

  // A button of the popup (public so the view and the tests can press it).
  void onAction(const QString& action, const QString& id);

signals:
  void shown(const QString& id);
  void closed();

protected:
  // The popup's values from the "show" arguments; nullopt without a text identifier.
  virtual std::optional<QVariantMap> readPopup(const QVariantMap& arguments) const = 0;
  // The notification's title, text and actions (key, label pairs) for a popup.
  struct NotificationText {
    QString summary;
    QString body;
    QStringList actions;
    bool critical = false;
  };
  virtual NotificationText notificationText(const QVariantMap& popup) const = 0;

private:
  void handle(const QString& method, const QVariant& arguments,
              const std::function<void(HostReply)>& reply);
  void show(const QVariantMap& popup);
  void close();
  void showWindow(const QVariantMap& popup);
  void showNotification(const QVariantMap& popup);
  QCoro::Task<void> postNotification(NotificationRequest request, quint64 serial);
  void onNotificationEvent(const NotificationEvent& event);

  Config config_;
  HostMessenger* messenger_ = nullptr;
  QPointer<QQmlEngine> engine_;
  Presentation presentation_ = Presentation::Window;
  std::optional<QString> current_;
  QPointer<QQuickWindow> panel_;
  Ringtone* ringtone_ = nullptr;
  Subscription notificationEvents_;
  quint32 notificationId_ = 0;
  quint64 showSerial_ = 0;
  std::function<void()> activate_;
};
