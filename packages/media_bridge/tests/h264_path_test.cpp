// Encrypted H.264 on a real path: frames of GStreamer's H.264 encoder are encrypted between the
// encoder and the RTP payloader, opened between the depayloader and the decoder, and decode as
// the clear ones do.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include "media_bridge/host/frame_crypto.h"
#include "media_bridge/host/frame_transform_probe.h"
#include "media_bridge/host/gst_runtime.h"

namespace {

struct H264Run {
  int decoded = 0;
  double meanLuma = -1;
  QList<FrameCryptionState> receiverStates;
};

// `frames` frames of a solid grey through encoder, cryptor, payloader, depayloader, cryptor and
// decoder; the receiver opens with `receiverKey`.
H264Run runH264(const QByteArray& senderKey, const QByteArray& receiverKey, int frames) {
  ensureGstreamer();
  const QByteArray description =
      "videotestsrc num-buffers=" + QByteArray::number(frames) +
      " pattern=solid-color foreground-color=0xff808080 ! "
      "video/x-raw,width=320,height=240,framerate=30/1 ! openh264enc name=enc ! "
      "video/x-h264,stream-format=byte-stream,alignment=au ! rtph264pay mtu=1200 ! "
      // What the far side knows from a description: no parameter sets in the caps.
      "capssetter replace=true caps=\"application/x-rtp,media=video,clock-rate=90000,"
      "encoding-name=H264,payload=96\" ! "
      "rtph264depay name=depay ! decodebin ! "
      "videoconvert ! video/x-raw,format=I420 ! "
      "appsink name=out sync=false emit-signals=false";
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.constData(), &error);
  EXPECT_EQ(error, nullptr) << (error ? error->message : "");
  H264Run run;
  if (!pipeline) return run;
  KeyRingOptions options;
  options.sharedKey = true;
  options.ratchetSalt = "LKFrameEncryptionKey";
  auto senderKeys = std::make_shared<KeyProvider>(options);
  auto receiverKeys = std::make_shared<KeyProvider>(options);
  // Key index 1: GStreamer's payloader trims a frame's trailing zero bytes as start-code padding,
  // which would take the index 0 that ends a frame; browsers' packetisers keep it.
  senderKeys->setSharedKey(1, senderKey);
  receiverKeys->setSharedKey(1, receiverKey);
  auto sender = std::make_shared<FrameCryptor>(FrameCryptor::Direction::Encrypt, "alice",
                                               senderKeys, FrameCodec::H264);
  auto receiver = std::make_shared<FrameCryptor>(FrameCryptor::Direction::Decrypt, "alice",
                                                 receiverKeys, FrameCodec::H264);
  sender->setEnabled(true);
  sender->setKeyIndex(1);
  receiver->setEnabled(true);
  QMutex statesMutex;
  receiver->setStateCallback([&](const QString&, FrameCryptionState state) {
    QMutexLocker lock(&statesMutex);
    run.receiverStates.append(state);
  });
  auto attach = [&](const char* element, const std::shared_ptr<FrameCryptor>& cryptor) {
    GstElement* e = gst_bin_get_by_name(GST_BIN(pipeline), element);
    GstPad* pad = gst_element_get_static_pad(e, "src");
    auto slot = std::make_shared<FrameTransformSlot>();
    slot->attach(cryptor);
    addFrameTransformProbe(pad, slot, FrameCodec::H264);
    gst_object_unref(pad);
    gst_object_unref(e);
  };
  attach("enc", sender);
  attach("depay", receiver);
  GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  double lumaSum = 0;
  while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(out), 5 * GST_SECOND)) {
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      const qsizetype luma = 320 * 240;
      qint64 sum = 0;
      for (qsizetype i = 0; i < luma && i < qsizetype(map.size); ++i) sum += map.data[i];
      lumaSum += double(sum) / double(luma);
      gst_buffer_unmap(buffer, &map);
    }
    ++run.decoded;
    gst_sample_unref(sample);
  }
  if (run.decoded > 0) run.meanLuma = lumaSum / run.decoded;
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(out);
  gst_object_unref(pipeline);
  receiver->setStateCallback({});
  return run;
}

}  // namespace

TEST(H264Path, EncryptedFramesDecodeLikeClearOnesAndAnotherKeyShowsNothing) {
  ensureGstreamer();
  if (!hasElementFactory("openh264enc") || !hasElementFactory("openh264dec") ||
      !hasElementFactory("rtph264pay"))
    GTEST_SKIP() << "no H.264 elements installed";
  const H264Run shared = runH264("room key", "room key", 30);
  EXPECT_GE(shared.decoded, 25);
  EXPECT_NEAR(shared.meanLuma, 128, 6) << "grey in, grey out";
  EXPECT_TRUE(shared.receiverStates.contains(FrameCryptionState::Ok));
  EXPECT_FALSE(shared.receiverStates.contains(FrameCryptionState::DecryptionFailed));

  const H264Run other = runH264("room key", "another key", 15);
  EXPECT_EQ(other.decoded, 0) << "a picture got through";
  EXPECT_TRUE(other.receiverStates.contains(FrameCryptionState::DecryptionFailed));
}
