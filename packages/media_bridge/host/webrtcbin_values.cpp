/*
 * Converts between GStreamer's WebRTC types and plain Qt values, in both directions. Enumerations
 * become texts through their GLib nicks or fixed tables, and texts become enumerations by exact
 * comparison. Statistics are flattened from nested structures into variant maps, with
 * gvalueToVariant converting the single fields. Asynchronous replies pass through makePromise,
 * whose callback can use promiseError to tell success from failure. The functions keep no state
 * between calls; what matters to callers is who frees the GLib objects that pass through.
 */
#include "media_bridge/host/webrtcbin_values.h"

#include <gst/gst.h>
#include <QVariantList>

#include "media_bridge/host/rtp_parameters.h"

namespace webrtcbin {

namespace {

// Heap-allocated by makePromise and owned by the promise, so what the callback captured lives
// until the promise is freed.
struct PromiseContext {
  std::weak_ptr<void> alive;
  std::function<void(GstPromise*)> onReply;  // runs on webrtcbin's thread
};

// Integers of all widths become qint64, so the application meets a single integer type. A type
// without a case gives an invalid QVariant, which statsReply takes as a sign to leave the field
// out.
QVariant gvalueToVariant(const GValue* value) {
  // The switch is on the fundamental type because each enumeration has a GType of its own; the
  // enum case passes that concrete type on to find the nick.
  switch (G_TYPE_FUNDAMENTAL(G_VALUE_TYPE(value))) {
    case G_TYPE_BOOLEAN:
      return bool(g_value_get_boolean(value));
    case G_TYPE_INT:
      return qint64(g_value_get_int(value));
    case G_TYPE_UINT:
      return qint64(g_value_get_uint(value));
    case G_TYPE_INT64:
      return qint64(g_value_get_int64(value));
    case G_TYPE_UINT64:
      return qint64(g_value_get_uint64(value));
    case G_TYPE_DOUBLE:
      return g_value_get_double(value);
    case G_TYPE_FLOAT:
      return double(g_value_get_float(value));
    case G_TYPE_STRING:
      return QString::fromUtf8(g_value_get_string(value));
    case G_TYPE_ENUM:
      return enumNick(G_VALUE_TYPE(value), g_value_get_enum(value));
    default:
      return {};
  }
}

}  // namespace

// `type` must be an enumeration type. The class reference keeps the value table loaded during the
// lookup, and the nick belongs to that table, so it is copied into a QString before the reference
// is dropped.
QString enumNick(GType type, int value) {
  GEnumClass* klass = static_cast<GEnumClass*>(g_type_class_ref(type));
  GEnumValue* v = g_enum_get_value(klass, value);
  QString nick = v ? QString::fromLatin1(v->value_nick) : QString();
  g_type_class_unref(klass);
  return nick;
}

// The application's state texts, from webrtcbin's enumerations.
QString signalingText(int state) {
  switch (state) {
    case GST_WEBRTC_SIGNALING_STATE_STABLE:
      return QStringLiteral("stable");
    case GST_WEBRTC_SIGNALING_STATE_HAVE_LOCAL_OFFER:
      return QStringLiteral("have-local-offer");
    case GST_WEBRTC_SIGNALING_STATE_HAVE_LOCAL_PRANSWER:
      return QStringLiteral("have-local-pranswer");
    case GST_WEBRTC_SIGNALING_STATE_HAVE_REMOTE_OFFER:
      return QStringLiteral("have-remote-offer");
    case GST_WEBRTC_SIGNALING_STATE_HAVE_REMOTE_PRANSWER:
      return QStringLiteral("have-remote-pranswer");
    case GST_WEBRTC_SIGNALING_STATE_CLOSED:
      return QStringLiteral("closed");
    default:
      return QString();
  }
}

// A text that matches none of the three after normalizing, an unknown one included, gives
// inactive, so no media flows by mistake of spelling.
GstWebRTCRTPTransceiverDirection directionValue(const QString& text) {
  const QString direction = normalizedDirection(text);
  if (direction == QLatin1String("sendrecv")) return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV;
  if (direction == QLatin1String("sendonly")) return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY;
  if (direction == QLatin1String("recvonly")) return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY;
  return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_INACTIVE;
}

// The property must be as wide as an int, which holds for int and enum properties: g_object_get
// writes through the pointer by the property's own type, and a 64-bit one would write past
// `value`.
int intProperty(GstElement* element, const char* name) {
  int value = 0;
  g_object_get(element, name, &value, nullptr);
  return value;
}

QString sdpText(GstWebRTCSessionDescription* description) {
  gchar* text = gst_sdp_message_as_text(description->sdp);
  QString out = QString::fromUtf8(text);
  g_free(text);
  return out;
}

// The comparison is exact and case-sensitive; the caller must handle the empty result for other
// texts.
std::optional<GstWebRTCSDPType> sdpType(const QString& text) {
  if (text == QLatin1String("offer")) return GST_WEBRTC_SDP_TYPE_OFFER;
  if (text == QLatin1String("pranswer")) return GST_WEBRTC_SDP_TYPE_PRANSWER;
  if (text == QLatin1String("answer")) return GST_WEBRTC_SDP_TYPE_ANSWER;
  if (text == QLatin1String("rollback")) return GST_WEBRTC_SDP_TYPE_ROLLBACK;
  return std::nullopt;
}

QVariant descriptionMap(GstWebRTCSessionDescription* description) {
  if (!description) return {};
  QVariantMap map{{"sdp", sdpText(description)},
                  {"type", QString::fromLatin1(gst_webrtc_sdp_type_to_string(description->type))}};
  // Both texts were copied into the map above, so the description can go now; the caller's pointer
  // is dangling after this.
  gst_webrtc_session_description_free(description);
  return map;
}

// An interrupted and an expired promise both come back as "interrupted". The reply stays the
// promise's property and is not freed here.
QString promiseError(GstPromise* promise) {
  // Called from the promise's change function: the wait returns at once.
  if (gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED) return QStringLiteral("interrupted");
  const GstStructure* reply = gst_promise_get_reply(promise);
  if (!reply) return QString();  // a reply without value is success
  if (gst_structure_has_field(reply, "error")) {
    GError* error = nullptr;
    // Hands out a copy of the error, which is freed below. If the field holds something other than
    // a GError, `error` stays null and the text is "failed".
    gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr);
    QString text = error ? QString::fromUtf8(error->message) : QStringLiteral("failed");
    if (error) g_error_free(error);
    return text;
  }
  return QString();
}

// webrtcbin's statistics as the application reads them: one report per object, its timestamp in
// microseconds (webrtcbin gives milliseconds), its values beside.
QVariantMap statsReply(const GstStructure* stats) {
  QVariantList reports;
  const int n = gst_structure_n_fields(stats);
  for (int i = 0; i < n; ++i) {
    const char* name = gst_structure_nth_field_name(stats, i);
    const GValue* value = gst_structure_get_value(stats, name);
    // Each statistics object is a nested structure; fields of other kinds are no reports and are
    // passed over.
    if (!GST_VALUE_HOLDS_STRUCTURE(value)) continue;
    const GstStructure* object = gst_value_get_structure(value);
    QVariantMap values;
    QString type;
    double timestamp = 0;
    const int m = gst_structure_n_fields(object);
    for (int j = 0; j < m; ++j) {
      const char* key = gst_structure_nth_field_name(object, j);
      const GValue* v = gst_structure_get_value(object, key);
      if (qstrcmp(key, "type") == 0) {
        type = enumNick(G_VALUE_TYPE(v), g_value_get_enum(v));
      } else if (qstrcmp(key, "timestamp") == 0) {
        // 1500.5 ms becomes 1500500 µs.
        timestamp = g_value_get_double(v) * 1000.0;
      } else if (qstrcmp(key, "id") != 0) {
        const QVariant converted = gvalueToVariant(v);
        if (converted.isValid()) values.insert(QString::fromUtf8(key), converted);
      }
    }
    reports.append(QVariantMap{{"id", QString::fromUtf8(name)},
                               {"type", type},
                               {"timestamp", timestamp},
                               {"values", values}});
  }
  return {{"stats", reports}};
}

// The change function runs when the promise is replied to, but also when it is interrupted or
// expires, so `onReply` has to check the result before it reads a reply. The last function given
// deletes the context together with the promise.
GstPromise* makePromise(std::weak_ptr<void> alive, std::function<void(GstPromise*)> onReply) {
  auto* context = new PromiseContext{std::move(alive), std::move(onReply)};
  return gst_promise_new_with_change_func(
      [](GstPromise* promise, gpointer data) {
        auto* c = static_cast<PromiseContext*>(data);
        c->onReply(promise);
      },
      context, [](gpointer data) { delete static_cast<PromiseContext*>(data); });
}

void setPreferenceCaps(GstWebRTCRTPTransceiver* t, const QString& text) {
  GstCaps* caps = text.isEmpty() ? nullptr : gst_caps_from_string(text.toUtf8().constData());
  g_object_set(t, "codec-preferences", caps, nullptr);
  // The transceiver holds its own reference after the set, so the one made by parsing is released
  // here.
  if (caps) gst_caps_unref(caps);
}

QString transceiverMid(GstWebRTCRTPTransceiver* t) {
  // Stays null without a transceiver or a mid; QString::fromUtf8 then gives an empty string, and
  // g_free accepts null.
  gchar* mid = nullptr;
  if (t) g_object_get(t, "mid", &mid, nullptr);
  QString text = QString::fromUtf8(mid);
  g_free(mid);
  return text;
}

}  // namespace webrtcbin
