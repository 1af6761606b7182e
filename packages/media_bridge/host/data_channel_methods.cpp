// A connection's data channels on "FlutterWebRTC.Method": made, sent on, measured and closed.
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/plugin_method_call.h"

namespace {

using Result = std::function<void(HostReply)>;

}  // namespace

// Answers through `call.reply` in each branch it takes; a name outside the four tested here falls
// through to false with `result` not called, which tells the caller the method is not one of
// these.
bool FlutterWebRTCPlugin::handleDataChannelMethodCall(const QString& method,
                                                      const QVariantMap& args,
                                                      const Result& result) {
  const MethodCall call{method, args, result};
  // Null when the id names no known connection, so each branch below tests it before use.
  PeerConnection* pc = peerConnection(call.arg("peerConnectionId").toString());
  if (method == QLatin1String("createDataChannel")) {
    // An unknown connection gets an answer rather than silence.
    if (!call.needPc(pc)) return true;
    DataChannel* dc =
        pc->createDataChannel(call.arg("label").toString(), call.arg("dataChannelDict"));
    // A null channel becomes a failed reply here; past this point `dc` can be read without another
    // test.
    if (!dc)
      return call.reply(
          method_reply::failed(method, QStringLiteral("Error: can't createDataChannel!")));
    return call.reply(HostReply::success(QVariantMap{{"label", call.arg("label").toString()},
                                                     {"id", dc->streamId()},
                                                     {"flutterId", dc->flutterChannelId()}}));
  }
  if (method == QLatin1String("dataChannelSend")) {
    // An unknown connection or channel drops the message, and the call still succeeds. Any type
    // other than "binary", a missing one included, is sent as text.
    if (DataChannel* dc = pc ? pc->dataChannel(call.arg("dataChannelId").toString()) : nullptr)
      dc->send(call.arg("data"), call.arg("type").toString() == QLatin1String("binary"));
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("dataChannelGetBufferedAmount")) {
    DataChannel* dc = pc ? pc->dataChannel(call.arg("dataChannelId").toString()) : nullptr;
    // The amount is reported for an open channel only: a connecting or closed one fails just as an
    // unknown one does.
    if (!dc || dc->stateText() != QLatin1String("open"))
      return call.reply(method_reply::failed(
          method, QStringLiteral("Error: dataChannel not found or not opened!")));
    return call.reply(
        HostReply::success(QVariantMap{{"bufferedAmount", qint64(dc->bufferedAmount())}}));
  }
  if (method == QLatin1String("dataChannelClose")) {
    if (DataChannel* dc = pc ? pc->dataChannel(call.arg("dataChannelId").toString()) : nullptr) {
      // Closing comes before removal, while the connection still lists the wrapper; `dc` is not
      // touched once it has been removed.
      dc->close();
      pc->removeDataChannel(dc->flutterChannelId());
    }
    return call.reply(HostReply::success());
  }
  return false;
}
