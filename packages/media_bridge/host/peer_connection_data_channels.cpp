// Data channels: those this side opens, with the application's options, and those the far side
// opens, announced once their wrapper exists. The connection owns every wrapper it made.
#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>
#include <utility>

#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/peer_connection.h"

// Both directions end in the same table: a DataChannel wrapper is made around webrtcbin's channel
// object and filed in dataChannels_ under its flutterChannelId, the key that removeDataChannel
// deletes by. A channel opened here is returned to the caller, or null when webrtcbin gives none.
// One opened by the far side is filed first and then reported, so whoever reacts to the event can
// already find it.
DataChannel* PeerConnection::createDataChannel(const QString& label, const QVariant& dict) {
  GstStructure* options = nullptr;
  if (dict.typeId() == QMetaType::QVariantMap) {
    const QVariantMap map = dict.toMap();
    options = gst_structure_new_empty("data-channel-options");
    if (map.contains("id"))
      gst_structure_set(options, "id", G_TYPE_INT, map.value("id").toInt(), nullptr);
    if (map.contains("ordered"))
      gst_structure_set(options, "ordered", G_TYPE_BOOLEAN, map.value("ordered").toBool(), nullptr);
    // A negative limit is left out, so webrtcbin's own default applies: -1 adds no field, while 0
    // is passed on and means no retransmission at all.
    if (map.contains("maxRetransmits") && map.value("maxRetransmits").toInt() >= 0)
      gst_structure_set(options, "max-retransmits", G_TYPE_INT, map.value("maxRetransmits").toInt(),
                        nullptr);
    if (map.contains("negotiated"))
      gst_structure_set(options, "negotiated", G_TYPE_BOOLEAN, map.value("negotiated").toBool(),
                        nullptr);
    if (map.contains("protocol"))
      gst_structure_set(options, "protocol", G_TYPE_STRING,
                        map.value("protocol").toString().toUtf8().constData(), nullptr);
  }
  GstWebRTCDataChannel* channel = nullptr;
  g_signal_emit_by_name(webrtc_, "create-data-channel", label.toUtf8().constData(), options,
                        &channel);
  // The signal only borrows the options, so they are freed here before the result is looked at, on
  // success and failure alike.
  if (options) gst_structure_free(options);
  if (!channel) return nullptr;
  auto* dc = new DataChannel(*this, webrtc_, channel, newUpperUuid(), messenger_);
  gst_object_unref(channel);
  dataChannels_.insert(dc->flutterChannelId(), dc);
  return dc;
}

// An unknown id is harmless: take() then yields null, and deleting null does nothing.
void PeerConnection::removeDataChannel(const QString& id) { delete dataChannels_.take(id); }

void PeerConnection::onRemoteDataChannel(GstWebRTCDataChannel* channel,
                                         std::shared_ptr<DataChannelInbox> inbox) {
  auto* dc = new DataChannel(*this, webrtc_, channel, newUpperUuid(), messenger_, std::move(inbox));
  // A channel without a stream id is dropped before it is filed or announced, so no event carries
  // an id of -1.
  if (dc->streamId() == -1) {
    delete dc;
    return;
  }
  dataChannels_.insert(dc->flutterChannelId(), dc);
  postEvent({{"event", "didOpenDataChannel"},
             {"id", dc->streamId()},
             {"label", dc->label()},
             {"flutterId", dc->flutterChannelId()}});
}
