/*
 * Reduces the system's reachability and transport reports to one connected flag and signals only
 * when that flag flips. Change signals from the service, start-up and a resume after being hidden
 * all lead to the same check, which asks the service for its present state. Without an injected
 * service the controller builds the QNetworkInformation one. C++ and QML share a single
 * controller, created in the registry when first asked for.
 */
#include "ui_kit/controllers/base/internet_connection_controller.h"

#include "common/logger.h"

#include <QJSEngine>
#include <QNetworkInformation>
#include <QTimer>

QString connectionKindName(ConnectionKind kind) {
  switch (kind) {
    case ConnectionKind::wifi:
      return QStringLiteral("wifi");
    case ConnectionKind::ethernet:
      return QStringLiteral("ethernet");
    case ConnectionKind::mobile:
      return QStringLiteral("mobile");
    case ConnectionKind::vpn:
      return QStringLiteral("vpn");
    case ConnectionKind::other:
      return QStringLiteral("other");
    case ConnectionKind::none:
      return QStringLiteral("none");
  }
  // Reached only for a value outside the enumerators, since every listed case returns.
  return QStringLiteral("other");
}

NetworkInformationConnectivity::NetworkInformationConnectivity(QObject* parent)
    : ConnectivityService(parent) {
  // The Qt instance is process-wide, so a backend is loaded only if nobody has done so yet. If
  // loading fails, instance() stays null, no signal is connected, and checkConnectivity() keeps
  // answering `other`.
  if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
  if (auto* info = QNetworkInformation::instance()) {
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            &ConnectivityService::connectivityChanged);
    connect(info, &QNetworkInformation::transportMediumChanged, this,
            &ConnectivityService::connectivityChanged);
  }
}

QList<ConnectionKind> NetworkInformationConnectivity::checkConnectivity() {
  auto* info = QNetworkInformation::instance();
  if (!info) return {ConnectionKind::other};
  // Only Disconnected counts as offline. Local, Site and Unknown go on to the medium, so Wi-Fi
  // that reaches just the local network still yields `wifi` and reads as connected.
  if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
    return {ConnectionKind::none};
  switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
      return {ConnectionKind::wifi};
    case QNetworkInformation::TransportMedium::Ethernet:
      return {ConnectionKind::ethernet};
    case QNetworkInformation::TransportMedium::Cellular:
      return {ConnectionKind::mobile};
    // Bluetooth and an unknown medium end here. This service never answers `vpn`, which is left to
    // other implementations.
    default:
      return {ConnectionKind::other};
  }
}

InternetConnectionController::InternetConnectionController(
    std::shared_ptr<ConnectivityService> service, QObject* parent)
    : BaseGetXController(parent),
      service_(service ? std::move(service) : std::make_shared<NetworkInformationConnectivity>()) {}

void InternetConnectionController::onInit() {
  BaseGetXController::onInit();
  // The flag starts out true, so this first check emits only when the machine is offline at start.
  initCheckConnection();
  // The reported change itself is not used: the service is asked again.
  subscription_ = connect(service_.get(), &ConnectivityService::connectivityChanged, this,
                          [this] { initCheckConnection(); });
}

void InternetConnectionController::onClose() {
  BaseGetXController::onClose();
  // The service is held by a shared pointer and may have other owners, so it can go on signalling
  // after the close. Dropping the connection keeps those signals from starting checks.
  disconnect(subscription_);
}

void InternetConnectionController::initCheckConnection() {
  const QList<ConnectionKind> kinds = service_->checkConnectivity();
  // {wifi} gives true and {none} gives false; an empty list also counts as connected.
  const bool connected = !kinds.contains(ConnectionKind::none);
  if (connected != isConnected_) {
    isConnected_ = connected;
    emit isConnectedChanged();
  }
  // Logged on every check, changed or not, for example "InternetConnectionController
  // [ConnectivityResult.wifi]".
  QStringList names;
  for (ConnectionKind k : kinds)
    names << QStringLiteral("ConnectivityResult.") + connectionKindName(k);
  consoleLog(QStringLiteral("InternetConnectionController [") + names.join(QStringLiteral(", ")) +
             QStringLiteral("]"));
}

void InternetConnectionController::onHidden() { wasHidden_ = true; }

void InternetConnectionController::onPaused() {
  consoleLog(QStringLiteral("InternetConnectionController onPaused"));
}

void InternetConnectionController::onResumed() {
  // A pause without hiding leaves `wasHidden_` false, so the resume that follows it checks
  // nothing.
  if (wasHidden_) {
    initCheckConnection();
    // The second look catches a state that settles only after the resume. With `this` as context,
    // the timer's call is dropped if the controller is destroyed first.
    QTimer::singleShot(recheckDelayMs, this, [this] { initCheckConnection(); });
    consoleLog(QStringLiteral("InternetConnectionController onResumed"));
  }
  wasHidden_ = false;
}

InternetConnectionController& internetConnectionController() {
  auto& registry = ControllerRegistry::instance();
  auto found = registry.find<InternetConnectionController>();
  if (!found)
    found = registry.put(std::make_shared<InternetConnectionController>(), QString(), true);
  // The local handle ends here, so the reference relies on the registry to keep the controller
  // alive.
  return *found;
}

InternetConnectionController* InternetConnectionController::create(QQmlEngine*, QJSEngine*) {
  InternetConnectionController* shared = &internetConnectionController();
  // The object belongs to a shared pointer; an engine that also took ownership would delete it a
  // second time.
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_internet_connection_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
