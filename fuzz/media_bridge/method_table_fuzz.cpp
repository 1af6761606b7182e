// The bridge's method table given any method name and any argument map a channel can carry: it
// must answer every call exactly once and never crash. The input's first byte picks a method of
// the table (or a made-up name), the rest is read as a tree of channel values.
#include <QCoreApplication>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/host/host_channel.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"

namespace {

class Reader {
public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
  QString text() {
    const int n = byte() % 12;
    QString out;
    for (int i = 0; i < n; ++i) out.append(QChar(u'a' + byte() % 26));
    return out;
  }
  QVariant value(int depth) {
    static const char* keys[] = {"peerConnectionId",
                                 "constraints",
                                 "configuration",
                                 "description",
                                 "candidate",
                                 "trackId",
                                 "streamId",
                                 "dataChannelId",
                                 "data",
                                 "type",
                                 "options",
                                 "parameters",
                                 "streamIds",
                                 "rtpSenderId",
                                 "transceiverId",
                                 "codecs",
                                 "kind",
                                 "label",
                                 "dataChannelDict",
                                 "muted",
                                 "mode",
                                 "severity",
                                 "encodings",
                                 "iceServers",
                                 "sdp",
                                 "mandatory",
                                 "optional",
                                 "audio",
                                 "video",
                                 "width",
                                 "ideal"};
    switch (depth > 3 ? byte() % 5 : byte() % 7) {
      case 0:
        return {};
      case 1:
        return bool(byte() & 1);
      case 2:
        return qint64(int8_t(byte())) * 1000;
      case 3:
        return double(int8_t(byte())) / 3.0;
      case 4:
        return byte() & 1 ? QVariant(text()) : QVariant(QString::fromLatin1(keys[byte() % 31]));
      case 5: {
        QVariantList list;
        for (int n = byte() % 4; n > 0; --n) list.append(value(depth + 1));
        return list;
      }
      default: {
        QVariantMap map;
        for (int n = byte() % 5; n > 0; --n)
          map.insert(QString::fromLatin1(keys[byte() % 31]), value(depth + 1));
        return map;
      }
    }
  }

private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  static HostMessenger* messenger = new HostMessenger;
  static FlutterWebRTCPlugin* plugin =
      new FlutterWebRTCPlugin(*messenger, {true, {QStringLiteral("127.0.0.1")}});
  (void)app;
  Reader in(data, size);
  const QStringList& names = FlutterWebRTCPlugin::methodNames();
  const uint8_t pick = in.byte();
  QString method = pick < names.size() ? names.at(pick) : in.text();
  // Capture starts devices' pipelines: the table's own checks are what is fuzzed here.
  if (method == QLatin1String("getUserMedia")) method = QStringLiteral("getSources");
  const QVariantMap arguments = in.value(0).toMap();
  // Shared, not on this frame: a reply that waits for GStreamer (a screen capture's) may come on a
  // later input's loop, after this call has returned.
  auto replies = std::make_shared<int>(0);
  plugin->handleMethodCall(method, arguments, [replies](const HostReply&) { ++*replies; });
  QCoreApplication::processEvents();
  if (*replies > 1) __builtin_trap();
  return 0;
}
