/*
 * Edits session descriptions as text, leaving the lines it has no reason to touch as they were.
 * The Opus edit works on the whole string with patterns; the two answer edits cut both
 * descriptions into parts, pair the sections of answer and offer by position, change the answer's
 * and join the lines again. A section that lacks what an edit needs passes through unchanged.
 */
#include "support/sdp_edits.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

QString withOpusDtx(const QString& sdp) {
  // The lookahead takes no characters, so each section keeps its "m=" and joining with nothing
  // between restores the text.
  static const QRegularExpression sectionStart(QStringLiteral("(?=^m=)"),
                                               QRegularExpression::MultilineOption);
  static const QRegularExpression opus(QStringLiteral("a=rtpmap:(\\d+) opus/48000[^\r\n]*"),
                                       QRegularExpression::CaseInsensitiveOption);
  // Section by section: each names its own payload types.
  QStringList sections = sdp.split(sectionStart);
  for (QString& section : sections) {
    const QRegularExpressionMatch rtpmap = opus.match(section);
    if (!rtpmap.hasMatch()) continue;
    // The space after the number keeps payload type 11 from matching the line of 111.
    const QRegularExpression fmtp(QStringLiteral("a=fmtp:%1 [^\r\n]*").arg(rtpmap.captured(1)));
    // With payload type 111, "a=fmtp:111 minptime=10" becomes "a=fmtp:111 minptime=10;usedtx=1";
    // without such a line, "a=fmtp:111 usedtx=1" is added right below the rtpmap. Both patterns
    // stop before the line break, so the insertion lands at the end of the line.
    if (const QRegularExpressionMatch parameters = fmtp.match(section); parameters.hasMatch())
      section.insert(parameters.capturedEnd(), QStringLiteral(";usedtx=1"));
    else
      section.insert(rtpmap.capturedEnd(),
                     QStringLiteral("\r\na=fmtp:%1 usedtx=1").arg(rtpmap.captured(1)));
  }
  return sections.join(QString());
}

namespace {

// A description's lines cut at each "m=": the session part first, then one part per section.
QList<QStringList> descriptionParts(const QString& sdp) {
  // Starts with one empty part, so there is a part to append to before the first "m=". Index 0 is
  // therefore the session part, and the loops over sections start at 1.
  QList<QStringList> parts{{}};
  for (const QString& line : sdp.split(QStringLiteral("\r\n"))) {
    if (line.startsWith(QLatin1String("m="))) parts.append(QStringList{});
    parts.last().append(line);
  }
  return parts;
}

// The payload type a section maps to `name` at 48 kHz.
std::optional<int> payloadOf(const QStringList& section, const QString& name) {
  const QRegularExpression rtpmap(QStringLiteral("^a=rtpmap:(\\d+) %1/48000").arg(name),
                                  QRegularExpression::CaseInsensitiveOption);
  for (const QString& line : section)
    if (const auto match = rtpmap.match(line); match.hasMatch()) return match.captured(1).toInt();
  return std::nullopt;
}

QStringList linesOfPayload(const QStringList& section, int payload) {
  QStringList lines;
  for (const QString& line : section)
    for (const char* prefix : {"a=rtpmap:", "a=fmtp:", "a=rtcp-fb:"})
      if (line.startsWith(QLatin1String(prefix) + QString::number(payload) + QLatin1Char(' ')))
        lines.append(line);
  return lines;
}

}  // namespace

QString answeringRedundantAudio(const QString& answer, const QString& offer, bool allowed) {
  QList<QStringList> answered = descriptionParts(answer);
  const QList<QStringList> offered = descriptionParts(offer);
  for (qsizetype i = 1; i < answered.size() && i < offered.size(); ++i) {
    QStringList& section = answered[i];
    const QStringList& offerSection = offered.at(i);
    // Port 0 marks a rejected section, which must not be given formats.
    if (!section.first().startsWith(QLatin1String("m=audio")) ||
        section.first().split(QLatin1Char(' ')).value(1) == QLatin1String("0"))
      continue;
    const auto red = payloadOf(offerSection, QStringLiteral("red"));
    const auto opus = payloadOf(offerSection, QStringLiteral("opus"));
    // The first format is the offer's preferred one; RED listed further back leaves the answer
    // alone.
    if (!red || !opus ||
        offerSection.first().split(QLatin1Char(' ')).value(3) != QString::number(*red))
      continue;
    // Fields 0 to 2 are media, port and protocol; the payload types start at field 3.
    QStringList m = section.first().split(QLatin1Char(' '));
    QStringList formats = m.mid(3);
    for (const int payload : {*red, *opus}) {
      // Both payload types leave the answer first, so adding the offer's lines below does not list
      // them twice.
      formats.removeAll(QString::number(payload));
      for (const QString& line : linesOfPayload(section, payload)) section.removeAll(line);
    }
    QStringList chosen{QString::number(*opus)};
    QStringList lines = linesOfPayload(offerSection, *opus);
    if (allowed) {
      chosen.prepend(QString::number(*red));
      lines = linesOfPayload(offerSection, *red) + lines;
    }
    // With RED 63 and Opus 111, an answer listing "111 0" becomes "63 111 0" when allowed and "111
    // 0" when not.
    section.first() = (m.mid(0, 3) + chosen + formats).join(QLatin1Char(' '));
    // A closing line break leaves an empty last string after the split. It is set aside so that
    // the new lines go before it.
    const bool lastOfAll = section.last().isEmpty();  // the description's final line end
    if (lastOfAll) section.removeLast();
    section += lines;
    if (lastOfAll) section.append(QString());
  }
  QStringList lines;
  for (const QStringList& part : answered) lines += part;
  return lines.join(QStringLiteral("\r\n"));
}

QString answeringLayers(const QString& answer, const QString& offer) {
  static const QString streamId = QStringLiteral("urn:ietf:params:rtp-hdrext:sdes:rtp-stream-id");
  QList<QStringList> answered = descriptionParts(answer);
  const QList<QStringList> offered = descriptionParts(offer);
  for (qsizetype i = 1; i < answered.size() && i < offered.size(); ++i) {
    const QStringList& from = offered.at(i);
    QString simulcast;
    QString extmap;
    for (const QString& line : from) {
      // 17 is the length of "a=simulcast:send ", so only the layer list is kept, such as "h;m;l".
      if (line.startsWith(QLatin1String("a=simulcast:send "))) simulcast = line.mid(17);
      if (line.startsWith(QLatin1String("a=extmap:")) && line.contains(streamId)) extmap = line;
    }
    // Layers are told apart by their rid extension: without it the service takes none of them.
    if (simulcast.isEmpty() || extmap.isEmpty()) continue;
    QStringList& section = answered[i];
    // Before the trailing empty line of the description's last section.
    qsizetype at = section.size();
    while (at > 1 && section.at(at - 1).isEmpty()) --at;
    // Keeps the offer's id but drops a direction after it: "a=extmap:10/sendonly" gives
    // "a=extmap:10".
    QStringList added{extmap.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('/'), 0, 0) +
                      QLatin1Char(' ') + streamId};
    // Each sent layer is mirrored as received: "a=rid:h send" loses its last 5 characters and
    // becomes "a=rid:h recv".
    for (const QString& line : from)
      if (line.startsWith(QLatin1String("a=rid:")) && line.endsWith(QLatin1String(" send")))
        added.append(line.chopped(5) + QStringLiteral(" recv"));
    added.append(QStringLiteral("a=simulcast:recv ") + simulcast);
    // Moving `at` on after each insertion keeps the lines in the order they were gathered.
    for (const QString& line : added) section.insert(at++, line);
  }
  QStringList lines;
  for (const QStringList& part : answered) lines += part;
  return lines.join(QStringLiteral("\r\n"));
}
