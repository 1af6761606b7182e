#include "media_bridge/host/gst_runtime.h"

#include <gst/gst.h>
#include <QCoreApplication>
#include <QUuid>
#include <mutex>

#include "media_bridge/host/vp8_payloader.h"

void ensureGstreamer() {
  static std::once_flag once;
  std::call_once(once, [] {
    gst_init(nullptr, nullptr);
    registerVp8Payloader();
  });
}

void postToQtThread(const std::weak_ptr<void>& alive, std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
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

QString newUpperUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }
