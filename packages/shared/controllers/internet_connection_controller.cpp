/*
 * Turns the system's reachability into a connected flag and passes changes on. The system source
 * updates its own flag and signals; the controller copies the value, then signals its own
 * listeners.
 */
#include "shared/controllers/internet_connection_controller.h"

#include <QNetworkInformation>

namespace {
bool reachable(QNetworkInformation::Reachability r) { return r == QNetworkInformation::Reachability::Online; }
}  // namespace

SystemConnectivitySource::SystemConnectivitySource(QObject* parent) : ConnectivitySource(parent) {
  // A backend loaded earlier is reused. If none loads, connected_ keeps its initial true.
  if (!QNetworkInformation::instance() &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return;
  QNetworkInformation* info = QNetworkInformation::instance();
  if (!info) return;
  // "Unknown" (a backend that cannot tell yet) is not taken as offline.
  const auto apply = [this](QNetworkInformation::Reachability r) {
    connected_ = r == QNetworkInformation::Reachability::Unknown || reachable(r);
    emit connectedChanged(connected_);
  };
  const auto now = info->reachability();
  // Read once up front, because reachabilityChanged reports only later changes.
  connected_ = now == QNetworkInformation::Reachability::Unknown || reachable(now);
  connect(info, &QNetworkInformation::reachabilityChanged, this, apply);
}

InternetConnectionController::InternetConnectionController(std::unique_ptr<ConnectivitySource> source, QObject* parent)
    : Controller(parent), source_(source ? std::move(source) : std::make_unique<SystemConnectivitySource>()) {
  connected_ = source_->connected();
  connect(source_.get(), &ConnectivitySource::connectedChanged, this, [this](bool connected) {
    // Stored before the signal, so a listener calling connected() sees the new value.
    connected_ = connected;
    emit connectedChanged(connected);
  });
}

InternetConnectionController& internetConnectionController() {
  // Never deleted, so it cannot be destroyed before late users at exit.
  static auto* controller = new InternetConnectionController;
  return *controller;
}
