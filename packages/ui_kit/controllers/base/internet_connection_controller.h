#pragma once
// One observable "connected" flag from the system's connectivity service; the offline banner
// follows it.
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqml.h>
#include <QObject>
#include <QStringList>
#include <memory>

class QJSEngine;
class QQmlEngine;

// The kinds of connection the system reports; `none` alone means offline.
enum class ConnectionKind { wifi, ethernet, mobile, vpn, other, none };
QString connectionKindName(ConnectionKind kind);

// What the controller needs of the connectivity service: the current kinds, and a signal on every
// change. Tests drive their own.
class ConnectivityService : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  virtual QList<ConnectionKind> checkConnectivity() = 0;
signals:
  void connectivityChanged();
};

// The system's service through QNetworkInformation. Without a backend nothing is known, and the
// answer is "other" (connected), so a machine without one never reads as offline.
class NetworkInformationConnectivity : public ConnectivityService {
  Q_OBJECT
public:
  explicit NetworkInformationConnectivity(QObject* parent = nullptr);
  QList<ConnectionKind> checkConnectivity() override;
};

class InternetConnectionController : public BaseGetXController {
  Q_OBJECT
  Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
public:
  // QML is handed the one shared object, which no engine may delete.
  static InternetConnectionController* create(QQmlEngine*, QJSEngine*);
  explicit InternetConnectionController(std::shared_ptr<ConnectivityService> service = nullptr,
                                        QObject* parent = nullptr);
  bool isConnected() const { return isConnected_; }

  // The resume re-check's delay (3 s); tests shorten it.
  int recheckDelayMs = 3000;

  void onHidden() override;
  void onPaused() override;
  void onResumed() override;

signals:
  void isConnectedChanged();

protected:
  void onInit() override;
  void onClose() override;

private:
  void initCheckConnection();
  std::shared_ptr<ConnectivityService> service_;
  QMetaObject::Connection subscription_;
  bool isConnected_ = true;
  bool wasHidden_ = false;
};

// QML's `Connectivity`: the one shared InternetConnectionController. Qt makes a fresh object of a
// singleton type it can construct by default instead of calling its create(), so the shared one is
// handed over through this wrapper, whose create() Qt does call.
struct InternetConnectionControllerQmlSingleton {
  Q_GADGET
  QML_FOREIGN(InternetConnectionController)
  QML_NAMED_ELEMENT(Connectivity)
  QML_SINGLETON
public:
  static InternetConnectionController* create(QQmlEngine* engine, QJSEngine* js) {
    return InternetConnectionController::create(engine, js);
  }
};

InternetConnectionController& internetConnectionController();
