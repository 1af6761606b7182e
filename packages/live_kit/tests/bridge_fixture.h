#pragma once
// Room clients over the bridge of this process (fake devices, ICE on 127.0.0.1) against the test
// room server, whose certificate the deployment settings trust.
#include "common/deployment_settings.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"

#include <gtest/gtest.h>

#include "support/livekit_server.h"
#include "support/test_certificates.h"

class BridgeInProcess : public ::testing::Test {
protected:
  void SetUp() override {
    DeploymentSettings settings;
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
    WebRTC::reset();
    plugin_ = std::make_unique<FlutterWebRTCPlugin>(
        HostMessenger::instance(), MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}});
  }
  void TearDown() override {
    closeBeforeTheBridge();
    plugin_.reset();
    DeploymentSettings::setCurrent(DeploymentSettings{});
  }
  // What uses the bridge goes before it.
  virtual void closeBeforeTheBridge() {}

  std::unique_ptr<FlutterWebRTCPlugin> plugin_;
  LiveKitTestServer server_;
};
