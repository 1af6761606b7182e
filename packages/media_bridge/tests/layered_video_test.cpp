// A video sender that sends its picture at several sizes: the layered chain the bridge builds,
// from a live test picture through one encoder per layer and the funnel into a webrtcbin, to a
// second webrtcbin over 127.0.0.1 that counts the packets it decrypts per rid.
#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/rtp/rtp.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>
#include <gtest/gtest.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/sender_encodings.h"
#include "media_bridge/host/webrtcbin_values.h"

namespace {

// Checks one picture sent at three sizes, first as pipeline text and then over a live connection.
// The second test links the layered source to webrtcbin a, exchanges descriptions and candidates
// with webrtcbin b in another pipeline, and puts a probe behind b's SRTP decrypter. The probe
// fills a Counts by rid while the test thread sleeps on its condition variable until each layer
// has delivered enough packets. This constant is the header extension id that the source is tagged
// with, the caps announce and the probe reads, so all three must agree.
constexpr int kStreamIdId = 2;

// Each layer is a rid, a divisor of the picture size and a bit rate: from 640x360 the divisors 1,
// 2 and 4 give 640x360, 320x180 and 160x90. The rids are written out again in the caps and the
// checks below, so a change here has to be made there too.
const QList<VideoLayer> kLayers{{QStringLiteral("h"), 1.0, 900000},
                                {QStringLiteral("m"), 2.0, 300000},
                                {QStringLiteral("l"), 4.0, 100000}};

// The packets seen per rid on the receiving side, after decryption.
struct Counts {
  // Guards both counters: the probe takes it on a streaming thread, the test thread while it waits
  // and when it reads the results.
  std::mutex lock;
  std::condition_variable changed;
  QMap<QString, int> perRid;
  int withoutRid = 0;

  // Call with the lock held. A rid not seen yet counts as 0, so this stays false until all three
  // layers have arrived; packets without a rid do not help.
  bool eachAtLeast(int n) {
    for (const VideoLayer& layer : kLayers)
      if (perRid.value(layer.rid) < n) return false;
    return true;
  }
};

// Returns GST_PAD_PROBE_OK on each path, so the packets flow on unchanged. A buffer that cannot be
// mapped as RTP passes uncounted. The Counts behind data must outlive the probe.
GstPadProbeReturn countPacket(GstPad*, GstPadProbeInfo* info, gpointer data) {
  auto* counts = static_cast<Counts*>(data);
  GstRTPBuffer rtp = GST_RTP_BUFFER_INIT;
  if (!gst_rtp_buffer_map(GST_PAD_PROBE_INFO_BUFFER(info), GST_MAP_READ, &rtp))
    return GST_PAD_PROBE_OK;
  gpointer bytes = nullptr;
  guint size = 0;
  QString rid;
  // The extension's bytes have no terminating null, hence the explicit size. They lie inside the
  // mapped packet, so the rid is copied out before the unmap.
  if (gst_rtp_buffer_get_extension_onebyte_header(&rtp, kStreamIdId, 0, &bytes, &size))
    rid = QString::fromLatin1(static_cast<const char*>(bytes), int(size));
  gst_rtp_buffer_unmap(&rtp);
  {
    const std::lock_guard guard(counts->lock);
    if (rid.isEmpty())
      ++counts->withoutRid;
    else
      counts->perRid[rid] += 1;
  }
  // Called after the inner block has let go of the lock, so the woken test thread can take it at
  // once.
  counts->changed.notify_all();
  return GST_PAD_PROBE_OK;
}

GstWebRTCSessionDescription* describe(GstElement* webrtc, const char* what) {
  GstPromise* promise = gst_promise_new();
  g_signal_emit_by_name(webrtc, what, nullptr, promise);
  GstWebRTCSessionDescription* made = nullptr;
  // gst_structure_get hands out a copy of the description, which therefore outlives the promise
  // that owns the reply. The field follows the signal's name: "create-offer" is read from "offer".
  // Without a reply the result stays null; otherwise the caller frees it.
  if (gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED)
    gst_structure_get(gst_promise_get_reply(promise),
                      QByteArray(what).endsWith("offer") ? "offer" : "answer",
                      GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &made, nullptr);
  gst_promise_unref(promise);
  return made;
}

// Waits until webrtcbin has dealt with the description, so successive calls take effect in order.
// The description stays the caller's, which is why one offer can go to both sides before it is
// freed.
void setDescription(GstElement* webrtc, const char* which, GstWebRTCSessionDescription* d) {
  GstPromise* promise = gst_promise_new();
  g_signal_emit_by_name(webrtc, which, d, promise);
  gst_promise_wait(promise);
  gst_promise_unref(promise);
}

void forwardCandidates(GstElement* from, GstElement* to) {
  g_signal_connect(from, "on-ice-candidate",
                   G_CALLBACK(+[](GstElement*, guint line, gchar* candidate, gpointer other) {
                     // Emitting the signal hands the candidate straight to the other webrtcbin, in
                     // place of a signalling channel. The plus before the lambda turns it into the
                     // plain function pointer that G_CALLBACK can cast.
                     g_signal_emit_by_name(GST_ELEMENT(other), "add-ice-candidate", line,
                                           candidate);
                   }),
                   to);
}

QString sdpText(const GstWebRTCSessionDescription* d) {
  gchar* text = gst_sdp_message_as_text(d->sdp);
  QString sdp = QString::fromUtf8(text);
  g_free(text);
  return sdp;
}

}  // namespace

// The chain's text: one branch per layer, scaled and held to its bit rate, named by its rid.
TEST(LayeredVideo, EachLayerHasItsOwnScaledEncoderAtItsBitrate) {
  ensureGstreamer();
  const QString text = layeredVideoEncoding(QStringLiteral("VP8"), 96, kLayers, 640, 360);
  ASSERT_FALSE(text.isEmpty());
  for (const char* part :
       {"video/x-raw,width=640,height=360", "video/x-raw,width=320,height=180",
        "video/x-raw,width=160,height=90", "name=encoder_h", "name=encoder_m", "name=encoder_l",
        "name=pay_l", "target-bitrate=100000", "target-bitrate=900000", "rtpfunnel"})
    EXPECT_TRUE(text.contains(QLatin1String(part))) << part << " in " << text.toStdString();
  // With no layers, or a codec it has no encoding for, the function gives an empty text that a
  // caller can test for.
  EXPECT_TRUE(layeredVideoEncoding(QStringLiteral("VP8"), 96, {}, 640, 360).isEmpty());
  EXPECT_TRUE(layeredVideoEncoding(QStringLiteral("none"), 96, kLayers, 640, 360).isEmpty());
}

TEST(LayeredVideo, EachLayerReachesTheFarSideTaggedWithItsRid) {
  ensureGstreamer();
  const QString chain = QStringLiteral(
                            "videotestsrc is-live=true ! video/x-raw,width=640,height=360,"
                            "framerate=30/1 ! videoconvert ! ") +
                        layeredVideoEncoding(QStringLiteral("VP8"), 96, kLayers, 640, 360);
  GError* error = nullptr;
  // TRUE asks for ghost pads on the unlinked ends, which gives the bin the "src" pad that is
  // linked to webrtcbin further down.
  GstElement* source = gst_parse_bin_from_description(chain.toUtf8().constData(), TRUE, &error);
  // The message is evaluated only when the assertion fails, which is just when error is not null.
  ASSERT_EQ(error, nullptr) << error->message;
  ASSERT_TRUE(tagLayers(source, kLayers, kStreamIdId));
  for (const VideoLayer& layer : kLayers) {
    GstElement* encoder = gst_bin_get_by_name(
        GST_BIN(source), (QStringLiteral("encoder_") + layer.rid).toUtf8().constData());
    ASSERT_NE(encoder, nullptr);
    gint bitrate = 0;
    g_object_get(encoder, "target-bitrate", &bitrate, nullptr);
    EXPECT_EQ(bitrate, layer.maxBitrate) << layer.rid.toStdString();
    gst_object_unref(encoder);
  }

  GstElement* sending = gst_pipeline_new(nullptr);
  GstElement* receiving = gst_pipeline_new(nullptr);
  GstElement* a = gst_element_factory_make("webrtcbin", nullptr);
  GstElement* b = gst_element_factory_make("webrtcbin", nullptr);
  ASSERT_TRUE(a && b);
  // Adding an element to a bin hands over its floating reference, so source, a and b are freed
  // with their pipelines at the end.
  gst_bin_add_many(GST_BIN(sending), source, a, nullptr);
  gst_bin_add(GST_BIN(receiving), b);
  for (GstElement* w : {a, b}) {
    // webrtcbin does not negotiate in the NULL state, so both pipelines go to READY first. PLAYING
    // waits until the probes are in place.
    gst_element_set_state(GST_ELEMENT_PARENT(w), GST_STATE_READY);
    restrictIceToAddresses(w, {QStringLiteral("127.0.0.1")});
  }
  // Connected before any description is set, because gathering starts with the local description
  // and a candidate told before the handler exists would be lost.
  forwardCandidates(a, b);
  forwardCandidates(b, a);
  g_signal_connect(b, "pad-added", G_CALLBACK(+[](GstElement* w, GstPad* pad, gpointer) {
                     // Each stream pad of b gets a sink of its own, since data pushed into an
                     // unlinked pad ends in a not-linked error.
                     if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
                     GstElement* sink = gst_element_factory_make("fakesink", nullptr);
                     // With async on, a sink added later would hold up the pipeline's state change
                     // until its first buffer.
                     g_object_set(sink, "async", FALSE, nullptr);
                     gst_bin_add(GST_BIN(GST_ELEMENT_PARENT(w)), sink);
                     gst_element_sync_state_with_parent(sink);
                     GstPad* in = gst_element_get_static_pad(sink, "sink");
                     gst_pad_link(pad, in);
                     gst_object_unref(in);
                   }),
                   nullptr);

  // Requesting the pad creates the transceiver read from it below, so direction and caps can be
  // settled before the offer is made.
  GstPad* sinkPad = gst_element_request_pad_simple(a, "sink_%u");
  ASSERT_NE(sinkPad, nullptr);
  GstWebRTCRTPTransceiver* transceiver = nullptr;
  g_object_get(sinkPad, "transceiver", &transceiver, nullptr);
  ASSERT_NE(transceiver, nullptr);
  g_object_set(transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY, nullptr);
  // The rid, a-simulcast and extmap fields end up as attributes of the offer's video section:
  // a-simulcast becomes the line "a=simulcast:send h;m;l" checked below. The inner quotes keep its
  // spaces and semicolons in one value.
  webrtcbin::setPreferenceCaps(
      transceiver,
      QStringLiteral("application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000,"
                     "payload=96,rid-h=send,rid-m=send,rid-l=send,"
                     "a-simulcast=(string)\"send h;m;l\",extmap-%1=%2")
          .arg(kStreamIdId)
          .arg(QLatin1String(kStreamIdExtension)));
  gst_object_unref(transceiver);
  GstPad* out = gst_element_get_static_pad(source, "src");
  ASSERT_EQ(gst_pad_link(out, sinkPad), GST_PAD_LINK_OK);
  gst_object_unref(out);
  gst_object_unref(sinkPad);

  GstWebRTCSessionDescription* offer = describe(a, "create-offer");
  ASSERT_NE(offer, nullptr);
  const QString offered = sdpText(offer);
  EXPECT_TRUE(offered.contains(QStringLiteral("a=simulcast:send h;m;l"))) << offered.toStdString();
  EXPECT_TRUE(offered.contains(
      QStringLiteral("a=extmap:%1 %2").arg(kStreamIdId).arg(QLatin1String(kStreamIdExtension))))
      << offered.toStdString();
  setDescription(a, "set-local-description", offer);
  setDescription(b, "set-remote-description", offer);
  gst_webrtc_session_description_free(offer);
  GstWebRTCSessionDescription* answer = describe(b, "create-answer");
  ASSERT_NE(answer, nullptr);
  setDescription(b, "set-local-description", answer);
  setDescription(a, "set-remote-description", answer);
  gst_webrtc_session_description_free(answer);

  // What the far side decrypts is what came over the wire.
  Counts counts;
  int probed = 0;
  forEachElementMadeBy(b, "srtpdec", [&](GstElement* dec) {
    GstPad* rtp = gst_element_get_static_pad(dec, "rtp_src");
    // A decrypter without this pad is passed over and does not count as probed.
    if (!rtp) return;
    gst_pad_add_probe(rtp, GST_PAD_PROBE_TYPE_BUFFER, countPacket, &counts, nullptr);
    gst_object_unref(rtp);
    ++probed;
  });
  ASSERT_GT(probed, 0) << "the receiving side has its decrypter once it has both descriptions";
  gst_element_set_state(receiving, GST_STATE_PLAYING);
  gst_element_set_state(sending, GST_STATE_PLAYING);

  bool all = false;
  {
    std::unique_lock held(counts.lock);
    // wait_for releases the lock while it sleeps and holds it whenever it runs the predicate, as
    // eachAtLeast() needs. After 30 s it returns the predicate's last value.
    all = counts.changed.wait_for(held, std::chrono::seconds(30),
                                  [&] { return counts.eachAtLeast(20); });
  }
  // Going to NULL ends the streaming threads, so no probe touches counts once the results are read
  // or the variable goes out of scope.
  gst_element_set_state(sending, GST_STATE_NULL);
  gst_element_set_state(receiving, GST_STATE_NULL);
  const std::lock_guard guard(counts.lock);
  EXPECT_TRUE(all) << "h " << counts.perRid.value("h") << ", m " << counts.perRid.value("m")
                   << ", l " << counts.perRid.value("l") << ", none " << counts.withoutRid;
  // Any rid outside the three fails the test even when all layers arrived. Packets without a rid
  // are only reported in the message above.
  for (const QString& rid : counts.perRid.keys())
    EXPECT_TRUE(rid == "h" || rid == "m" || rid == "l") << rid.toStdString();
  gst_object_unref(sending);
  gst_object_unref(receiving);
}
