/*
 * Hands each encoded frame on a pad to the cryptor in a slot and puts the result in the buffer's
 * place. The slot is read anew for every frame, so a cryptor can be attached or detached while the
 * stream runs. On an H.264 depayloader's source pad a second probe narrows the answers to caps
 * queries. GStreamer calls both probes, and the slot and codec given to the first live until that
 * probe is removed.
 */
#include "media_bridge/host/frame_transform_probe.h"

#include <gst/gst.h>

#include <cstring>

namespace {

struct TransformProbe {
  std::shared_ptr<FrameTransformSlot> slot;
  FrameCodec codec;
};

GstPadProbeReturn transformFrame(GstPad*, GstPadProbeInfo* info, gpointer data) {
  auto* probe = static_cast<TransformProbe*>(data);
  const std::shared_ptr<FrameCryptor> cryptor = probe->slot->cryptor();
  if (!cryptor) return GST_PAD_PROBE_OK;
  GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
  GstMapInfo map;
  if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_PAD_PROBE_DROP;
  const auto* bytes = reinterpret_cast<const char*>(map.data);
  cryptor->setCodec(probe->codec);
  // fromRawData copies nothing, so the buffer must stay mapped until the result, which may point
  // into it, has been compared or copied.
  const std::optional<QByteArray> out =
      cryptor->transform(QByteArray::fromRawData(bytes, qsizetype(map.size)));
  if (!out) {
    gst_buffer_unmap(buffer, &map);
    return GST_PAD_PROBE_DROP;
  }
  if (out->constData() == bytes && out->size() == qsizetype(map.size)) {
    gst_buffer_unmap(buffer, &map);
    return GST_PAD_PROBE_OK;  // passed as it was
  }
  GstBuffer* replaced = gst_buffer_new_memdup(out->constData(), gsize(out->size()));
  gst_buffer_unmap(buffer, &map);
  // The new buffer holds only bytes; its timestamps, flags and metas come from the old one.
  gst_buffer_copy_into(replaced, buffer, GST_BUFFER_COPY_METADATA, 0, -1);
  gst_buffer_unref(buffer);
  GST_PAD_PROBE_INFO_DATA(info) = replaced;
  return GST_PAD_PROBE_OK;
}

// H.264 frames are encrypted as the encoder gives them, with start codes (Annex B): a depayloader
// whose decoder would take length-prefixed units is held to start codes, or its frames could not
// be opened.
GstPadProbeReturn holdToStartCodes(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
  // Only the pull phase, after the query was answered, has a result to narrow.
  if (GST_QUERY_TYPE(query) != GST_QUERY_CAPS ||
      !(GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_PULL))
    return GST_PAD_PROBE_OK;
  GstCaps* answer = nullptr;
  gst_query_parse_caps_result(query, &answer);
  if (!answer) return GST_PAD_PROBE_OK;
  GstCaps* startCodes = gst_caps_from_string("video/x-h264,stream-format=byte-stream,alignment=au");
  GstCaps* held = gst_caps_intersect(answer, startCodes);
  // An empty result would leave nothing to negotiate, so the answer then stays as it was.
  if (!gst_caps_is_empty(held)) gst_query_set_caps_result(query, held);
  gst_caps_unref(held);
  gst_caps_unref(startCodes);
  return GST_PAD_PROBE_OK;
}

}  // namespace

void addFrameTransformProbe(GstPad* pad, std::shared_ptr<FrameTransformSlot> slot,
                            FrameCodec codec) {
  if (codec == FrameCodec::H264 && GST_PAD_DIRECTION(pad) == GST_PAD_SRC) {
    GstElement* element = gst_pad_get_parent_element(pad);
    const char* klass =
        element ? gst_element_get_metadata(element, GST_ELEMENT_METADATA_KLASS) : nullptr;
    if (klass && strstr(klass, "Depayloader"))
      gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM, holdToStartCodes, nullptr,
                        nullptr);
    if (element) gst_object_unref(element);
  }
  gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, transformFrame,
                    new TransformProbe{std::move(slot), codec},
                    [](gpointer data) { delete static_cast<TransformProbe*>(data); });
}
