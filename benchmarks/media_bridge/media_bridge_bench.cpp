// The media bridge end to end in one process, through the application's proxies, on 127.0.0.1 with
// test sources: the median time from createOffer to "connected" on both sides over 10 calls; the
// CPU share and resident memory of a 10 s audio and video call; 1 kB data-channel messages per
// second. Aims: under 1 s, under 25 % of a core and 80 MB.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <limits>

#include "machine_context.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/webrtc_native.h"

namespace {

template <typename T>
QCoro::Task<void> keep(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> result) {
  result->emplace(co_await std::move(task));
}

QCoro::Task<void> finish(QCoro::Task<void> task, std::shared_ptr<bool> done) {
  co_await std::move(task);
  *done = true;
}

// Runs the event loop until `done`, sleeping while nothing happens: the time-limited overload of
// processEvents returns at once when no event is waiting, and a loop around it would spin a core
// the call under measurement does not use. A timer wakes the loop to check.
void spinUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  QTimer tick;
  tick.start(20);
  while (!done() && t.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs a task to its end on the event loop.
template <typename T>
T await(QCoro::Task<T> task) {
  auto result = std::make_shared<std::optional<T>>();
  auto started = keep(std::move(task), result);
  spinUntil([&] { return result->has_value(); }, std::numeric_limits<int>::max());
  return std::move(**result);
}

void await(QCoro::Task<void> task) {
  auto done = std::make_shared<bool>(false);
  auto started = finish(std::move(task), done);
  spinUntil([&] { return *done; }, std::numeric_limits<int>::max());
}

struct Pair {
  std::unique_ptr<RTCPeerConnectionNative> a;
  std::unique_ptr<RTCPeerConnectionNative> b;
};

Pair makePair() {
  Pair p{std::move(await(RTCFactoryNative::createPeerConnection({})).value().connection),
         std::move(await(RTCFactoryNative::createPeerConnection({})).value().connection)};
  p.a->onIceCandidate = [to = p.b.get()](const RTCIceCandidate& c) { (void)to->addCandidate(c); };
  p.b->onIceCandidate = [to = p.a.get()](const RTCIceCandidate& c) { (void)to->addCandidate(c); };
  return p;
}

void negotiate(Pair& p) {
  auto offer = await(p.a->createOffer({})).value();
  (void)await(p.a->setLocalDescription(offer));
  (void)await(p.b->setRemoteDescription(offer));
  auto answer = await(p.b->createAnswer()).value();
  (void)await(p.b->setLocalDescription(answer));
  (void)await(p.a->setRemoteDescription(answer));
}

bool connected(const Pair& p) {
  return p.a->connectionState() == QLatin1String("connected") &&
         p.b->connectionState() == QLatin1String("connected");
}

// The process's resident memory in megabytes: the whole, its libraries' pages (files) and the
// rest (anonymous: heaps, stacks, buffers).
struct Resident {
  double total = -1;
  double files = -1;
  double anonymous = -1;
};

Resident resident() {
  Resident r;
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return r;
  for (const QByteArray& line : status.readAll().split('\n')) {
    const double mb =
        line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toDouble() / 1024;
    if (line.startsWith("VmRSS:")) r.total = mb;
    if (line.startsWith("RssFile:")) r.files = mb;
    if (line.startsWith("RssAnon:")) r.anonymous = mb;
  }
  return r;
}

void printResident(const char* when, const Resident& r) {
  std::printf("  %s: %.1f MB resident (%.1f MB of files, %.1f MB anonymous)\n", when, r.total,
              r.files, r.anonymous);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  printMachineContext();
  FlutterWebRTCPlugin plugin(HostMessenger::instance(), {true, {QStringLiteral("127.0.0.1")}});
  const Resident atStart = resident();

  QList<double> setups;
  for (int i = 0; i < 10; ++i) {
    Pair p = makePair();
    auto channel = await(p.a->createDataChannel(QStringLiteral("b"), {}));
    QElapsedTimer t;
    t.start();
    negotiate(p);
    spinUntil([&] { return connected(p); }, 10000);
    setups.append(connected(p) ? double(t.elapsed()) : -1);
    await(p.a->dispose());
    await(p.b->dispose());
  }
  std::sort(setups.begin(), setups.end());
  std::printf("createOffer to connected, median of 10: %.0f ms (aim: under 1000)\n", setups.at(5));

  const Resident beforeCall = resident();
  Pair call = makePair();
  auto stream =
      await(RTCFactoryNative::getUserMedia(
                {{"audio", true},
                 {"video", QVariantMap{{"width", 640}, {"height", 480}, {"frameRate", 30}}}}))
          .value();
  for (const MediaStreamTrackNative& track : stream.tracks())
    (void)await(call.a->addTrack(track, {stream.streamId}));
  negotiate(call);
  spinUntil([&] { return connected(call); }, 10000);
  const double cpuBefore = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  spinUntil([] { return false; }, 10000);
  const double share = (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);
  const Resident inCall = resident();
  std::printf(
      "10 s audio+video loopback call: %.0f %% of a core, %.1f MB resident "
      "(aims: under 25 %%, 80 MB)\n",
      share * 100.0, inCall.total);
  // Where the memory is: the libraries this program links, GStreamer's plugins and their
  // libraries loaded by the first call, and what the call itself holds (both ends: encoders,
  // decoders, buffers).
  printResident("before any call", atStart);
  printResident("after 10 calls set up and closed", beforeCall);
  printResident("during the call", inCall);
  std::printf("  the call's own: %.1f MB (%.1f MB of files, %.1f MB anonymous)\n",
              inCall.total - beforeCall.total, inCall.files - beforeCall.files,
              inCall.anonymous - beforeCall.anonymous);

  auto made = await(call.a->createDataChannel(QStringLiteral("bench"), {}));
  RTCDataChannelNative* remote = nullptr;
  call.b->onDataChannel = [&](RTCDataChannelNative* c) { remote = c; };
  negotiate(call);
  spinUntil([&] { return remote && made->get().state() == QLatin1String("open"); }, 10000);
  int received = 0;
  if (remote) remote->onMessage = [&](const RTCDataChannelMessage&) { ++received; };
  const QByteArray kilobyte(1024, 'x');
  QElapsedTimer sending;
  sending.start();
  while (sending.elapsed() < 3000) {
    (void)await(made->get().send({true, {}, kilobyte}));
    QCoreApplication::processEvents();
  }
  spinUntil([] { return false; }, 500);
  std::printf("1 kB data-channel messages: %.0f per second received\n", received / 3.5);
  std::fflush(stdout);
  std::_Exit(0);
}
