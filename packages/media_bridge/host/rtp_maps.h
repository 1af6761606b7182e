#pragma once
// The bridge's senders, receivers and their tracks in the application's form: the maps the
// method table answers with and the connection's "onTrack" event carries.
#include <QString>
#include <QVariantMap>

#include "media_bridge/host/rtp_models.h"

// A live track of a sender or receiver ({"enabled", "id", "kind", "label", "readyState",
// "remote"}), labelled by its id.
QVariantMap rtpTrackMap(const QString& id, const QString& kind);
// A sender with its track (empty without one), parameters and DTMF sender.
QVariantMap rtpSenderMap(const RtpSenderModel& sender);
QVariantMap rtpReceiverMap(const RtpReceiverModel& receiver);
