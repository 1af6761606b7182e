// What the installed webrtcbin can carry for layered video and redundant audio, asked of GStreamer
// itself: the lines its offer writes when a transceiver's codec preferences name layers and the
// layer header extensions, and the redundancy encoder's controls. Each finding is printed as the
// evidence the program's notes cite for what the bridge could build on.
// webrtcbin's library is marked unstable API by GStreamer; 1.22's is what this probe reads.
#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cstdio>

#include "media_bridge/host/gst_runtime.h"

namespace {

// The offer of a lone webrtcbin with one send-only transceiver preferring `caps`.
QString offerFor(const char* caps) {
  GstElement* pipeline = gst_pipeline_new(nullptr);
  GstElement* webrtc = gst_element_factory_make("webrtcbin", nullptr);
  if (!webrtc) return {};
  gst_bin_add(GST_BIN(pipeline), webrtc);
  gst_element_set_state(pipeline, GST_STATE_READY);
  GstCaps* preferred = gst_caps_from_string(caps);
  GstWebRTCRTPTransceiver* transceiver = nullptr;
  g_signal_emit_by_name(webrtc, "add-transceiver", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY,
                        preferred, &transceiver);
  gst_caps_unref(preferred);
  QString sdp;
  if (transceiver) {
    GstPromise* promise = gst_promise_new();
    g_signal_emit_by_name(webrtc, "create-offer", nullptr, promise);
    if (gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED) {
      GstWebRTCSessionDescription* offer = nullptr;
      gst_structure_get(gst_promise_get_reply(promise), "offer",
                        GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &offer, nullptr);
      if (offer) {
        gchar* text = gst_sdp_message_as_text(offer->sdp);
        sdp = QString::fromUtf8(text);
        g_free(text);
        gst_webrtc_session_description_free(offer);
      }
    }
    gst_promise_unref(promise);
    gst_object_unref(transceiver);
  }
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return sdp;
}

// The offer's lines that begin with one of `prefixes`.
QStringList linesOf(const QString& sdp, const QStringList& prefixes) {
  QStringList found;
  for (const QString& raw : sdp.split('\n')) {
    const QString line = raw.trimmed();
    for (const QString& p : prefixes)
      if (line.startsWith(p)) found.append(line);
  }
  return found;
}

void print(const QString& what, const QStringList& lines) {
  std::printf("probe: %s\n", qPrintable(what));
  for (const QString& l : lines) std::printf("probe:   %s\n", qPrintable(l));
  if (lines.isEmpty()) std::printf("probe:   (none)\n");
  std::fflush(stdout);
}

}  // namespace

TEST(WebrtcbinProbe, WhatLayeredVideoAndRedundantAudioTheLibraryCarries) {
  ensureGstreamer();
  std::printf("probe: GStreamer %s\n", gst_version_string());

  // Layers: three rids, the simulcast line and the rid header extensions in the preferences.
  const QString layered = offerFor(
      "application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000,payload=96,"
      "rid-h=send,rid-m=send,rid-l=send,a-simulcast=(string)\"send h;m;l\","
      "extmap-1=urn:ietf:params:rtp-hdrext:sdes:mid,"
      "extmap-2=urn:ietf:params:rtp-hdrext:sdes:rtp-stream-id,"
      "extmap-3=urn:ietf:params:rtp-hdrext:sdes:repaired-rtp-stream-id");
  ASSERT_FALSE(layered.isEmpty()) << "webrtcbin made no offer";
  const QStringList layerLines =
      linesOf(layered, {"m=video", "a=rid", "a=simulcast", "a=extmap", "a=rtpmap", "a=ssrc"});
  print(QStringLiteral("a video transceiver preferring three layers offers"), layerLines);
  for (const char* line : {"a=rid:h send", "a=rid:l send", "a=simulcast:send h;m;l"})
    EXPECT_TRUE(layerLines.contains(QString::fromLatin1(line))) << line;

  // Sending layers takes one RTP stream per layer, told apart by its rid header extension; the
  // extension's writer must exist for that.
  const bool ridWriter = hasElementFactory("rtphdrextstreamid");
  std::printf("probe: rtphdrextstreamid %s, rtphdrextrepairedstreamid %s, rtpfunnel %s\n",
              ridWriter ? "present" : "absent",
              hasElementFactory("rtphdrextrepairedstreamid") ? "present" : "absent",
              hasElementFactory("rtpfunnel") ? "present" : "absent");

  // Redundant audio: RED around Opus in the preferences, then the encoder's controls.
  const QString redundant = offerFor(
      "application/x-rtp,media=audio,encoding-name=RED,clock-rate=48000,encoding-params=(string)2,"
      "payload=63;"
      "application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,encoding-params=(string)2,"
      "payload=111");
  ASSERT_FALSE(redundant.isEmpty()) << "webrtcbin made no offer";
  const QStringList redLines = linesOf(redundant, {"m=audio", "a=rtpmap", "a=fmtp"});
  print(QStringLiteral("an audio transceiver preferring red/48000/2 then Opus offers"), redLines);
  EXPECT_TRUE(redLines.contains(QStringLiteral("a=rtpmap:63 RED/48000/2")));

  GstElement* red = gst_element_factory_make("rtpredenc", nullptr);
  ASSERT_NE(red, nullptr) << "plugins-good's rtpredenc is installed";
  QStringList properties;
  guint count = 0;
  GParamSpec** specs = g_object_class_list_properties(G_OBJECT_GET_CLASS(red), &count);
  for (guint i = 0; i < count; ++i) properties.append(QString::fromUtf8(specs[i]->name));
  g_free(specs);
  gst_object_unref(red);
  properties.sort();
  print(QStringLiteral("rtpredenc's properties"), {properties.join(' ')});
  EXPECT_TRUE(properties.contains("distance")) << "its redundancy distance";
  EXPECT_TRUE(properties.contains("pt")) << "its payload type";
}
