// The room client against the loopback room server over wss with its webrtcbin end, in one
// process: the median time from starting a join to a connected room with the microphone published
// and its transport connected, end-to-end encryption on, over 10 joins (aim: under 1.5 s); then a
// four-person room (this client publishing its sealed camera and microphone, three others sending
// theirs) for 30 s: the process's CPU share and resident memory. The server's media end runs in the
// same process, so the CPU and memory include it.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <vector>

#include "common/deployment_settings.h"
#include "live_kit/e2ee_manager.h"
#include "live_kit/room.h"
#include "machine_context.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "support/async.h"
#include "support/livekit_media.h"
#include "support/livekit_server.h"
#include "support/test_certificates.h"

namespace {

constexpr int kJoins = 10;
constexpr int kRoomSeconds = 30;

// Joins `room` as `identity`, publishes the microphone and waits for the publisher to connect;
// the milliseconds it took, or -1.
double joinToConnected(LiveKitTestServer& server, live_kit::Room& room, const QString& identity) {
  QElapsedTimer clock;
  clock.start();
  if (!runTask(room.connect(server.url(), server.token("bench", identity, identity)), 20000))
    return -1;
  if (!runTask(room.setMicrophoneEnabled(true), 20000)) return -1;
  if (!waitUntil([&] { return room.publisherState() == QLatin1String("connected"); }, 20000))
    return -1;
  return double(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  printMachineContext();
  DeploymentSettings settings;
  settings.extraCaCertificates = {TestCertificates::get().caCertificate};
  DeploymentSettings::setCurrent(settings);
  FlutterWebRTCPlugin plugin(HostMessenger::instance(),
                             MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}});
  LiveKitTestServer server;
  LiveKitTestMedia media(server);
  auto e2ee = runTask(live_kit::E2eeManager::create("bench-room-key"), 10000);
  if (!e2ee) {
    std::printf("no key provider: %s\n", qPrintable(e2ee.error()));
    return 1;
  }

  std::vector<double> joins;
  for (int i = 0; i < kJoins; ++i) {
    live_kit::Room room;
    room.e2ee = e2ee->manager;
    const double ms = joinToConnected(server, room, QStringLiteral("me~%1").arg(i));
    if (ms < 0) {
      std::printf("join %d failed: %s\n", i + 1,
                  room.lastError() ? qPrintable(room.lastError()->message) : "media");
      return 1;
    }
    joins.push_back(ms);
    room.disconnect();
    waitUntil([] { return false; }, 200);
  }
  std::printf(
      "join-to-connected with E2EE, %d joins: median %.0f ms, p90 %.0f ms, best %.0f ms "
      "(aim: median under 1500 ms)\n",
      kJoins, percentileOf(joins, 0.5), percentileOf(joins, 0.9), percentileOf(joins, 0.0));

  // Four people: this client with its camera and microphone sealed, three others sending theirs.
  for (int i = 0; i < 3; ++i)
    if (!runTask(media.addScriptedMedia("bench", QStringLiteral("other~%1").arg(i),
                                        QStringLiteral("Other %1").arg(i), true),
                 10000)) {
      std::printf("the others' media could not start\n");
      return 1;
    }
  live_kit::Room room;
  room.e2ee = e2ee->manager;
  if (joinToConnected(server, room, QStringLiteral("me~room")) < 0 ||
      !runTask(room.setCameraEnabled(true), 20000)) {
    std::printf("the four-person room did not start\n");
    return 1;
  }
  const bool arrived = waitUntil(
      [&] {
        int streams = 0;
        for (const auto& p : room.remoteParticipants())
          for (const auto& t : p.tracks) streams += t.stream.has_value();
        return streams == 6;
      },
      20000);
  if (!arrived) std::printf("not every track of the others arrived\n");
  waitUntil([] { return false; }, 2000);  // past the start's bursts
  const double rssBefore = residentMegabytes();
  const double cpuBefore = cpuSeconds();
  QElapsedTimer clock;
  clock.start();
  waitUntil([] { return false; }, kRoomSeconds * 1000);
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  const double cpu = (cpuSeconds() - cpuBefore) / seconds;
  std::printf(
      "four-person audio and video room, %d s: CPU %.0f %% of one core, resident memory "
      "%.1f MB (%.1f MB at the start of the %d s), load after %s\n",
      kRoomSeconds, cpu * 100, residentMegabytes(), rssBefore, kRoomSeconds, loadAverage().c_str());
  room.disconnect();
  return 0;
}
