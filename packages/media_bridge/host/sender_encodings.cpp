#include "media_bridge/host/sender_encodings.h"

#include <gst/gst.h>
#include <gst/rtp/rtp.h>

#include "media_bridge/host/dtmf.h"
#include "media_bridge/host/gst_runtime.h"

const CodecCapability kDefaultVideoCodec{
    QStringLiteral("video"), QStringLiteral("VP8"), 90000, std::nullopt, {}};

QString senderChain(const QString& trackCaps, bool video, const QString& encoding) {
  return QStringLiteral(
             // The source's own thread encodes: a queue after it would cost every frame another
             // thread's wake-up. A sender that falls behind drops its oldest frames.
             "appsrc name=src is-live=true format=time do-timestamp=true max-buffers=8 "
             "leaky-type=downstream caps=\"%1\" ! ")
             .arg(trackCaps) +
         (video ? QStringLiteral("videoconvert ! videoscale ! videorate ! valve name=valve ! ")
                : QString()) +
         encoding;
}

QString audioEncoding() {
  return QStringLiteral(
      "audioconvert ! audioresample ! valve name=valve ! opusenc name=encoder ! rtpopuspay "
      "name=pay ! capsfilter caps="
      "\"application/x-rtp,media=audio,encoding-name=OPUS,payload=111\"");
}

QString videoEncoding(const QString& codec, int payload) {
  const QString rtpCaps = QStringLiteral(
                              " ! capsfilter caps=\"application/x-rtp,media=video,encoding-name=%1,"
                              "payload=%2\"")
                              .arg(codec)
                              .arg(payload);
  // libvpx at a fixed speed of 6, as real-time video calls on desktops use it (a positive speed
  // lets it slow down while it has time to spare), and without look-ahead.
  const QString vpx = QStringLiteral(
      " name=encoder deadline=1 cpu-used=-6 lag-in-frames=0 error-resilient=1 "
      "keyframe-max-dist=60 target-bitrate=800000 ! ");
  if (codec == QLatin1String("VP8") && hasElementFactory("vp8enc"))
    return QStringLiteral("vp8enc") + vpx + QStringLiteral("tarvovp8pay") + rtpCaps;
  if (codec == QLatin1String("VP9") && hasElementFactory("vp9enc"))
    return QStringLiteral("vp9enc") + vpx + QStringLiteral("rtpvp9pay") + rtpCaps;
  // The far side learns the parameter sets from the stream, before every key frame.
  if (codec == QLatin1String("H264") && hasElementFactory("openh264enc"))
    return QStringLiteral(
               "openh264enc name=encoder bitrate=800000 gop-size=60 ! "
               "video/x-h264,stream-format=byte-stream,alignment=au,profile=constrained-baseline "
               "! rtph264pay config-interval=-1") +
           rtpCaps;
  return {};
}

QString layeredVideoEncoding(const QString& codec, int payload, const QList<VideoLayer>& layers,
                             int width, int height) {
  if (layers.isEmpty() || videoEncoding(codec, payload).isEmpty()) return {};
  // Each branch runs on its own thread: the layers' encoders work side by side, and a slow one
  // drops its own frames, not the others'.
  QString text = QStringLiteral("tee name=layers ");
  for (const VideoLayer& layer : layers) {
    const double scale = layer.scaleDown < 1.0 ? 1.0 : layer.scaleDown;
    // Encoders take even sizes only.
    const int w = qMax(2, int(width / scale) & ~1);
    const int h = qMax(2, int(height / scale) & ~1);
    QString branch = videoEncoding(codec, payload);
    branch.replace(QStringLiteral("name=encoder"), QStringLiteral("name=encoder_") + layer.rid);
    if (layer.maxBitrate > 0) {
      branch.replace(QStringLiteral("target-bitrate=800000"),
                     QStringLiteral("target-bitrate=%1").arg(layer.maxBitrate));
      branch.replace(QStringLiteral("bitrate=800000"),
                     QStringLiteral("bitrate=%1").arg(layer.maxBitrate));
    }
    // The payloader is the element before the closing caps filter.
    const qsizetype caps = branch.lastIndexOf(QStringLiteral(" ! capsfilter"));
    branch.insert(caps, QStringLiteral(" name=pay_") + layer.rid);
    // A layer switched off drops its frames before its encoder spends anything on them.
    const QString rate =
        layer.maxFramerate > 0
            ? QStringLiteral("videorate drop-only=true max-rate=%1 ! ").arg(layer.maxFramerate)
            : QString();
    text += QStringLiteral(
                "layers. ! queue max-size-buffers=2 leaky=downstream ! valve name=valve_%1 ! %2"
                "videoscale ! video/x-raw,width=%3,height=%4 ! ")
                .arg(layer.rid, rate)
                .arg(w)
                .arg(h) +
            branch + QStringLiteral(" ! funnel. ");
  }
  return text + QStringLiteral("rtpfunnel name=funnel");
}

bool tagLayers(GstElement* bin, const QList<VideoLayer>& layers, int extensionId) {
  for (const VideoLayer& layer : layers) {
    GstElement* pay = gst_bin_get_by_name(
        GST_BIN(bin), (QStringLiteral("pay_") + layer.rid).toUtf8().constData());
    if (!pay) return false;
    GstElement* made = gst_element_factory_make("rtphdrextstreamid", nullptr);
    if (!made) {
      gst_object_unref(pay);
      return false;
    }
    auto* extension = GST_RTP_HEADER_EXTENSION(made);
    gst_rtp_header_extension_set_id(extension, guint(extensionId));
    g_object_set(extension, "rid", layer.rid.toUtf8().constData(), nullptr);
    // The payloader would otherwise make its extensions afresh from the section's caps, without
    // the rid.
    g_object_set(pay, "auto-header-extension", FALSE, nullptr);
    g_signal_emit_by_name(pay, "add-extension", extension);
    gst_object_unref(extension);
    gst_object_unref(pay);
  }
  return true;
}

void addSilenceDropProbe(GstPad* encoded, std::shared_ptr<std::atomic_bool> dtx,
                         std::shared_ptr<DtmfSender> dtmf) {
  struct Drop {
    std::shared_ptr<std::atomic_bool> dtx;
    std::shared_ptr<DtmfSender> dtmf;
  };
  gst_pad_add_probe(
      encoded, GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad*, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
        const auto* drop = static_cast<Drop*>(data);
        const bool silence = drop->dtx->load(std::memory_order_relaxed) &&
                             gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info)) <= 2;
        return silence && drop->dtmf->idle() ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
      },
      new Drop{std::move(dtx), std::move(dtmf)},
      [](gpointer data) { delete static_cast<Drop*>(data); });
}

FrameCodec frameCodec(const QString& codec) {
  if (codec == QLatin1String("VP8")) return FrameCodec::Vp8;
  if (codec == QLatin1String("VP9")) return FrameCodec::Vp9;
  if (codec == QLatin1String("H264")) return FrameCodec::H264;
  return FrameCodec::Other;
}
