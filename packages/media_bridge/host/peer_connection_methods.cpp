// A connection's own methods on "FlutterWebRTC.Method": making one, offers and answers, the
// descriptions and candidates, its states and statistics (served one request after the other),
// and its close.
#include "common/logger.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/host/plugin_method_call.h"
#include "media_bridge/host/rtc_configuration.h"

namespace {

using Result = std::function<void(HostReply)>;

}  // namespace

// Returns false only for a method name not handled here. A missing connection still returns true,
// because the name was recognised and needPc has dealt with the call. The lookup comes before the
// name is known, so pc may be null and each branch that needs one checks it first.
bool FlutterWebRTCPlugin::handlePeerConnectionMethodCall(const QString& method,
                                                         const QVariantMap& args,
                                                         const Result& result) {
  const MethodCall call{method, args, result};
  const QString pcId = call.arg("peerConnectionId").toString();
  PeerConnection* pc = peerConnection(pcId);
  if (method == QLatin1String("createPeerConnection")) {
    ensureGstreamer();
    QStringList logs;
    PeerConnection::Options options;
    options.configuration = rtcConfigurationFromMap(call.arg("configuration"), warpEnabled_, &logs);
    for (const QString& line : logs) consoleLog(line);
    options.constraints = parseMediaConstraints(call.arg("constraints"));
    // Addresses set on the plugin win; those from the settings count only while the plugin's list
    // is empty.
    options.localAddresses = localAddresses_.isEmpty() ? settings_.localAddresses : localAddresses_;
    options.zeroPlayoutDelay = zeroPlayoutDelay_;
    options.nullSpeaker = settings_.fakeDevices;
    const QString id = newUpperUuid();
    // The table holds a plain pointer, which stays there until peerConnectionDispose takes it out.
    // The id sent back is the key the caller must give in later calls.
    peerConnections_.insert(id, new PeerConnection(id, options, messenger_));
    return call.reply(HostReply::success(QVariantMap{{"peerConnectionId", id}}));
  }
  if (method == QLatin1String("createOffer") || method == QLatin1String("createAnswer")) {
    if (!call.needPc(pc)) return true;
    const MediaConstraints constraints = parseMediaConstraints(call.arg("constraints"));
    // The result callback is handed on, since the description comes later from a promise;
    // returning true here does not mean that the call has been answered.
    if (method == QLatin1String("createOffer"))
      pc->createOffer(constraints, result);
    else
      pc->createAnswer(constraints, result);
    return true;
  }
  if (method == QLatin1String("setLocalDescription") ||
      method == QLatin1String("setRemoteDescription")) {
    if (!call.needPc(pc)) return true;
    if (method == QLatin1String("setLocalDescription"))
      pc->setLocalDescription(call.arg("description").toMap(), result);
    else
      pc->setRemoteDescription(call.arg("description").toMap(), result);
    return true;
  }
  if (method == QLatin1String("sendDtmf")) {
    if (!call.needPc(pc)) return true;
    // insertDtmf brings both times into range, 40 to 6000 ms for a tone and 30 to 6000 ms for a
    // gap, so a duration of 0 plays as 40 ms.
    pc->insertDtmf(call.arg("tone").toString(), int(call.arg("duration").toLongLong()),
                   int(call.arg("gap").toLongLong()));
    return call.reply(HostReply::success(QVariantMap{{"result", "success"}}));
  }
  if (method == QLatin1String("addCandidate")) {
    if (!call.needPc(pc)) return true;
    pc->addCandidate(call.arg("candidate").toMap(), result);
    return true;
  }
  if (method == QLatin1String("getStats")) {
    if (!call.needPc(pc)) return true;
    const QString trackId =
        call.arg("trackId").isNull() ? QString() : call.arg("trackId").toString();
    // The id is captured, not the pointer: a request can wait in the queue while its connection is
    // disposed of, so the connection is looked up again when its turn comes.
    runStats([this, id = pcId, trackId, result](const std::function<void()>& done) {
      PeerConnection* c = peerConnections_.value(id);
      if (!c) {
        result(method_reply::failed(QStringLiteral("getStats"), method_reply::kPcNotFound));
        // done() is needed on this path too; without it statsBusy_ would stay true and later
        // requests would wait forever.
        return done();
      }
      c->getStats(trackId, [result, done](HostReply reply) {
        // The reply goes out before done(), which may start the next request at once, so replies
        // keep the order of the requests.
        result(std::move(reply));
        done();
      });
    });
    return true;
  }
  if (method == QLatin1String("restartIce")) {
    if (!pc)
      return call.reply(
          method_reply::codeOnly(QStringLiteral("restartIce: peerConnection is nil")));
    // webrtcbin 1.22 cannot restart ICE; the room client rejoins instead.
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("peerConnectionClose") ||
      method == QLatin1String("peerConnectionDispose")) {
    // An unknown id also gets a success, so closing again after a dispose does no harm. After a
    // plain close the connection stays in the table and can still be asked for its states.
    if (pc) {
      pc->close();
      if (method == QLatin1String("peerConnectionDispose")) {
        peerConnections_.remove(pcId);
        // Deletion is left to the event loop, so calls still running on this object can return
        // first. It is out of the table by then, and a queued statistics request finds no
        // connection.
        pc->deleteLater();
      }
    }
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("getLocalDescription")) {
    if (!call.needPc(pc)) return true;
    return call.reply(HostReply::success(pc->localDescription()));
  }
  if (method == QLatin1String("getRemoteDescription")) {
    if (!call.needPc(pc)) return true;
    return call.reply(HostReply::success(pc->remoteDescription()));
  }
  if (method == QLatin1String("setConfiguration")) {
    if (!call.needPc(pc)) return true;
    pc->setConfiguration(rtcConfigurationFromMap(call.arg("configuration"), warpEnabled_));
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("getSignalingState") ||
      method == QLatin1String("getIceGatheringState") ||
      method == QLatin1String("getIceConnectionState") ||
      method == QLatin1String("getConnectionState")) {
    if (!call.needPc(pc)) return true;
    const QString state =
        method == QLatin1String("getSignalingState")       ? pc->signalingState()
        : method == QLatin1String("getIceGatheringState")  ? pc->iceGatheringState()
        : method == QLatin1String("getIceConnectionState") ? pc->iceConnectionState()
                                                           : pc->connectionState();
    return call.reply(HostReply::success(QVariantMap{{"state", state}}));
  }
  return false;
}

// Each piece of work must call the function it is given exactly once, when it has finished. With
// requests A, B and C, A runs at once and the others wait; A's call starts B, and B's call starts
// C.
void FlutterWebRTCPlugin::runStats(const std::function<void(std::function<void()>)>& work) {
  // Statistics requests are served one after the other, as on one serial worker.
  statsQueue_.append([this, work] {
    work([this] {
      // The flag is cleared first and set again only when a request is waiting, so an emptied
      // queue leaves it false and the next request starts by itself.
      statsBusy_ = false;
      if (!statsQueue_.isEmpty()) {
        statsBusy_ = true;
        statsQueue_.takeFirst()();
      }
    });
  });
  // While nothing runs the queue holds just the request appended above. It is taken out before it
  // is run, so work that finishes immediately does not find itself in the queue again.
  if (!statsBusy_) {
    statsBusy_ = true;
    statsQueue_.takeFirst()();
  }
}
