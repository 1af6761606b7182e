// A 1280x720 track at 30 frames a second shown for 10 s by a renderer in a view (RTCVideoView in an
// offscreen window): the CPU share of the process and the frames dropped between the track and the
// screen. Aim: none dropped.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QVideoSink>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "machine_context.h"
#include "media_bridge/host/flutter_rtc_video_renderer.h"
#include "media_bridge/rtc_video_renderer.h"

// Pushes synthetic pictures from a producer thread into a track, through the renderer's video sink
// and on to a QML item, while the main thread runs the event loop. One atomic counter rises per
// delivered frame and another per sink change; their difference is the dropped figure.
int main(int argc, char** argv) {
  // Must come before QGuiApplication, which picks its platform while it is constructed. A value
  // already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::printf("load average before: %s\n", loadAverage().c_str());
  FlutterRTCVideoRenderer renderer(HostMessenger::instance());
  auto track = std::make_shared<VideoFrameSource>();
  renderer.setVideoTrack(track);

  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  engine.loadData(
      "import QtQuick\nimport QtQuick.Window\nimport Tarvo.UiKit\n"
      "Window { width: 1280; height: 720; visible: true\n"
      "  VideoFramePicture { objectName: \"picture\"; anchors.fill: parent } }");
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  auto* picture = window->findChild<QObject*>(QStringLiteral("picture"));
  picture->setProperty("videoSink", QVariant::fromValue(renderer.videoSink()));

  std::atomic<int> shown = 0;
  // With no context object the lambda runs directly in whichever thread emits the signal, hence
  // the atomic counter.
  QObject::connect(renderer.videoSink(), &QVideoSink::videoFrameChanged, [&] {
    ++shown;
    window->update();
  });

  std::atomic<bool> running = true;
  std::atomic<int> sent = 0;
  const double cpuBefore = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  std::thread producer([&] {
    I420Buffer frame(1280, 720);
    auto next = std::chrono::steady_clock::now();
    while (running) {
      // The first value steps by 7 and wraps at 256, so neighbouring frames differ: frame 36 gives
      // 252, frame 37 gives 3.
      frame.fill(uint8_t(sent * 7), 128, 128);
      track->deliver(frame.frame());
      ++sent;
      // The deadline moves on from the last deadline, not from now, so a late frame does not slow
      // the average rate.
      next += std::chrono::microseconds(33333);
      std::this_thread::sleep_until(next);
    }
  });
  QTimer::singleShot(10000, &app, [&] { app.quit(); });
  app.exec();
  running = false;
  // The thread uses locals of main by reference, so it has to end before they go and before the
  // totals are read.
  producer.join();
  const double share = (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);
  std::printf(
      "1280x720 at 30 fps for 10 s: %d frames sent, %d shown, %d dropped, %.0f %% of a core "
      "(aim: none dropped)\n",
      sent.load(), shown.load(), sent.load() - shown.load(), share * 100.0);
  return 0;
}
