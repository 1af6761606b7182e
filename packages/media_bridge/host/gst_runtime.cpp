/*
 * Starts GStreamer once per process and offers helpers for its elements, pipeline text and ICE
 * agent. The factory lookups need ensureGstreamer to have run, since gst_init loads the registry
 * they search. Work from streaming threads returns through postToQtThread, which queues it on the
 * application object's thread.
 */
#include "media_bridge/host/gst_runtime.h"

#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>
#include <QCoreApplication>
#include <QUuid>
#include <mutex>

#include "media_bridge/host/vp8_payloader.h"

void ensureGstreamer() {
  static std::once_flag once;
  // Callers that arrive during the first run wait until both steps are done.
  std::call_once(once, [] {
    gst_init(nullptr, nullptr);
    registerVp8Payloader();
  });
}

void postToQtThread(const std::weak_ptr<void>& alive, std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object there is no event loop to post to, and the work is dropped.
  if (!app) return;
  QMetaObject::invokeMethod(
      app,
      [alive, work = std::move(work)] {
        if (alive.lock()) work();
      },
      Qt::QueuedConnection);
}

GstElement* makeElement(const char* factory, const char* name) {
  return gst_element_factory_make(factory, name);
}

bool hasElementFactory(const char* factory) {
  GstElementFactory* f = gst_element_factory_find(factory);
  if (!f) return false;
  gst_object_unref(f);
  return true;
}

bool madeBy(GstElement* element, const char* factory) {
  GstElementFactory* f = gst_element_get_factory(element);
  return f && g_str_equal(GST_OBJECT_NAME(f), factory);
}

void forEachElementMadeBy(GstElement* bin, const char* factory,
                          const std::function<void(GstElement*)>& visit) {
  GstIterator* it = gst_bin_iterate_recurse(GST_BIN(bin));
  GValue item = G_VALUE_INIT;
  while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
    auto* element = GST_ELEMENT(g_value_get_object(&item));
    if (madeBy(element, factory)) visit(element);
    // Drops the reference the iterator stored in the value, so a visitor that keeps the element
    // must take its own.
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(it);
}

QString pipelineQuoted(const QString& value) {
  QString escaped = value;
  // Backslashes go first; otherwise the one added before a quote would itself be doubled. The text
  // a"b becomes "a\"b".
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString newUpperUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

void restrictIceToAddresses(GstElement* webrtc, const QStringList& addresses) {
  GstWebRTCICE* ice = nullptr;
  g_object_get(webrtc, "ice-agent", &ice, nullptr);
  if (!ice) return;
  g_object_set(ice, "ice-tcp", FALSE, nullptr);
  GObject* agent = nullptr;
  g_object_get(ice, "agent", &agent, nullptr);
  if (agent) {
    g_object_set(agent, "upnp", FALSE, nullptr);
    g_object_unref(agent);
  }
  for (const QString& address : addresses) {
    gboolean added = FALSE;
    g_signal_emit_by_name(ice, "add-local-ip-address", address.toUtf8().constData(), &added);
  }
  gst_object_unref(ice);
}
