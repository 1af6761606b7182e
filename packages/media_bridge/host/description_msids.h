#pragma once
#include "media_bridge/host/gst_forward.h"
// The stream and track ids the media sections of a session description name: read from the far
// side's description, and written into this side's, which webrtcbin names after its
// transceivers instead of the senders' streams and tracks.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "media_bridge/host/rtp_models.h"

// The stream and track an audio or video section names, and its kind.
struct RemoteMsid {
  QString stream;
  QString track;
  QString kind;
};

// Each audio and video section's ids by its mid into `byMid` (new ids where the section names
// none); mids seen for the first time are appended to `order`. Returns the description's first
// fingerprint ("sha-256 AB:CD:..."), empty without one.
QString readSectionMsids(const QString& sdp, QHash<QString, RemoteMsid>& byMid, QStringList& order);
// The transceiver that owns each media section of a description this side wrote, by the
// section's index.
QHash<int, GstWebRTCRTPTransceiver*> transceiversBySection(const QString& sdp, GstElement* webrtc);
// This side's description with each sending section's "a=msid:" and "a=ssrc:N msid:" lines
// naming its sender's first stream and its track.
QString withSenderMsids(const QString& sdp, GstElement* webrtc,
                        const QList<RtpSenderModel>& senders);
