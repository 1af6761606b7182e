/*
 * Implements a GStreamer payloader element that cuts VP8 frames into RTP packets without looking
 * inside them, and registers it by name. Class init installs the pads and two base class hooks;
 * instance init seeds the picture id. The base class then calls setCaps when the input format is
 * set and handleBuffer for each frame. The picture id is the one piece of state carried from frame
 * to frame.
 */
#include "media_bridge/host/vp8_payloader.h"

#include <gst/rtp/rtp.h>

#include <QtGlobal>
#include <mutex>

// GObject's type macros want these names; they are this element's own.
// NOLINTBEGIN(bugprone-reserved-identifier,cppcoreguidelines-pro-type-cstyle-cast)
struct TarvoVp8Pay {
  // Must stay the first member: GObject treats a pointer to the instance as a pointer to its
  // parent, and the cast in handleBuffer relies on that.
  GstRTPBasePayload parent;
  guint16 pictureId;
};
struct TarvoVp8PayClass {
  GstRTPBasePayloadClass parentClass;
};

G_DEFINE_TYPE(TarvoVp8Pay, tarvo_vp8_pay, GST_TYPE_RTP_BASE_PAYLOAD)

namespace {

constexpr guint kDescriptorSize = 4;

GstStaticPadTemplate sinkTemplate =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("video/x-vp8"));
GstStaticPadTemplate srcTemplate = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("application/x-rtp, media=(string)video, payload=(int)[96, 127], "
                    "clock-rate=(int)90000, encoding-name=(string)VP8"));

gboolean setCaps(GstRTPBasePayload* payload, GstCaps*) {
  gst_rtp_base_payload_set_options(payload, "video", TRUE, "VP8", 90000);
  return gst_rtp_base_payload_set_outcaps(payload, nullptr);
}

// Owns `buffer` and so unrefs it on both ways out; the push at the end takes the list with its
// packets.
GstFlowReturn handleBuffer(GstRTPBasePayload* payload, GstBuffer* buffer) {
  auto* self = reinterpret_cast<TarvoVp8Pay*>(payload);
  GstMapInfo frame;
  if (!gst_buffer_map(buffer, &frame, GST_MAP_READ)) {
    gst_buffer_unref(buffer);
    return GST_FLOW_ERROR;
  }
  // With an MTU of 1200 and the 12-byte RTP header this is 1188 - 4 = 1184, so a 3000-byte frame
  // goes out as 1184, 1184 and 632 bytes.
  const guint room =
      gst_rtp_buffer_calc_payload_len(GST_RTP_BASE_PAYLOAD_MTU(payload), 0, 0) - kDescriptorSize;
  const guint16 pictureId = self->pictureId;
  // The mask wraps 0x7fff to 0, keeping the id within the 15 bits the descriptor has for it.
  self->pictureId = guint16((self->pictureId + 1) & 0x7fff);
  GstBufferList* list = gst_buffer_list_new();
  gsize offset = 0;
  // Runs at least once: an empty frame still gives one packet, with the start bit and the marker
  // both set.
  do {
    const guint length = guint(qMin<gsize>(room, frame.size - offset));
    GstBuffer* out =
        gst_rtp_base_payload_allocate_output_buffer(payload, kDescriptorSize + length, 0, 0);
    GstRTPBuffer rtp = GST_RTP_BUFFER_INIT;
    gst_rtp_buffer_map(out, GST_MAP_WRITE, &rtp);
    auto* bytes = static_cast<guint8*>(gst_rtp_buffer_get_payload(&rtp));
    bytes[0] = offset == 0 ? 0x90 : 0x80;  // X, and S on the frame's first packet; partition 0
    bytes[1] = 0x80;                       // I: a picture id follows
    // Id 0x1234 is written as 0x92 0x34.
    bytes[2] = guint8(0x80 | (pictureId >> 8));  // M: the id has 15 bits
    bytes[3] = guint8(pictureId & 0xff);
    memcpy(bytes + kDescriptorSize, frame.data + offset, length);
    offset += length;
    gst_rtp_buffer_set_marker(&rtp, offset >= frame.size);
    gst_rtp_buffer_unmap(&rtp);
    // The base class derives the RTP timestamp from the PTS, so all packets of a frame must carry
    // the same one.
    GST_BUFFER_PTS(out) = GST_BUFFER_PTS(buffer);
    GST_BUFFER_DTS(out) = GST_BUFFER_DTS(buffer);
    gst_buffer_list_add(list, out);
  } while (offset < frame.size);
  gst_buffer_unmap(buffer, &frame);
  gst_buffer_unref(buffer);
  return gst_rtp_base_payload_push_list(payload, list);
}

}  // namespace

void tarvo_vp8_pay_class_init(TarvoVp8PayClass* klass) {
  auto* elementClass = GST_ELEMENT_CLASS(klass);
  gst_element_class_add_static_pad_template(elementClass, &sinkTemplate);
  gst_element_class_add_static_pad_template(elementClass, &srcTemplate);
  gst_element_class_set_static_metadata(
      elementClass, "RTP VP8 payloader (opaque frames)", "Codec/Payloader/Network/RTP",
      "Puts VP8 frames into RTP packets without parsing them", "Tarvo");
  auto* payloadClass = GST_RTP_BASE_PAYLOAD_CLASS(klass);
  payloadClass->set_caps = setCaps;
  payloadClass->handle_buffer = handleBuffer;
}

void tarvo_vp8_pay_init(TarvoVp8Pay* self) {
  // The first picture id is random, as RFC 7741 asks.
  self->pictureId = guint16(g_random_int_range(0, 0x8000));
}
// NOLINTEND(bugprone-reserved-identifier,cppcoreguidelines-pro-type-cstyle-cast)

void registerVp8Payloader() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Without a rank the element is not picked by autoplugging; a pipeline has to ask for it by
    // name.
    gst_element_register(nullptr, "tarvovp8pay", GST_RANK_NONE, tarvo_vp8_pay_get_type());
  });
}
