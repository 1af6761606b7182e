// Nine participants' 640x360 videos at 15 frames a second, each through its own renderer into a
// tile of the call page's 3 x 3 grid (the tiles' picture item, rounded and clipped as on the page),
// drawn for 20 s in a 1280x720 window on a real X server: frames the window drew per second, the
// process's CPU share, and how much its resident memory grew. Aim: at least 30 frames a second
// and under 60 MB of growth.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "machine_context.h"
#include "media_bridge/host/flutter_rtc_video_renderer.h"
#include "media_bridge/host/video_frames.h"

namespace {

constexpr int kTiles = 9;
constexpr int kSeconds = 20;

// The named item under `item`: a Repeater's tiles are items of the scene, not QObject children.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  std::printf("platform %s, load average before: %s\n", qPrintable(app.platformName()),
              loadAverage().c_str());
  std::vector<std::unique_ptr<FlutterRTCVideoRenderer>> renderers;
  std::vector<std::shared_ptr<VideoFrameSource>> tracks;
  for (int i = 0; i < kTiles; ++i) {
    renderers.push_back(std::make_unique<FlutterRTCVideoRenderer>(HostMessenger::instance()));
    tracks.push_back(std::make_shared<VideoFrameSource>());
    renderers.back()->setVideoTrack(tracks.back());
  }

  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  // The page's grid for nine tiles in a 1280x720 window below the 60 top bar and above the 96
  // control bar: three columns of 16:9 tiles 8 apart, centred.
  engine.loadData(
      "import QtQuick\nimport QtQuick.Window\nimport Tarvo.UiKit\n"
      "Window { width: 1280; height: 720; visible: true; color: Theme.videoBackground\n"
      "  readonly property real stageHeight: height - 60 - 96\n"
      "  readonly property real tileWidth: Math.min((width - 16) / 3, (stageHeight - 16) / 3 * 16 / 9) - 0.5\n"
      "  Flow { anchors.centerIn: parent; width: 3 * tileWidth + 17; spacing: 8\n"
      "    Repeater { model: 9\n"
      "      Rectangle { required property int index; width: tileWidth; height: tileWidth * 9 / 16\n"
      "        radius: 12; clip: true; color: Theme.videoTrack; border.width: 3\n"
      "        border.color: index === 4 ? Theme.success : Theme.transparent\n"
      "        VideoFramePicture { objectName: \"picture\" + index; anchors.fill: parent } } } } }");
  if (engine.rootObjects().isEmpty()) return 1;
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  for (int i = 0; i < kTiles; ++i) {
    QQuickItem* picture = findItem(window->contentItem(), QStringLiteral("picture%1").arg(i));
    if (!picture) {
      std::printf("tile %d has no picture\n", i);
      return 1;
    }
    picture->setProperty("videoSink", QVariant::fromValue(renderers[size_t(i)]->videoSink()));
  }

  std::atomic<int> drawn = 0;
  QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++drawn; });

  std::atomic<bool> running = true;
  std::atomic<int> sent = 0;
  const double rssBefore = residentMegabytes();
  const double cpuBefore = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  std::thread producer([&] {
    std::vector<I420Buffer> frames;
    for (int i = 0; i < kTiles; ++i) frames.emplace_back(640, 360);
    auto next = std::chrono::steady_clock::now();
    while (running) {
      for (int i = 0; i < kTiles; ++i) {
        frames[size_t(i)].fill(uint8_t(sent * 5 + i * 28), 128, 128);
        tracks[size_t(i)]->deliver(frames[size_t(i)].frame());
      }
      ++sent;
      next += std::chrono::microseconds(66667);
      std::this_thread::sleep_until(next);
    }
  });
  QTimer::singleShot(kSeconds * 1000, &app, [&] { app.quit(); });
  app.exec();
  running = false;
  producer.join();
  const double seconds = double(wall.elapsed()) / 1000.0;
  const double share = (cpuSeconds() - cpuBefore) / seconds;
  const double growth = residentMegabytes() - rssBefore;
  std::printf(
      "%d tiles of 640x360 at 15 fps for %d s: %d frames per tile sent, %.1f frames drawn per "
      "second (aim: at least 30), %.0f %% of a core, resident memory grew %.1f MB (aim: under "
      "60)\n",
      kTiles, kSeconds, sent.load(), double(drawn.load()) / seconds, share * 100.0, growth);
  return 0;
}
