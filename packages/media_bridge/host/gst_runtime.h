#pragma once
#include "media_bridge/host/gst_forward.h"
// GStreamer for the bridge, loaded on first use so that a start of the program that makes no call
// pays nothing for it, and the one way back from GStreamer's threads to the Qt thread.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Initialises GStreamer once; safe to call from anywhere.
void ensureGstreamer();

// Runs `work` on the Qt thread, after everything posted before it, unless `alive` has expired by
// then. Callable from any thread.
void postToQtThread(const std::weak_ptr<void>& alive, std::function<void()> work);

// A new element of a factory, or nullptr when the plugin is not installed.
GstElement* makeElement(const char* factory, const char* name = nullptr);
bool hasElementFactory(const char* factory);
// Whether an element was made by the factory named.
bool madeBy(GstElement* element, const char* factory);
// `visit` for each element inside `bin`, at any depth, made by the factory named.
void forEachElementMadeBy(GstElement* bin, const char* factory,
                          const std::function<void(GstElement*)>& visit);

// `value` as one quoted property value in a pipeline description: a device name holding a quote
// or a backslash stays one value instead of ending the quote and adding words of its own.
QString pipelineQuoted(const QString& value);

// Sets a webrtcbin's ICE agent to gather only on `addresses`: no router searches (libnice turns
// UPnP on) and no TCP candidates.
void restrictIceToAddresses(GstElement* webrtc, const QStringList& addresses);

// A fresh random UUID in canonical upper-case text.
QString newUpperUuid();
