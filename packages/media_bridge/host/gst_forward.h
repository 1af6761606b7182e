#pragma once
// GStreamer's types named without including GStreamer's headers (and GLib's with them) in every
// source that only passes them around. The names are GStreamer's own, reserved or not.
// NOLINTBEGIN(bugprone-reserved-identifier)
typedef struct _GstElement GstElement;
typedef struct _GstPad GstPad;
typedef struct _GstBuffer GstBuffer;
typedef struct _GstCaps GstCaps;
typedef struct _GstDeviceMonitor GstDeviceMonitor;
typedef struct _GstWebRTCDataChannel GstWebRTCDataChannel;
typedef struct _GstWebRTCRTPTransceiver GstWebRTCRTPTransceiver;
typedef struct _GObject GObject;
typedef struct _GstPromise GstPromise;
// NOLINTEND(bugprone-reserved-identifier)
