#pragma once
// The one observable "connected" flag of the application. Where the answer comes from is a
// `ConnectivitySource`: the system's network information on a real run, a hand-driven source in
// tests.
#include "shared/controllers/base/controller.h"

#include <memory>

class ConnectivitySource : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  virtual bool connected() const = 0;

signals:
  void connectedChanged(bool connected);
};

// Reads QNetworkInformation's reachability: online only when it says the internet is reachable.
// Where no backend can be loaded it answers "connected", so a machine without one never shows
// itself offline.
class SystemConnectivitySource : public ConnectivitySource {
  Q_OBJECT
public:
  explicit SystemConnectivitySource(QObject* parent = nullptr);
  bool connected() const override { return connected_; }

private:
  bool connected_ = true;
};

class InternetConnectionController : public Controller {
  Q_OBJECT
  Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
public:
  // Takes the source over; without one it reads the system's.
  explicit InternetConnectionController(std::unique_ptr<ConnectivitySource> source = nullptr, QObject* parent = nullptr);
  bool connected() const { return connected_; }

signals:
  // Every notification of the source, repeated values included (the listeners drop repeats).
  void connectedChanged(bool connected);

private:
  std::unique_ptr<ConnectivitySource> source_;
  bool connected_ = true;
};

// The application's controller, made on first use with the system's source.
InternetConnectionController& internetConnectionController();
