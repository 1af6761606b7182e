#pragma once
// The launcher badge as a dock reads it: the com.canonical.Unity.LauncherEntry "Update" signals a
// program sends on its session bus, recorded in order. Connect it to a DesktopSession's bus before
// the program has reason to send one.
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class LauncherBadgeListener : public QObject {
  Q_OBJECT
public:
  struct Update {
    QString uri;   // the launcher entry, "application://<desktop file>"
    qint64 count;  // the number shown
    bool visible;  // whether the badge shows at all
  };

  explicit LauncherBadgeListener(const QString& sessionBusAddress, QObject* parent = nullptr);
  ~LauncherBadgeListener() override;

  bool isListening() const { return listening_; }
  QList<Update> updates() const { return updates_; }

private slots:
  void onUpdate(const QString& uri, const QVariantMap& properties);

private:
  QString connectionName_;
  bool listening_ = false;
  QList<Update> updates_;
};
