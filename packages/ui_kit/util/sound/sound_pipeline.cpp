/*
 * Wraps a GStreamer playbin behind a table of plain functions, which one exported symbol hands
 * out. The owner creates a pipeline, sets a URI, asks for a state, and learns the outcome from
 * messages. Each posted message triggers the owner's `wake`, after which `next` takes messages off
 * the bus and translates them into events. Everything but `create` needs a live pipeline, though
 * `destroy` accepts null.
 */
#include "ui_kit/util/sound/sound_pipeline.h"

#include <gst/gst.h>

// Holds one reference to the playbin and one to its bus, both released in `destroy`. `context` is
// handed back to `wake` untouched and must stay valid until `destroy` returns.
struct SoundPipeline {
  GstElement* playbin = nullptr;
  GstBus* bus = nullptr;
  void (*wake)(void*) = nullptr;
  void* context = nullptr;
};

namespace {

// Runs on whichever thread posts (mostly streaming threads): it only tells the owner to look,
// and leaves the message on the bus for the owner's thread.
GstBusSyncReply onPosted(GstBus*, GstMessage*, gpointer data) {
  auto* pipeline = static_cast<SoundPipeline*>(data);
  // Called for every message, also those `next` skips, so a wake may lead to no event.
  pipeline->wake(pipeline->context);
  return GST_BUS_PASS;
}

SoundPipeline* create(void (*wake)(void*), void* context, QString* failure) {
  GError* error = nullptr;
  if (!gst_init_check(nullptr, nullptr, &error)) {
    if (failure) *failure = QString::fromUtf8(error ? error->message : "GStreamer did not start");
    if (error) g_error_free(error);
    return nullptr;
  }
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  if (!playbin) {
    if (failure) *failure = QStringLiteral("GStreamer has no playbin");
    return nullptr;
  }
  // Audio only, its volume applied in the pipeline: a sound file's cover picture or a stray video
  // stream is never decoded.
  constexpr guint audio = 1U << 1U;
  constexpr guint softVolume = 1U << 4U;
  // The bits are 2 and 16, so the flags become 18 and replace the playbin's defaults instead of
  // adding to them.
  g_object_set(playbin, "flags", audio | softVolume, nullptr);
  auto* pipeline = new SoundPipeline{playbin, gst_element_get_bus(playbin), wake, context};
  gst_bus_set_sync_handler(pipeline->bus, onPosted, pipeline, nullptr);
  return pipeline;
}

void destroy(SoundPipeline* pipeline) {
  if (!pipeline) return;
  // Joins the streaming threads: none of them posts afterwards.
  gst_element_set_state(pipeline->playbin, GST_STATE_NULL);
  // The handler's data is this pipeline, so it is detached before the struct is deleted.
  gst_bus_set_sync_handler(pipeline->bus, nullptr, nullptr, nullptr);
  gst_bus_set_flushing(pipeline->bus, TRUE);
  gst_object_unref(pipeline->bus);
  gst_object_unref(pipeline->playbin);
  delete pipeline;
}

void setUri(SoundPipeline* pipeline, const QByteArray& uri) {
  // At NULL the pipeline's bus drops what the previous sound left on it.
  gst_element_set_state(pipeline->playbin, GST_STATE_NULL);
  g_object_set(pipeline->playbin, "uri", uri.constData(), nullptr);
}

bool setState(SoundPipeline* pipeline, int state) {
  // Values above 2 also mean playing, and negative ones mean NULL.
  const GstState target = state >= 2   ? GST_STATE_PLAYING
                          : state == 1 ? GST_STATE_PAUSED
                                       : GST_STATE_NULL;
  // A change still under way counts as success here; a later failure comes as an error event.
  return gst_element_set_state(pipeline->playbin, target) != GST_STATE_CHANGE_FAILURE;
}

bool seek(SoundPipeline* pipeline, qint64 ms) {
  // GStreamer counts in nanoseconds: 1500 ms becomes 1,500,000,000. The accurate flag asks for the
  // exact place, which can take longer than a jump to a nearby key unit.
  return gst_element_seek_simple(pipeline->playbin, GST_FORMAT_TIME,
                                 GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                 gint64(ms) * GST_MSECOND);
}

qint64 position(SoundPipeline* pipeline) {
  gint64 at = 0;
  // A failed query and a negative answer both become -1, which keeps "unknown" apart from a true
  // position of 0.
  if (!gst_element_query_position(pipeline->playbin, GST_FORMAT_TIME, &at) || at < 0) return -1;
  return qint64(at / GST_MSECOND);
}

qint64 duration(SoundPipeline* pipeline) {
  gint64 length = 0;
  if (!gst_element_query_duration(pipeline->playbin, GST_FORMAT_TIME, &length) || length < 0)
    return -1;
  return qint64(length / GST_MSECOND);
}

void setVolume(SoundPipeline* pipeline, double volume) {
  g_object_set(pipeline->playbin, "volume", volume, nullptr);
}

SoundEvent next(SoundPipeline* pipeline) {
  // Keeps popping until a message maps to an event or the bus is empty. One call returns at most
  // one event, so the owner repeats it until the kind is `none`.
  while (GstMessage* message = gst_bus_pop(pipeline->bus)) {
    SoundEvent event;
    switch (GST_MESSAGE_TYPE(message)) {
      case GST_MESSAGE_EOS:
        event.kind = SoundEvent::endOfStream;
        break;
      case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        event.kind = SoundEvent::error;
        // Copies the text, because the error is freed on the next line.
        event.text = QString::fromUtf8(error ? error->message : "playback failed");
        if (error) g_error_free(error);
        g_free(debug);
        break;
      }
      case GST_MESSAGE_DURATION_CHANGED:
        event.kind = SoundEvent::durationChanged;
        break;
      case GST_MESSAGE_ASYNC_DONE:
        // Elements inside the playbin can post this message too; only the playbin's own says that
        // the whole pipeline has settled.
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline->playbin))
          event.kind = SoundEvent::settled;
        break;
      default:
        break;
    }
    // A popped message belongs to the caller, so it is released on every round, skipped ones
    // included.
    gst_message_unref(message);
    if (event.kind != SoundEvent::none) return event;
  }
  return {};
}

// Filled by position, so the order must match the struct's fields; `position` and `duration` have
// the same signature, and swapping them would still compile.
constexpr SoundPipelineFunctions functions{create,   destroy,  setUri,    setState, seek,
                                           position, duration, setVolume, next};

}  // namespace

// C linkage keeps the symbol's name unmangled, so it can be looked up as `kSoundPipelineEntry`.
// The table is static and needs no freeing.
extern "C" Q_DECL_EXPORT const SoundPipelineFunctions* tarvoSoundPipeline() { return &functions; }
