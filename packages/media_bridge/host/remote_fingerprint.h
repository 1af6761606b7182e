#pragma once
#include "media_bridge/host/gst_forward.h"
// Whether the DTLS peer is the one the remote description promised: the description's
// fingerprint, kept for any thread to check against the certificate the bundled DTLS transport
// received.
#include <QMutex>
#include <QString>

// The DTLS transport every stream shares (a reference the caller drops); nullptr before one
// exists.
GObject* bundledDtlsTransport(GstElement* webrtc);

class RemoteFingerprint {
public:
  // The remote description's "a=fingerprint:" value ("sha-256 AB:CD:..."), empty for none.
  void set(const QString& fingerprint);
  // Whether the DTLS peer's certificate has the fingerprint; false without one. Any thread.
  bool matches(GstElement* webrtc) const;

private:
  mutable QMutex mutex_;
  QString fingerprint_;
};
