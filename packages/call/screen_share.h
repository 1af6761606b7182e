#pragma once
// Sharing a screen in a call: the host's screen-recording permission over "tarvo/screen_capture",
// the picker of the screen or window to share (`ScreenSourcePicker` behind "ScreenSourceDialog")
// and the share button's whole road (`shareScreen`).
#include "common/time/clock.h"
#include "media_bridge/desktop_capturer_native.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace calls {

class CallLiveKitController;

// What the host says about recording the screen: share, explain the refusal, or do nothing (the
// host has just shown the system's own question).
enum class ScreenCaptureAccess { allowed, denied, silent };
// "requestAccess": "granted", a missing handler or a host error allow; "denied" explains; any other
// answer stops silently.
QCoro::Task<ScreenCaptureAccess> screenCaptureAccess();

// Shows the picker over the current window; the chosen source id, none when closed without one.
QCoro::Task<std::optional<QString>> pickScreenSource();

// The share button: stops a running share; else asks the host, explains a refusal, shows the
// picker and shares the chosen source.
QCoro::Task<void> shareScreen(QPointer<CallLiveKitController> controller);

class ScreenSourcePicker : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The tab: windows (else screens).
  Q_PROPERTY(bool windows READ windows WRITE setWindows NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
  // The tab's sources: {"id", "name", "thumbnail"} (a data address of the picture, "" without).
  Q_PROPERTY(QVariantList sources READ rows NOTIFY changed)
  Q_PROPERTY(bool canShare READ canShare NOTIFY changed)

public:
  struct Source {
    QString id;
    QString name;
    SourceType type = SourceType::Screen;
    std::optional<QByteArray> thumbnail;
  };

  explicit ScreenSourcePicker(QObject* parent = nullptr);
  ~ScreenSourcePicker() override;

  // The picker opens: follow the capturer's source events, load both kinds, refresh every 3 s.
  Q_INVOKABLE void open();
  // The picker closes: the refresh and the event subscriptions end.
  Q_INVOKABLE void close();
  Q_INVOKABLE void select(const QString& id);

  bool windows() const { return windows_; }
  void setWindows(bool windows);
  bool loading() const { return loading_; }
  QString selectedId() const { return selected_.value_or(QString()); }
  // Only while a source is chosen and still known (also when it sits on the other tab).
  bool canShare() const;
  // The tab's sources in the order they became known; windows without a name are left out.
  QList<Source> visible() const;
  QVariantList rows() const;

signals:
  void changed();

private:
  QCoro::Task<void> load();
  void put(const DesktopCapturerSourceNative* source);
  void remove(const QString& id);

  bool windows_ = false;
  bool loading_ = true;
  bool open_ = false;
  std::optional<QString> selected_;
  QList<Source> sources_;
  std::unique_ptr<ClockTimer> refresh_;
  QList<QMetaObject::Connection> events_;
};

// The share button's road for QML.
class ScreenShare : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  static ScreenShare* create(QQmlEngine*, QJSEngine*);
  // The explanation popup's buttons: the system's settings, and a restart of the program.
  Q_INVOKABLE void openSettings() const;
  Q_INVOKABLE void relaunch() const;

private:
  ScreenShare() = default;
};

}  // namespace calls
