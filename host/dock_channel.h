#pragma once
// "tarvo/dock": the number on the launcher icon. Linux launchers (Dash to Dock, Plasma, Unity, ...)
// read it from the com.canonical.Unity.LauncherEntry "Update" signal on the session bus.
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QDBusConnection;

class HostMessenger;

// The badge text for the arguments of "setBadge": absent for 0, a negative or an unusable count;
// the digits for 1 to 99; "99+" from 100.
std::optional<QString> dockBadgeText(const QVariant& arguments);
// The count that "setBadge" carries, when it is usable.
std::optional<qint64> dockBadgeCount(const QVariant& arguments);

class DockTile : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString badgeLabel READ badgeLabel NOTIFY badgeLabelChanged)
public:
  static DockTile& shared();
  explicit DockTile(QObject* parent = nullptr);

  // The text shown beside the program's icon; empty when there is no badge.
  QString badgeLabel() const { return label_; }
  // Shows the count (absent or below 1 removes the badge) and tells the launcher.
  void setBadge(std::optional<qint64> count);

  // The launcher entry the signal names: "application://tarvo.desktop".
  static QString applicationUri();
  // The bus the signal goes out on: the session bus unless a test names another.
  void setBus(std::function<QDBusConnection()> bus) { bus_ = std::move(bus); }

signals:
  void badgeLabelChanged();

private:
  QString label_;
  std::function<QDBusConnection()> bus_;
};

// Answers "setBadge" at once with an absent value; any other method is not implemented.
void registerDockChannel(HostMessenger& messenger, DockTile& tile = DockTile::shared());
