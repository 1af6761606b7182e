// The devices on "FlutterWebRTC.Method": listing cameras, microphones and speakers off the UI
// thread, choosing the microphone and speaker, telling device changes, and the audio device
// module's settings (recording, voice processing, the microphone's mute).
#include <gst/gst.h>
#include <QCoreApplication>
#include <QPointer>

#include "common/logger.h"
#include "media_bridge/host/audio_playout.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/plugin_method_call.h"
#include "media_bridge/host/rtc_configuration.h"

namespace {

using Result = std::function<void(HostReply)>;

}  // namespace

// Listing and selecting may answer after this returns, since they wait for the device list; the
// other methods here answer before returning. False means the method is not a device method and
// `result` was not called.
bool FlutterWebRTCPlugin::handleDeviceMethodCall(const QString& method, const QVariantMap& args,
                                                 const Result& result) {
  const MethodCall call{method, args, result};
  if (method == QLatin1String("getSources")) {
    withDeviceSources([result](const QVariantList& sources) {
      result(HostReply::success(QVariantMap{{"sources", sources}}));
    });
    return true;
  }
  if (method == QLatin1String("selectAudioInput") || method == QLatin1String("selectAudioOutput")) {
    // The devices are listed anew for each selection, so the id is checked against what is plugged
    // in now. The id is copied because `args` is only borrowed for this call.
    withDeviceSources([this, method, deviceId = call.arg("deviceId").toString(),
                       result](const QVariantList& sources) {
      selectAudioDevice(method, deviceId, sources, result);
    });
    return true;
  }
  if (method == QLatin1String("startLocalRecording") ||
      method == QLatin1String("stopLocalRecording")) {
    const bool on = method == QLatin1String("startLocalRecording");
    // Reaches the audio tracks that exist at this moment; no flag is stored here for later ones.
    for (const auto& track : std::as_const(localTracks_))
      if (track->kind() == QLatin1String("audio")) track->setRecording(on);
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("isVoiceProcessingEnabled"))
    return call.reply(HostReply::success(initialized_));
  if (method == QLatin1String("isVoiceProcessingBypassed"))
    return call.reply(HostReply::success(initialized_ && voiceProcessingBypassed_));
  if (method == QLatin1String("setIsVoiceProcessingBypassed")) {
    // Before initialization the call succeeds without storing anything. Afterwards the value is
    // kept and handed to every local track, whatever its kind.
    if (initialized_) {
      voiceProcessingBypassed_ = call.arg("value").toBool();
      for (const auto& track : std::as_const(localTracks_))
        track->setProcessingBypassed(voiceProcessingBypassed_);
    }
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("getMicrophoneMuteMode"))
    return call.reply(HostReply::success(muteMode_));
  if (method == QLatin1String("setMicrophoneMuteMode")) {
    const QString mode = call.arg("mode").toString();
    // Checked before `initialized_`, so an unknown mode fails even when a valid one would not be
    // stored yet.
    if (muteModeForString(mode) == -1)
      return call.reply(HostReply::failure(method + QStringLiteral(" failed"),
                                           QStringLiteral("Error: invalid mute mode: ") + mode));
    if (initialized_) muteMode_ = mode;
    return call.reply(HostReply::success());
  }
  if (method == QLatin1String("isMicrophoneMuted"))
    return call.reply(HostReply::success(initialized_ && microphoneMuted_));
  if (method == QLatin1String("setMicrophoneMuted")) {
    // Tested before toBool(), which would read a missing value as false and so unmute the
    // microphone.
    if (!isChannelNumber(call.arg("muted")))
      return call.reply(HostReply::failure(method + QStringLiteral(" failed"),
                                           QStringLiteral("Error: muted is required")));
    if (initialized_) {
      microphoneMuted_ = call.arg("muted").toBool();
      for (const auto& track : std::as_const(localTracks_))
        if (track->kind() == QLatin1String("audio")) track->setMuted(microphoneMuted_);
    }
    return call.reply(HostReply::success());
  }

  return false;
}

// Keeps one monitor running to report changes, apart from the short-lived ones listDevices()
// makes. A second call does nothing, and neither does a call with fake devices. GStreamer must
// already be initialized, as nothing here does it.
void FlutterWebRTCPlugin::startDeviceMonitor() {
  if (settings_.fakeDevices || deviceMonitor_) return;
  deviceMonitor_ = gst_device_monitor_new();
  gst_device_monitor_add_filter(deviceMonitor_, "Audio/Source", nullptr);
  gst_device_monitor_add_filter(deviceMonitor_, "Audio/Sink", nullptr);
  gst_device_monitor_add_filter(deviceMonitor_, "Video/Source", nullptr);
  GstBus* bus = gst_device_monitor_get_bus(deviceMonitor_);
  // What the bus handler needs, allocated once and owned by the bus: the destroy function passed
  // with the handler deletes it. `alive` is weak, so the handler does not prolong the plugin's
  // life.
  struct Target {
    FlutterWebRTCPlugin* plugin;
    std::weak_ptr<void> alive;
  };
  // A sync handler runs on whichever thread posts the message, so it only hands work over to the
  // Qt thread, where `eventSink_` is used. It is installed before the monitor starts so that early
  // changes are caught too.
  gst_bus_set_sync_handler(
      bus,
      [](GstBus*, GstMessage* message, gpointer data) -> GstBusSyncReply {
        const auto type = GST_MESSAGE_TYPE(message);
        if (type == GST_MESSAGE_DEVICE_ADDED || type == GST_MESSAGE_DEVICE_REMOVED ||
            type == GST_MESSAGE_DEVICE_CHANGED) {
          auto* target = static_cast<Target*>(data);
          FlutterWebRTCPlugin* plugin = target->plugin;
          postToQtThread(target->alive, [plugin] {
            consoleLog(QStringLiteral("audioDeviceModule did update devices"));
            if (plugin->eventSink_) plugin->eventSink_(QVariantMap{{"event", "onDeviceChange"}});
          });
        }
        // Nobody pops messages from this bus; dropping them all keeps its queue from growing.
        return GST_BUS_DROP;
      },
      new Target{this, alive_}, [](gpointer data) { delete static_cast<Target*>(data); });
  // Releases only the reference get_bus returned; the monitor holds its own.
  gst_object_unref(bus);
  gst_device_monitor_start(deviceMonitor_);
}

// Lists on the calling thread, which can block for real devices; withDeviceSources() calls it only
// for the fake ones.
QVariantList FlutterWebRTCPlugin::deviceSources() const {
  return listDevices(settings_.fakeDevices);
}

// Static and free of plugin members, so the worker can run it even while the plugin is being
// destroyed. A device's id is its internal name if it has one, else the first property found
// below, else its label.
QVariantList FlutterWebRTCPlugin::listDevices(bool fakeDevices) {
  if (fakeDevices)
    return {
        QVariantMap{{"facing", "unspecified"},
                    {"deviceId", "fake-camera"},
                    {"label", "Fake camera"},
                    {"kind", "videoinput"}},
        QVariantMap{
            {"deviceId", "fake-microphone"}, {"label", "Fake microphone"}, {"kind", "audioinput"}},
        QVariantMap{{"deviceId", kSecondFakeMicrophone},
                    {"label", "Fake microphone 2"},
                    {"kind", "audioinput"}},
        QVariantMap{
            {"deviceId", "fake-speaker"}, {"label", "Null speaker"}, {"kind", "audiooutput"}}};
  ensureGstreamer();
  // Cameras first, then microphones, then speakers, each in the monitor's order. A device's id is
  // the sound server's or the kernel's name for it, which stays the same across runs.
  QVariantList cameras;
  QVariantList microphones;
  QVariantList speakers;
  GstDeviceMonitor* monitor = gst_device_monitor_new();
  gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
  gst_device_monitor_add_filter(monitor, "Audio/Sink", nullptr);
  gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
  // A monitor that cannot start yields empty lists rather than an error, and a later selection
  // then finds no device.
  if (gst_device_monitor_start(monitor)) {
    GList* devices = gst_device_monitor_get_devices(monitor);
    for (GList* d = devices; d; d = d->next) {
      auto* device = GST_DEVICE(d->data);
      gchar* name = gst_device_get_display_name(device);
      const QString label = QString::fromUtf8(name);
      g_free(name);
      QString id = label;
      // PulseAudio's own devices carry the server's name of the sink or source apart from their
      // properties; that name is what pulsesink and pulsesrc open ("device"), not the label.
      gchar* internalName = nullptr;
      // Not every device class has this property, and g_object_get warns about one it does not
      // know, so the class is asked first.
      if (g_object_class_find_property(G_OBJECT_GET_CLASS(device), "internal-name"))
        g_object_get(device, "internal-name", &internalName, nullptr);
      if (internalName && *internalName) id = QString::fromUtf8(internalName);
      g_free(internalName);
      // Properties are fetched only while the id is still the label, that is, when no internal
      // name replaced it.
      GstStructure* properties = id == label ? gst_device_get_properties(device) : nullptr;
      if (properties) {
        // The first key present wins: a device with both "node.name" and "api.v4l2.path" is known
        // by its node name. The string belongs to the structure, so it is copied before the
        // structure is freed.
        for (const char* key : {"node.name", "device.path", "api.v4l2.path", "object.path"})
          if (const char* value = gst_structure_get_string(properties, key)) {
            id = QString::fromUtf8(value);
            break;
          }
        gst_structure_free(properties);
      }
      // A device goes into the first list whose class it has; one with none of these classes is
      // left out.
      if (gst_device_has_classes(device, "Video/Source"))
        cameras.append(QVariantMap{
            {"facing", "unspecified"}, {"deviceId", id}, {"label", label}, {"kind", "videoinput"}});
      else if (gst_device_has_classes(device, "Audio/Source"))
        microphones.append(QVariantMap{{"deviceId", id}, {"label", label}, {"kind", "audioinput"}});
      else if (gst_device_has_classes(device, "Audio/Sink"))
        speakers.append(QVariantMap{{"deviceId", id}, {"label", label}, {"kind", "audiooutput"}});
    }
    // The list and a reference to each device in it belong to the caller, so both are released.
    g_list_free_full(devices, gst_object_unref);
    gst_device_monitor_stop(monitor);
  }
  gst_object_unref(monitor);
  return cameras + microphones + speakers;
}

// `then` runs before this returns with fake devices and later from the event loop with real ones,
// so callers must not rely on either order.
void FlutterWebRTCPlugin::withDeviceSources(std::function<void(const QVariantList&)> then) {
  // The fake devices need no sound server; real ones are listed on the serial device worker, as
  // a slow sound server would otherwise stall the UI, and the answer comes back to this thread.
  if (settings_.fakeDevices) return then(deviceSources());
  QPointer<FlutterWebRTCPlugin> self(this);
  // The settings are copied in, so the worker reads no plugin member while the Qt thread may be
  // changing or destroying it.
  devicesQueue_.start([self, settings = settings_, then = std::move(then)] {
    const QVariantList sources = listDevices(settings.fakeDevices);
    // Posted to the application object, which does not depend on the plugin's life. `self` is
    // tested only there, on the Qt thread; if the plugin is gone, `then` is not called.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, sources, then] {
          if (self) then(sources);
        },
        Qt::QueuedConnection);
  });
}

void FlutterWebRTCPlugin::selectAudioDevice(const QString& method, const QString& deviceId,
                                            const QVariantList& sources, const Result& result) {
  const bool input = method == QLatin1String("selectAudioInput");
  const QString kind = input ? QStringLiteral("audioinput") : QStringLiteral("audiooutput");
  for (const QVariant& source : sources) {
    const QVariantMap map = source.toMap();
    // Kind and id must both match: "fake-speaker" given to selectAudioInput is skipped for its
    // kind and ends in the "not found" reply.
    if (map.value(QStringLiteral("kind")) != kind || map.value("deviceId") != deviceId) continue;
    if (!input) {
      selectedOutput_ = deviceId;
      // The speaker is set on the shared playout rather than track by track, so no loop is needed
      // as it is for microphones.
      AudioPlayout::instance(settings_.fakeDevices).setDevice(deviceId);
      return result(HostReply::success());
    }
    // The running microphones move to the new device at once; when it does not start they stay
    // where they were, and so does the choice.
    for (const auto& track : std::as_const(localTracks_)) {
      if (track->kind() != QLatin1String("audio")) continue;
      QString error;
      if (!track->switchMicrophone(settings_.fakeDevices, deviceId, error))
        return result(method_reply::failed(method, QStringLiteral("Error: ") + error));
    }
    // Reached only when no running microphone refused the device. With no audio track the choice
    // is simply stored.
    selectedInput_ = deviceId;
    return result(HostReply::success());
  }
  return result(method_reply::failed(method, QStringLiteral("Error: deviceId not found!")));
}
