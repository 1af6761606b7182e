#pragma once
// What the call tests share: the chat service over TLS handing out rooms of the test room server
// (tokens it mints for "me~desk"), the room server's webrtcbin end, the bridge's host end in this
// process with fake devices on 127.0.0.1, and the call use cases over the real calls client.
#include "call/call_live_kit_controller.h"
#include "call/init_calls.h"
#include "call_data/call_api_service.h"
#include "call_data/call_repository_impl.h"
#include "call_domain/injector.h"
#include "common/deployment_settings.h"
#include "common/domain_resources/injector.h"
#include "common/domain_resources/network_util.h"
#include "common/tls_defaults.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/peer_connection.h"
#include "ui_kit/tests/kit_engine.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/fake_chat_service.h"
#include "support/livekit_media.h"
#include "support/livekit_server.h"
#include "support/qml_view.h"
#include "support/registered_page.h"
#include "support/test_certificates.h"

class CallFixture : public ::testing::Test {
protected:
  // The call page offscreen at 960 x 680, in English, over the engine given; null when it did not
  // load.
  static std::unique_ptr<QmlView> openCallPage(QQmlEngine& engine, const QVariantMap& properties) {
    Translations::instance().changeLanguage("en");
    setUpKitEngine(engine);
    registerCallPages();
    auto view = openRegisteredPage("CallPage", properties, &engine);
    if (!view || !view->root()) return nullptr;
    view->window()->resize(960, 680);
    view->root()->setProperty("width", 960);
    view->root()->setProperty("height", 680);
    view->show();
    view->settle();
    return view;
  }
  void SetUp() override {
    DeploymentSettings settings;
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    installProcessTls({TestCertificates::get().caCertificate});
    WebRTC::reset();
    plugin = std::make_unique<FlutterWebRTCPlugin>(
        HostMessenger::instance(), MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}});
    chat.roomUrl = room.url();
    chat.roomToken = [this](const QString& callId, const RecordedRequest&) {
      return room.token(callId, identity, QStringLiteral("Me"));
    };
    registerCalls(locator);
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
  }
  void TearDown() override {
    AppRouter::setPresenter({});
    media.reset();
    plugin.reset();
    DeploymentSettings::setCurrent(DeploymentSettings{});
  }

  // The call use cases in `services`, over the calls client to this test's chat service.
  void registerCalls(ServiceLocator& services) {
    auto client = NetworkUtil().buildDio(
        [](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{}; }, chat.baseUrl());
    services.registerLazy<CallRepository>([client] {
      return std::make_shared<CallRepositoryImpl>(std::make_shared<CallApiService>(client));
    });
    initCallDomain(services);
  }
  std::shared_ptr<calls::CallLiveKitController> makeController() {
    auto c = std::make_shared<calls::CallLiveKitController>(&locator);
    c->start();
    return c;
  }
  // A published video's cap: the bit rate its AddTrack announced for its full layer, the last (0
  // without one), and what the sender's encoder of that layer is set to (0 before it exists).
  std::pair<uint32_t, int> videoCap(const calls::CallLiveKitController& c,
                                    livekit::TrackSource source) const {
    std::pair<uint32_t, int> cap{0, 0};
    if (const auto* me = room.participant(identity))
      for (const auto& r : me->requests)
        if (r.has_add_track() && r.add_track().source() == source && r.add_track().layers_size())
          cap.first = r.add_track().layers(r.add_track().layers_size() - 1).bitrate();
    const live_kit::Room* joined = c.room();
    if (!joined) return cap;
    const PeerConnection* pc = plugin->peerConnection(joined->publisherConnectionId());
    for (const auto& t : joined->localTracks())
      if (t.source == source && pc)
        cap.second = const_cast<PeerConnection*>(pc)->encoderBitrate(t.senderId);
    return cap;
  }
  int requestCount(const QString& method, const QString& path) const {
    return int(chat.requestsTo(method, path).size());
  }
  static Json callObject(const QString& id, const QString& conversationId, const char* status) {
    return Json{{"id", id.toStdString()},
                {"conversation_id", conversationId.toStdString()},
                {"mode", "ring"},
                {"status", status},
                {"participants", Json::array()}};
  }

  QString identity = QStringLiteral("me~desk");
  std::unique_ptr<FlutterWebRTCPlugin> plugin;
  LiveKitTestServer room;
  std::unique_ptr<LiveKitTestMedia> media = std::make_unique<LiveKitTestMedia>(room);
  FakeChatService chat{TestCertificates::get().serverConfiguration()};
  ServiceLocator locator;
  QStringList snacks;
};
