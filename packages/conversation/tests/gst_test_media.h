#pragma once
// Test media made at test time: runs a GStreamer pipeline description to its end (30 s at most).
#include <gst/gst.h>
#include <QString>

inline bool runGstPipelineToEnd(const QString& description) {
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  GstElement* pipeline = gst_parse_launch(description.toUtf8().constData(), nullptr);
  if (!pipeline) return false;
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* done = gst_bus_timed_pop_filtered(
      bus, 30 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ok = done && GST_MESSAGE_TYPE(done) == GST_MESSAGE_EOS;
  if (done) gst_message_unref(done);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return ok;
}
