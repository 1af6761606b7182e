#include "media_bridge/host/frame_transform_probe.h"

#include <gst/gst.h>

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
  gst_buffer_copy_into(replaced, buffer, GST_BUFFER_COPY_METADATA, 0, -1);
  gst_buffer_unref(buffer);
  GST_PAD_PROBE_INFO_DATA(info) = replaced;
  return GST_PAD_PROBE_OK;
}

}  // namespace

void addFrameTransformProbe(GstPad* pad, std::shared_ptr<FrameTransformSlot> slot,
                            FrameCodec codec) {
  gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, transformFrame,
                    new TransformProbe{std::move(slot), codec},
                    [](gpointer data) { delete static_cast<TransformProbe*>(data); });
}
