#pragma once
// Whether the desktop asks for less motion: GNOME's "enable-animations" switch, read through the
// XDG settings portal (org.freedesktop.portal.Settings) on the session bus and followed while it
// changes. Without a portal, or without that setting, animations stay on. QML reads it as the
// `ReducedMotion` singleton: `ReducedMotion.reduced`.
#include <QtQml/qqml.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariant>
#include <optional>

class QJSEngine;
class QQmlEngine;

class ReducedMotion : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool reduced READ reduced WRITE setReduced NOTIFY reducedChanged)
public:
  // Screens use instance(); tests may make their own.
  explicit ReducedMotion(QObject* parent = nullptr) : QObject(parent) {}
  static ReducedMotion& instance();
  static ReducedMotion* create(QQmlEngine*, QJSEngine*);

  bool reduced() const { return reduced_; }
  // Tests and snapshots choose; the desktop's next change of the setting still applies.
  void setReduced(bool reduced);

  // Asks the portal on that bus once and follows its changes; the answer arrives later.
  void watch(const QDBusConnection& bus);

  // The value of "enable-animations" in a portal answer: ReadOne gives the value in a variant,
  // the older Read a variant in a variant. None when it is not a boolean.
  static std::optional<bool> animationsEnabled(const QVariant& answer);

signals:
  void reducedChanged();

private slots:
  // SettingChanged (group, key, value).
  void onSettingChanged(const QDBusMessage& change);

private:
  void read(const QDBusConnection& bus, const QString& method);

  bool reduced_ = false;
  bool watching_ = false;
};

struct ReducedMotionQmlSingleton {
  Q_GADGET
  QML_FOREIGN(ReducedMotion)
  QML_NAMED_ELEMENT(ReducedMotion)
  QML_SINGLETON
public:
  static ReducedMotion* create(QQmlEngine* engine, QJSEngine* js) {
    return ReducedMotion::create(engine, js);
  }
};
