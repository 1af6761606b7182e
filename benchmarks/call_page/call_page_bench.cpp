// Nine participants' 640x360 videos at 15 frames a second, each through its own renderer into a
// tile of the call page's 3 x 3 grid (the tiles' picture item, rounded and clipped as on the page),
// drawn for 20 s in a 1280x720 window on a real X server: frames the window drew per second, the
// process's CPU share, and how much its resident memory grew. Aim: at least 30 frames a second
// and under 60 MB of growth. The windows are drawn as the program draws them on this machine
// (its scene graph rule): without a graphics processor by Qt Quick's software renderer, where a
// video view draws its frames on the CPU, else through the graphics processor's video output.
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

#include "host/scene_graph.h"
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
  const SceneGraph sceneGraph =
      chooseSceneGraph(QProcessEnvironment::systemEnvironment(), QStringLiteral("/dev/dri"));
  applySceneGraph(sceneGraph);
  QGuiApplication app(argc, argv);
  const bool software = sceneGraph == SceneGraph::software;
  std::printf("platform %s, %s renderer, load average before: %s\n", qPrintable(app.platformName()),
              software ? "software" : "graphics processor", loadAverage().c_str());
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
  // As the call page's video view: frames drawn on the CPU by the software renderer, else a
  // video output fed from the renderer's sink.
  const QByteArray picture =
      software ? "VideoFramePicture { objectName: \"picture\" + index; anchors.fill: parent }"
               : "VideoOutput { id: output; objectName: \"picture\" + index; anchors.fill: parent\n"
                 "  fillMode: VideoOutput.PreserveAspectCrop\n"
                 "  property alias videoSink: relay.source\n"
                 "  VideoSinkRelay { id: relay; target: output.videoSink } }";
  engine.loadData(
      "import QtQuick\nimport QtQuick.Window\nimport QtMultimedia\nimport Tarvo.UiKit\n"
      "import Tarvo.MediaBridge\n"
      "Window { width: 1280; height: 720; visible: true; color: Theme.videoBackground\n"
      "  readonly property real stageHeight: height - 60 - 96\n"
      "  readonly property real tileWidth: Math.min((width - 16) / 3, (stageHeight - 16) / 3 * 16 / 9) - 0.5\n"
      "  Flow { anchors.centerIn: parent; width: 3 * tileWidth + 17; spacing: 8\n"
      "    Repeater { model: 9\n"
      "      Rectangle { required property int index; width: tileWidth; height: tileWidth * 9 / 16\n"
      "        radius: 12; clip: true; color: Theme.videoTrack; border.width: 3\n"
      "        border.color: index === 4 ? Theme.success : Theme.transparent\n" +
      picture + " } } } }");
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
    // Each camera at 15 frames a second, the nine out of step with one another as people's
    // cameras are: a new frame somewhere in the grid every 66.7 / 9 ms.
    auto next = std::chrono::steady_clock::now();
    while (running) {
      for (int i = 0; i < kTiles && running; ++i) {
        frames[size_t(i)].fill(uint8_t(sent * 5 + i * 28), 128, 128);
        tracks[size_t(i)]->deliver(frames[size_t(i)].frame());
        next += std::chrono::microseconds(66667 / kTiles);
        std::this_thread::sleep_until(next);
      }
      ++sent;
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
