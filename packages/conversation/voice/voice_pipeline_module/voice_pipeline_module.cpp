// GStreamer behind the functions of conversation/voice/voice_pipeline.h, as a module of its own.
#include <gst/gst.h>

#include <QtGlobal>
#include <algorithm>
#include <cmath>

#include "conversation/voice/voice_pipeline.h"

// Owns one reference each to the pipeline and its bus. GStreamer requires an element to be in the
// NULL state before its last reference goes, so the state change comes first.
struct VoicePipeline {
  GstElement* element = nullptr;
  GstBus* bus = nullptr;
  ~VoicePipeline() {
    if (element) gst_element_set_state(element, GST_STATE_NULL);
    if (bus) gst_object_unref(bus);
    if (element) gst_object_unref(element);
  }
};

namespace {
void initialise() {
  // Only firstInstalled() and play() need this; the other functions take a pipeline that play()
  // made.
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
}

QString firstInstalled(const QStringList& elements) {
  initialise();
  for (const QString& name : elements) {
    // The factory is looked up only to see that it exists, and its reference is given back. The
    // list's order is the order of preference.
    if (GstElementFactory* factory = gst_element_factory_find(name.toUtf8().constData())) {
      gst_object_unref(factory);
      return name;
    }
  }
  return {};
}

VoicePipeline* play(const QString& description, QString* error) {
  initialise();
  GError* parseError = nullptr;
  GstElement* element = gst_parse_launch(description.toUtf8().constData(), &parseError);
  // The parser can return an element together with an error; that counts as a failure too, and the
  // partial element is released.
  if (parseError) {
    *error = QString::fromUtf8(parseError->message);
    g_error_free(parseError);
    if (element) gst_object_unref(element);
    return nullptr;
  }
  auto* pipeline = new VoicePipeline{element, gst_element_get_bus(element)};
  // A start can go on in the background, so only an immediate failure shows here; later ones reach
  // the caller through drain().
  if (gst_element_set_state(element, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    *error = QStringLiteral("the microphone cannot be opened");
    delete pipeline;
    return nullptr;
  }
  return pipeline;
}

// The loudest channel's peak of a "level" message; the element reports one peak per channel in
// a (deprecated) GValueArray.
double loudestPeak(const GstStructure* level) {
  const GValue* peaks = gst_structure_get_value(level, "peak");
  // The floor for a message without peaks and for silence: channels at -12.5 and -30 give -12.5,
  // while minus infinity on all channels gives -200.
  double loudest = -200;
  if (peaks && G_VALUE_HOLDS_BOXED(peaks)) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    const auto* array = static_cast<const GValueArray*>(g_value_get_boxed(peaks));
    for (guint i = 0; array && i < array->n_values; ++i)
      if (G_VALUE_HOLDS_DOUBLE(&array->values[i]))
        loudest = std::max(loudest, g_value_get_double(&array->values[i]));
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  return loudest;
}

void drain(VoicePipeline* pipeline, std::vector<double>* peaks, QStringList* errors) {
  // Empties the bus without waiting. It takes the end-of-stream message as well, which ended()
  // would then no longer find.
  while (GstMessage* message = gst_bus_pop(pipeline->bus)) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ELEMENT) {
      const GstStructure* s = gst_message_get_structure(message);
      if (s && gst_structure_has_name(s, "level")) {
        const double loudest = loudestPeak(s);
        if (std::isfinite(loudest)) peaks->push_back(loudest);
      }
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      errors->append(error ? QString::fromUtf8(error->message) : QStringLiteral("unknown"));
      if (error) g_error_free(error);
    }
    gst_message_unref(message);
  }
}

void endStream(VoicePipeline* pipeline) {
  // Returns before the end has passed through the pipeline; ended() tells when it has, and a
  // release() before that cuts the file short.
  gst_element_send_event(pipeline->element, gst_event_new_eos());
}

bool ended(VoicePipeline* pipeline) {
  // Does not wait. Messages queued ahead of the match are discarded, so readings not drained by
  // now are lost.
  GstMessage* message =
      gst_bus_pop_filtered(pipeline->bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  if (!message) return false;
  gst_message_unref(message);
  return true;
}

void release(VoicePipeline* pipeline) { delete pipeline; }

// Filled by position, in the order of the struct's fields. endStream and release have the same
// type, so swapping them would still compile.
constexpr VoicePipelineFunctions kFunctions{firstInstalled, play, drain, endStream, ended, release};
}  // namespace

// C linkage keeps the name unmangled; it must match kVoicePipelineEntry.
extern "C" Q_DECL_EXPORT const VoicePipelineFunctions* tarvoVoicePipeline() { return &kFunctions; }
