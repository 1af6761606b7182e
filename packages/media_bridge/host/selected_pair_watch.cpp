/*
 * Tells the application which ICE candidate pair carries the connection, each time that pair
 * changes. The owner feeds in local and remote candidates as they are told, and calls watch, which
 * finds the transport, connects to its signal and reports at once. Later signals reach report
 * through post_. There the agent's statistics are matched with the told candidates, and the
 * remembered pair text holds back repeats.
 */
#include "media_bridge/host/selected_pair_watch.h"

#include <gst/webrtc/webrtc.h>
#include <QDateTime>

#include "media_bridge/host/remote_fingerprint.h"

namespace {

// The told candidate whose line names this address and port, else one made from the statistics.
QVariantMap candidateFor(const GstWebRTCICECandidateStats* stats, const QList<QVariantMap>& told) {
  const QString address = QString::fromUtf8(stats->ipaddr);
  const QString where = QStringLiteral(" %1 %2 typ ").arg(address).arg(stats->port);
  for (const QVariantMap& candidate : told)
    if (candidate.value(QStringLiteral("candidate")).toString().contains(where)) return candidate;
  return {{"candidate", QStringLiteral("candidate:0 1 UDP %1 %2 %3 typ %4")
                            .arg(stats->prio)
                            .arg(address)
                            .arg(stats->port)
                            .arg(QString::fromUtf8(stats->type ? stats->type : "host"))},
          {"sdpMLineIndex", 0},
          {"sdpMid", told.isEmpty() ? QVariant(QStringLiteral("0"))
                                    : told.first().value(QStringLiteral("sdpMid"))}};
}

}  // namespace

SelectedPairWatch::SelectedPairWatch(GstElement* webrtc, Post post, Changed changed)
    : webrtc_(webrtc), post_(std::move(post)), changed_(std::move(changed)) {}

SelectedPairWatch::~SelectedPairWatch() {
  // The handler holds a bare pointer to this object, so it is disconnected before the reference is
  // given up.
  if (iceTransport_) {
    g_signal_handlers_disconnect_by_data(iceTransport_, this);
    g_object_unref(iceTransport_);
  }
}

void SelectedPairWatch::toldLocal(const QVariantMap& candidate) {
  localCandidates_.append(candidate);
}

void SelectedPairWatch::toldRemote(const QVariantMap& candidate) {
  remoteCandidates_.append(candidate);
}

void SelectedPairWatch::watch() {
  if (iceTransport_) return report();
  // Bundled: one ICE transport under the DTLS transport.
  GObject* dtls = bundledDtlsTransport(webrtc_);
  // With no transport yet, nothing is kept, so watch can simply be called again later.
  if (!dtls) return;
  // g_object_get hands over a reference, which is held until the destructor.
  g_object_get(dtls, "transport", &iceTransport_, nullptr);
  g_object_unref(dtls);
  if (!iceTransport_) return;
  g_signal_connect(iceTransport_, "on-selected-candidate-pair-change",
                   G_CALLBACK(onSelectedPairChange), this);
  report();
}

void SelectedPairWatch::onSelectedPairChange(GObject*, SelectedPairWatch* self) {
  // Nothing is read in the signal handler itself; the candidate lists and the last pair are
  // touched only where post_ runs the call.
  self->post_([self] { self->report(); });
}

void SelectedPairWatch::report() {
  if (!iceTransport_ || stopped_ ||
      !g_object_class_find_property(G_OBJECT_GET_CLASS(iceTransport_), "stream"))
    return;
  GstWebRTCICE* agent = nullptr;
  GstWebRTCICEStream* stream = nullptr;
  g_object_get(webrtc_, "ice-agent", &agent, nullptr);
  g_object_get(iceTransport_, "stream", &stream, nullptr);
  GstWebRTCICECandidateStats* local = nullptr;
  GstWebRTCICECandidateStats* remote = nullptr;
  if (agent && stream && gst_webrtc_ice_get_selected_pair(agent, stream, &local, &remote) &&
      local && remote) {
    const QVariantMap localMap = candidateFor(local, localCandidates_);
    const QVariantMap remoteMap = candidateFor(remote, remoteCandidates_);
    const QString pair = localMap.value(QStringLiteral("candidate")).toString() + QLatin1Char('|') +
                         remoteMap.value(QStringLiteral("candidate")).toString();
    // Compares the candidate lines, so a pair first described from statistics is reported again if
    // a told line matches it later.
    if (pair != selectedPair_) {
      selectedPair_ = pair;
      changed_({{"event", "onSelectedCandidatePairChanged"},
                {"local", localMap},
                {"remote", remoteMap},
                {"reason", QStringLiteral("candidate pair state changed")},
                {"lastDataReceivedMs", QDateTime::currentMSecsSinceEpoch()}});
    }
  }
  // Freed whether or not a pair was reported, since the agent may have filled only one of them.
  if (local) gst_webrtc_ice_candidate_stats_free(local);
  if (remote) gst_webrtc_ice_candidate_stats_free(remote);
  if (stream) gst_object_unref(stream);
  if (agent) gst_object_unref(agent);
}
