/*
 * Carries stream and track ids between session descriptions and the bridge's own models. Reading
 * walks the far side's text line by line and files each audio or video section's ids under its
 * mid. Writing works the other way: webrtcbin's transceivers are matched to sections, each
 * transceiver to the sender that holds it, and then the section's msid lines are replaced. Both
 * steps of writing count sections from 0 at each "m=" line, data sections included, and must keep
 * counting alike. What lasts between reads is the caller's map and order list.
 */
#include "media_bridge/host/description_msids.h"

#include <gst/webrtc/webrtc.h>
#include <QRegularExpression>

#include "media_bridge/host/gst_runtime.h"

// Can be called again with the same containers: a known mid gets its entry replaced and keeps its
// place in `order`, and mids this description lacks stay as they were.
QString readSectionMsids(const QString& sdp, QHash<QString, RemoteMsid>& byMid,
                         QStringList& order) {
  QString mid;
  QString msidLine;
  QString fingerprint;
  // A section's "a=msid:" (or, failing that, its "a=ssrc:N msid:") names its stream and track.
  QString kind;
  auto endSection = [&] {
    // The ids are split at spaces: "S1 T1" gives stream S1 and track T1, while "S1" alone keeps
    // the stream and gets a new track id.
    const QStringList parts = msidLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!mid.isEmpty() && (kind == QLatin1String("audio") || kind == QLatin1String("video"))) {
      if (!byMid.contains(mid)) order.append(mid);
      byMid.insert(mid, {parts.value(0, newUpperUuid()), parts.value(1, newUpperUuid()), kind});
    }
    mid.clear();
    msidLine.clear();
  };
  for (const QString& raw : sdp.split(QLatin1Char('\n'))) {
    // Splitting at the newline and trimming the carriage return accepts both line endings.
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1String("m="))) {
      // The finished section is stored before `kind` changes, because endSection() still reads the
      // old kind.
      endSection();
      kind = line.mid(2).section(QLatin1Char(' '), 0, 0);
    } else if (line.startsWith(QLatin1String("a=mid:"))) {
      mid = line.mid(6);
    } else if (line.startsWith(QLatin1String("a=msid:"))) {
      msidLine = line.mid(7);
    } else if (line.startsWith(QLatin1String("a=ssrc:")) &&
               line.contains(QLatin1String(" msid:"))) {
      // A fallback only: an "a=msid:" line already seen is kept, and one that comes later
      // overwrites this value.
      if (msidLine.isEmpty()) msidLine = line.section(QLatin1String(" msid:"), 1);
    } else if (line.startsWith(QLatin1String("a=fingerprint:")) && fingerprint.isEmpty()) {
      fingerprint = line.mid(14);
    }
  }
  // No "m=" line follows the last section, so it has to be stored here.
  endSection();
  return fingerprint;
}

QHash<int, GstWebRTCRTPTransceiver*> transceiversBySection(const QString& sdp, GstElement* webrtc) {
  // A transceiver with a mid owns the section of that mid; the others take the media sections
  // without a known mid in their order, which is the order webrtcbin writes them in.
  QHash<QString, GstWebRTCRTPTransceiver*> byMid;
  QList<GstWebRTCRTPTransceiver*> unnamed;
  GArray* transceivers = nullptr;
  g_signal_emit_by_name(webrtc, "get-transceivers", &transceivers);
  for (guint i = 0; transceivers && i < transceivers->len; ++i) {
    auto* t = g_array_index(transceivers, GstWebRTCRTPTransceiver*, i);
    gchar* mid = nullptr;
    g_object_get(t, "mid", &mid, nullptr);
    // A transceiver has no mid until negotiation gives it one, hence the second list.
    if (mid)
      byMid.insert(QString::fromUtf8(mid), t);
    else
      unnamed.append(t);
    g_free(mid);
  }
  // webrtcbin keeps its transceivers for the pipeline's life.
  if (transceivers) g_array_unref(transceivers);
  QHash<int, GstWebRTCRTPTransceiver*> bySection;
  int section = -1;
  bool media = false;
  for (const QString& line : sdp.split(QStringLiteral("\r\n"))) {
    if (line.startsWith(QLatin1String("m="))) {
      ++section;
      // A data section counts in the index but takes no transceiver. With two unnamed transceivers
      // and the sections audio, application, video, the result is 0 for the first and 2 for the
      // second.
      media = !line.startsWith(QLatin1String("m=application"));
    } else if (media && line.startsWith(QLatin1String("a=mid:"))) {
      const QString mid = line.mid(6);
      if (byMid.contains(mid))
        bySection.insert(section, byMid.value(mid));
      else if (!unnamed.isEmpty())
        bySection.insert(section, unnamed.takeFirst());
    }
  }
  return bySection;
}

QString withSenderMsids(const QString& sdp, GstElement* webrtc,
                        const QList<RtpSenderModel>& senders) {
  // webrtcbin names each media section's track after its transceiver ("a=ssrc:N msid:S
  // webrtctransceiverK"); the far side must see the stream and track ids this side's senders hold.
  const QStringList lines = sdp.split(QStringLiteral("\r\n"));
  static const QRegularExpression ssrcMsid(QStringLiteral("^a=ssrc:(\\d+) msid:(\\S+) (\\S+)$"));
  // Holds pointers into `senders`, valid for this call only. Sections whose transceiver has no
  // sender, or a sender without a track id, get no entry and pass through unchanged.
  QHash<int, const RtpSenderModel*> senderBySection;
  const auto bySection = transceiversBySection(sdp, webrtc);
  for (auto it = bySection.begin(); it != bySection.end(); ++it)
    for (const RtpSenderModel& s : senders)
      if (s.transceiver == it.value() && !s.trackId.isEmpty()) senderBySection.insert(it.key(), &s);
  int section = -1;
  QStringList out;
  const RtpSenderModel* current = nullptr;
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1String("m="))) current = senderBySection.value(++section);
    if (current) {
      // "-" is the msid notation for a track that belongs to no stream.
      const QString msid =
          current->streamIds.value(0, QStringLiteral("-")) + QLatin1Char(' ') + current->trackId;
      // Old lines are dropped because a new one is written after "a=mid:"; keeping both would name
      // two tracks for the section.
      if (line.startsWith(QLatin1String("a=msid:"))) continue;
      const auto match = ssrcMsid.match(line);
      if (match.hasMatch()) {
        // With stream A and track B, "a=ssrc:7 msid:S webrtctransceiver0" becomes "a=ssrc:7 msid:A
        // B". Other ssrc lines, such as cname, do not match and are kept.
        out.append(QStringLiteral("a=ssrc:") + match.captured(1) + QStringLiteral(" msid:") + msid);
        continue;
      }
      if (line.startsWith(QLatin1String("a=mid:"))) {
        out.append(line);
        out.append(QStringLiteral("a=msid:") + msid);
        continue;
      }
    }
    out.append(line);
  }
  return out.join(QStringLiteral("\r\n"));
}
