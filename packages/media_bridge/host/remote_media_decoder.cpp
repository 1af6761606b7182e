#include "media_bridge/host/remote_media_decoder.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/rtp/rtp.h>
#include <QMutexLocker>
#include <cstring>

#include "media_bridge/host/audio_playout.h"
#include "media_bridge/host/dtmf.h"
#include "media_bridge/host/frame_crypto.h"
#include "media_bridge/host/frame_transform_probe.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/media_capture.h"

namespace {

// The name of the gain stage of the remote audio arriving on that source pad.
QByteArray remoteGainName(const QString& padKey) {
  QByteArray name = "gain_";
  for (const char c : padKey.toLatin1())
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

struct LevelProbe {
  std::shared_ptr<QHash<QString, double>> levels;
  std::shared_ptr<QHash<QString, qint64>> frames;
  std::shared_ptr<QHash<QString, double>> tones;  // audio only
  QString mid;
  bool video;
  std::shared_ptr<VideoFrameSource> source;  // video only
};

// "rotate-90" and the like of an image-orientation tag; 0 for anything else (flips included).
int tagRotation(const char* orientation) {
  if (!orientation) return 0;
  if (qstrcmp(orientation, "rotate-90") == 0) return 90;
  if (qstrcmp(orientation, "rotate-180") == 0) return 180;
  if (qstrcmp(orientation, "rotate-270") == 0) return 270;
  return 0;
}
QMutex levelsMutex;

}  // namespace

RemoteMediaDecoder::RemoteMediaDecoder(GstElement* pipeline, bool nullSpeaker,
                                       std::shared_ptr<ReceivedTones> receivedTones, Found found)
    : pipeline_(pipeline),
      nullSpeaker_(nullSpeaker),
      receivedTones_(std::move(receivedTones)),
      found_(std::move(found)) {}

std::shared_ptr<FrameTransformSlot> RemoteMediaDecoder::slot(const QString& padKey) const {
  QMutexLocker lock(&receiverSlotsMutex_);
  return receiverSlots_.value(padKey);
}

std::shared_ptr<VideoFrameSource> RemoteMediaDecoder::video(const QString& padKey) const {
  QMutexLocker lock(&receiverSlotsMutex_);
  return remoteVideo_.value(padKey);
}

double RemoteMediaDecoder::level(const QString& padKey) const {
  QMutexLocker lock(&levelsMutex);
  return decodedLevels_->value(padKey, -1);
}

double RemoteMediaDecoder::tone(const QString& padKey) const {
  QMutexLocker lock(&levelsMutex);
  return decodedTones_->value(padKey, 0);
}

qint64 RemoteMediaDecoder::frames(const QString& padKey) const {
  QMutexLocker lock(&levelsMutex);
  return decodedFrames_->value(padKey, 0);
}

void RemoteMediaDecoder::drop(GstPad* pad) {
  GstElement* drop = makeElement("fakesink");
  g_object_set(drop, "async", FALSE, nullptr);
  gst_bin_add(GST_BIN(pipeline_), drop);
  gst_element_sync_state_with_parent(drop);
  GstPad* dropPad = gst_element_get_static_pad(drop, "sink");
  gst_pad_link(pad, dropPad);
  gst_object_unref(dropPad);
}

// Runs on the streaming thread: the pad must be linked before its first buffer is pushed.
void RemoteMediaDecoder::decode(GstPad* pad) {
  // The decoded measure is kept by pad: the transceiver's mid may not be readable yet here.
  const QString key = QString::fromUtf8(GST_PAD_NAME(pad));
  // The far side's DTMF tones share its audio's stream on a payload type of their own: they are
  // read, not decoded as a track.
  if (carriesTelephoneEvents(pad)) return readTelephoneEvents(pipeline_, pad, receivedTones_);
  GstPad* sinkPad = startDecoder(key);
  gst_pad_link(pad, sinkPad);
  gst_object_unref(sinkPad);
  announce(pad, key);
}

void RemoteMediaDecoder::decodeShownLayer(GstPad* pad, int extensionId,
                                          const QSet<QByteArray>& shown) {
  // The stream's first packet waits on the pad until its rid decides where the pad goes.
  struct Choice {
    RemoteMediaDecoder* self;
    int extensionId;
    QSet<QByteArray> shown;
  };
  gst_pad_add_probe(
      pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BLOCK | GST_PAD_PROBE_TYPE_BUFFER),
      [](GstPad* blocked, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
        const auto* choice = static_cast<Choice*>(data);
        std::optional<QByteArray> rid;
        GstRTPBuffer rtp = GST_RTP_BUFFER_INIT;
        if (gst_rtp_buffer_map(GST_PAD_PROBE_INFO_BUFFER(info), GST_MAP_READ, &rtp)) {
          gpointer bytes = nullptr;
          guint size = 0;
          const auto id = guint8(choice->extensionId);
          if (gst_rtp_buffer_get_extension_onebyte_header(&rtp, id, 0, &bytes, &size) ||
              gst_rtp_buffer_get_extension_twobytes_header(&rtp, nullptr, id, 0, &bytes, &size))
            rid = QByteArray(static_cast<const char*>(bytes), qsizetype(size));
          gst_rtp_buffer_unmap(&rtp);
        }
        if (!rid || choice->shown.contains(*rid))
          choice->self->decode(blocked);
        else
          choice->self->drop(blocked);
        return GST_PAD_PROBE_REMOVE;
      },
      new Choice{this, extensionId, shown},
      [](gpointer data) { delete static_cast<Choice*>(data); });
}

GstPad* RemoteMediaDecoder::startDecoder(const QString& key) {
  GstElement* decode = makeElement("decodebin");
  std::shared_ptr<FrameTransformSlot> slot = std::make_shared<FrameTransformSlot>();
  {
    QMutexLocker lock(&receiverSlotsMutex_);
    receiverSlots_.insert(key, slot);
    // Renderers may bind before the first frame is decoded.
    remoteVideo_.insert(key, std::make_shared<VideoFrameSource>());
  }
  // The received frames meet their cryptor between the depayloader decodebin picks and the
  // decoder.
  g_signal_connect_data(
      decode, "element-added", G_CALLBACK(+[](GstBin*, GstElement* element, gpointer data) {
        const char* klass = gst_element_get_metadata(element, GST_ELEMENT_METADATA_KLASS);
        // A remote's undecodable frames (damaged, or encrypted before their cryptor is attached)
        // are skipped; they never stop the connection's pipeline.
        if (klass && strstr(klass, "Decoder") &&
            g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-errors"))
          g_object_set(element, "max-errors", -1, nullptr);
        if (!klass || !strstr(klass, "Depayloader")) return;
        GstPad* src = gst_element_get_static_pad(element, "src");
        if (!src) return;
        GstElementFactory* factory = gst_element_get_factory(element);
        const QByteArray name = factory ? GST_OBJECT_NAME(factory) : "";
        const FrameCodec codec = name.contains("vp8")    ? FrameCodec::Vp8
                                 : name.contains("vp9")  ? FrameCodec::Vp9
                                 : name.contains("h264") ? FrameCodec::H264
                                 : name.contains("opus") ? FrameCodec::Audio
                                                         : FrameCodec::Other;
        addFrameTransformProbe(src, *static_cast<std::shared_ptr<FrameTransformSlot>*>(data),
                               codec);
        gst_object_unref(src);
      }),
      new std::shared_ptr<FrameTransformSlot>(slot),
      [](gpointer data, GClosure*) {
        delete static_cast<std::shared_ptr<FrameTransformSlot>*>(data);
      },
      GConnectFlags(0));
  gst_bin_add(GST_BIN(pipeline_), decode);
  struct DecodeContext {
    RemoteMediaDecoder* self;
    QString mid;
  };
  auto* context = new DecodeContext{this, key};
  g_signal_connect_data(
      decode, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* decoded, gpointer data) {
        auto* c = static_cast<DecodeContext*>(data);
        c->self->onDecodedPad(decoded, c->mid);
      }),
      context, [](gpointer data, GClosure*) { delete static_cast<DecodeContext*>(data); },
      GConnectFlags(0));
  gst_element_sync_state_with_parent(decode);
  return gst_element_get_static_pad(decode, "sink");
}

void RemoteMediaDecoder::announce(GstPad* pad, const QString& key) {
  // The track is bound as soon as its RTP arrives, when its caps name the media: a receiver's
  // cryptor must be attachable before anything can be decoded.
  QString kind;
  if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
    const char* media = gst_structure_get_string(gst_caps_get_structure(caps, 0), "media");
    if (media && (qstrcmp(media, "audio") == 0 || qstrcmp(media, "video") == 0))
      kind = QString::fromLatin1(media);
    gst_caps_unref(caps);
  }
  if (!kind.isEmpty()) found_(key, kind);
}

void RemoteMediaDecoder::onDecodedPad(GstPad* pad, const QString& mid) {
  GstCaps* caps = gst_pad_get_current_caps(pad);
  const bool video =
      caps &&
      QByteArray(gst_structure_get_name(gst_caps_get_structure(caps, 0))).startsWith("video/");
  if (caps) gst_caps_unref(caps);
  // Remote media is measured at "sink"; audio then goes on, on the same thread, to the process's
  // one mix. The sinks join a pipeline that already plays, so they must not preroll: an async sink
  // added now would hold its first buffer until a state change that may never come, and that
  // track would stop after one frame.
  const QByteArray descriptionText =
      video ? QByteArray(
                  "videoconvert ! video/x-raw,format=I420 ! fakesink name=sink sync=false "
                  "async=false")
            : QByteArray("audioconvert ! audio/x-raw,format=S16LE ! volume name=") +
                  remoteGainName(mid) +
                  QByteArray(" ! identity name=sink ! audioconvert ! audioresample ! ") +
                  AudioPlayout::inputCaps() +
                  " ! appsink name=playout sync=false async=false emit-signals=false max-buffers=8 "
                  "drop=true";
  GError* error = nullptr;
  GstElement* bin = gst_parse_bin_from_description(descriptionText.constData(), TRUE, &error);
  if (!bin) {
    if (error) g_error_free(error);
    return;
  }
  gst_bin_add(GST_BIN(pipeline_), bin);
  if (!video) {
    GstElement* playout = gst_bin_get_by_name(GST_BIN(bin), "playout");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* sink, gpointer data) -> GstFlowReturn {
      GstSample* sample = gst_app_sink_pull_sample(sink);
      if (!sample) return GST_FLOW_OK;
      auto& input = *static_cast<std::shared_ptr<PlayoutInput>*>(data);
      if (input) input->push(gst_sample_get_buffer(sample));
      gst_sample_unref(sample);
      return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(
        GST_APP_SINK(playout), &callbacks,
        new std::shared_ptr<PlayoutInput>(AudioPlayout::instance(nullSpeaker_).addInput()),
        [](gpointer data) { delete static_cast<std::shared_ptr<PlayoutInput>*>(data); });
    gst_object_unref(playout);
  }
  GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), "sink");
  GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
  std::shared_ptr<VideoFrameSource> source;
  if (video) {
    {
      QMutexLocker lock(&receiverSlotsMutex_);
      source = remoteVideo_.value(mid);
    }
    if (!source) source = std::make_shared<VideoFrameSource>();
    // The stream's orientation tag turns its frames upright.
    gst_pad_add_probe(
        sinkPad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
        [](GstPad*, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
          GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
          if (GST_EVENT_TYPE(event) != GST_EVENT_TAG) return GST_PAD_PROBE_OK;
          GstTagList* tags = nullptr;
          gst_event_parse_tag(event, &tags);
          gchar* orientation = nullptr;
          if (tags && gst_tag_list_get_string(tags, GST_TAG_IMAGE_ORIENTATION, &orientation)) {
            static_cast<VideoFrameSource*>(data)->setRotation(tagRotation(orientation));
            g_free(orientation);
          }
          return GST_PAD_PROBE_OK;
        },
        new std::shared_ptr<VideoFrameSource>(source),
        [](gpointer data) { delete static_cast<std::shared_ptr<VideoFrameSource>*>(data); });
  }
  auto* probe = new LevelProbe{decodedLevels_, decodedFrames_, decodedTones_, mid, video, source};
  gst_pad_add_probe(
      sinkPad, GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad* pad, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
        auto* p = static_cast<LevelProbe*>(data);
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_PAD_PROBE_OK;
        const double level = frameLevel(map.data, qsizetype(map.size), p->video);
        GstCaps* caps = gst_pad_get_current_caps(pad);
        double tone = 0;
        if (!p->video && caps) {
          int channels = 0;
          int rate = 0;
          const GstStructure* format = gst_caps_get_structure(caps, 0);
          gst_structure_get_int(format, "channels", &channels);
          gst_structure_get_int(format, "rate", &rate);
          tone = toneFrequency(map.data, qsizetype(map.size), channels, rate);
        }
        gst_buffer_unmap(buffer, &map);
        if (p->source) deliverVideoBuffer(*p->source, buffer, caps);
        if (caps) gst_caps_unref(caps);
        QMutexLocker lock(&levelsMutex);
        p->levels->insert(p->mid, level);
        if (!p->video) p->tones->insert(p->mid, tone);
        ++(*p->frames)[p->mid];
        return GST_PAD_PROBE_OK;
      },
      probe, [](gpointer data) { delete static_cast<LevelProbe*>(data); });
  gst_object_unref(sinkPad);
  gst_object_unref(sink);
  gst_element_sync_state_with_parent(bin);
  GstPad* binSink = gst_element_get_static_pad(bin, "sink");
  gst_pad_link(pad, binSink);
  gst_object_unref(binSink);
  // The track is bound by what the decoder found: webrtcbin 1.22 may name the wrong transceiver on
  // a bundled source pad.
  const QString kind = video ? QStringLiteral("video") : QStringLiteral("audio");
  found_(mid, kind);
}

void RemoteMediaDecoder::setGain(const QString& padKey, bool enabled, double volume) {
  GstElement* gain = gst_bin_get_by_name(GST_BIN(pipeline_), remoteGainName(padKey));
  if (!gain) return;
  g_object_set(gain, "mute", gboolean(!enabled), "volume", volume, nullptr);
  gst_object_unref(gain);
}
