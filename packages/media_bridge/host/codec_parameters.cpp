/*
 * Translates between three forms of a codec: capability records, the text of an SDP description,
 * and the RTP caps strings that webrtcbin takes as preferences. The functions that look a section
 * up by its mid go through sectionLines, which cuts that section out, and the codec list then
 * comes from codecsOfSection, which joins the m= line with the rtpmap lines. The redundant-audio
 * writers split a description with SdpSections, rewrite single sections through
 * putRedundantAudioFirst and return the joined text. No state is kept between calls.
 */
#include "media_bridge/host/codec_parameters.h"

#include <algorithm>

#include "media_bridge/host/sdp_sections.h"

#include <QHash>
#include <QStringList>

// The map is sorted by key, so the text follows key order and not the order of insertion; an entry
// with an empty key comes first.
QString parametersToString(const CodecParameters& parameters) {
  QStringList items;
  for (auto it = parameters.begin(); it != parameters.end(); ++it)
    items.append(it.key().isEmpty() ? it.value() : it.key() + QLatin1Char('=') + it.value());
  return items.join(QLatin1Char(';'));
}

// An item without "=" goes under the empty key, so the map holds one such value and a later one
// replaces it: "111/111" becomes a single entry with an empty key. "a=1;b=2=3" keeps only a. An
// empty text still gives one entry, with key and value both empty, because split returns one empty
// item.
CodecParameters stringToParameters(const QString& text) {
  CodecParameters out;
  for (const QString& item : text.split(QLatin1Char(';'))) {
    const QStringList parts = item.split(QLatin1Char('='));
    if (parts.size() == 2)
      out.insert(parts.at(0), parts.at(1));
    else if (parts.size() == 1)
      out.insert(QString(), parts.at(0));
  }
  return out;
}

QString raiseH264ProfileLevelId(const QString& profileLevelId) {
  bool ok = false;
  const uint value = profileLevelId.toUInt(&ok, 16);
  // Six hex digits are three bytes, the last one being the level; a shorter or longer number would
  // put other bits there.
  if (!ok || profileLevelId.size() != 6) return profileLevelId;
  const uint level = value & 0xff;
  if (level > 50) return profileLevelId;
  // Only the low byte is replaced. "42e01f" has level 0x1f = 31 and becomes "42e033", as 51 is
  // 0x33; "640034" has level 52 and has already been returned unchanged.
  const uint raised = (value & 0xffff00) | 51;
  // Padding to six digits keeps a leading zero of the profile byte, and the digits come out in
  // lower case.
  return QStringLiteral("%1").arg(raised, 6, 16, QLatin1Char('0'));
}

// Works on its own copy of the list, so the caller's capabilities stay as they were. An H264 entry
// without the parameter does not gain one.
QList<CodecCapability> motifyH264ProfileLevelId(QList<CodecCapability> codecs) {
  for (CodecCapability& codec : codecs) {
    if (codec.name != QLatin1String("H264")) continue;
    auto it = codec.parameters.find(QStringLiteral("profile-level-id"));
    if (it != codec.parameters.end()) *it = raiseH264ProfileLevelId(*it);
  }
  return codecs;
}

QVariantMap capabilitiesReply(const QString& kind, const QList<CodecCapability>& codecs) {
  QVariantList list;
  const bool audio = kind == QLatin1String("audio");
  const bool video = kind == QLatin1String("video");
  for (const CodecCapability& codec : codecs) {
    // A kind other than "audio" or "video" gives an empty list, even if some codec has that very
    // kind.
    if (codec.kind != kind || (!audio && !video)) continue;
    QVariantMap map{{"clockRate", codec.clockRate},
                    {"mimeType", codec.mimeType()},
                    {"sdpFmtpLine", parametersToString(codec.parameters)}};
    // Only audio entries carry a channel count; a codec that states none is reported as mono.
    if (audio) map.insert(QStringLiteral("channels"), codec.channels.value_or(1));
    list.append(map);
  }
  return {
      {"codecs", list}, {"headerExtensions", QVariantList{}}, {"fecMechanisms", QVariantList{}}};
}

// The first match in list order wins, so the order of the capabilities is a preference. The check
// runs one way: parameters that only the request has do not prevent a match.
std::optional<CodecCapability> findCodecCapability(
    const QList<CodecCapability>& capabilities, const QString& kind, const QString& name,
    const std::optional<CodecParameters>& requested) {
  for (const CodecCapability& capability : capabilities) {
    if (capability.name != name || capability.kind != kind) continue;
    // A capability without parameters accepts any request, including one that brings no parameters
    // at all.
    if (capability.parameters.isEmpty()) return capability;
    if (!requested) continue;
    bool all = true;
    for (auto it = capability.parameters.begin(); it != capability.parameters.end() && all; ++it)
      all = requested->contains(it.key()) && requested->value(it.key()) == it.value();
    if (all) return capability;
  }
  return std::nullopt;
}

// Names compare with case here, and a name not listed gets 100, which none of the listed ones
// uses.
int rtpPayloadType(const CodecCapability& codec) {
  if (codec.name == QLatin1String("opus")) return 111;
  if (codec.name == QLatin1String("red")) return 63;
  if (codec.name == QLatin1String("VP8")) return 96;
  if (codec.name == QLatin1String("VP9")) return 98;
  if (codec.name == QLatin1String("H264")) return 102;
  return 100;
}

// Stereo Opus without parameters gives
// "application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000,encoding-params=(string)2".
// The name is upper-cased because caps fields compare with case and GStreamer writes encoding
// names that way.
QString rtpCapsText(const QList<CodecCapability>& codecs) {
  QStringList structures;
  for (const CodecCapability& codec : codecs) {
    QString s =
        QStringLiteral("application/x-rtp,media=%1,encoding-name=%2,payload=%3,clock-rate=%4")
            .arg(codec.kind, codec.name.toUpper())
            .arg(rtpPayloadType(codec))
            .arg(codec.clockRate);
    if (codec.channels && *codec.channels > 1)
      s += QStringLiteral(",encoding-params=(string)%1").arg(*codec.channels);
    // The "(string)" type keeps a value such as 1 from being parsed as an integer, which would not
    // match a string field. A value with an empty key has no field name to go under and is left
    // out.
    for (auto it = codec.parameters.begin(); it != codec.parameters.end(); ++it)
      if (!it.key().isEmpty()) s += QStringLiteral(",%1=(string)%2").arg(it.key(), it.value());
    structures.append(s);
  }
  return structures.join(QStringLiteral(";"));
}

namespace {

// The lines of the media section with this mid, its m= line first; empty when none has it.
QStringList sectionLines(const QString& sdp, const QString& mid) {
  // The mid line may stand anywhere in its section, so lines are collected before it is known
  // whether they are wanted; each new m= line starts the collection afresh until the mid has been
  // seen.
  QStringList section;
  bool found = false;
  for (const QString& raw : sdp.split(QLatin1Char('\n'))) {
    // Trimming takes off the carriage return that SDP line ends carry; with it the comparison with
    // the mid would fail.
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1String("m="))) {
      if (found) break;
      section = {line};
    } else if (!section.isEmpty()) {
      section.append(line);
      found = found || line == QLatin1String("a=mid:") + mid;
    }
  }
  return found ? section : QStringList();
}

}  // namespace

namespace {

// The codecs of one section's lines, in the order of its m= line.
QList<SectionCodec> codecsOfSection(const QStringList& section) {
  if (section.isEmpty()) return {};
  // Keyed by payload type, since rtpmap lines need not follow the order of the m= line, which is
  // the order of preference.
  QHash<int, SectionCodec> mapped;
  for (const QString& line : std::as_const(section)) {
    if (!line.startsWith(QLatin1String("a=rtpmap:"))) continue;
    // a=rtpmap:<payload> <name>/<clock rate>[/<channels>]
    const QString value = line.mid(9);
    bool ok = false;
    const int payload = value.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    const QString encoding = value.section(QLatin1Char(' '), 1);
    if (ok)
      mapped.insert(payload, {encoding.section(QLatin1Char('/'), 0, 0), payload,
                              encoding.section(QLatin1Char('/'), 1, 1).toInt()});
  }
  QList<SectionCodec> codecs;
  // The first three fields of "m=audio 9 UDP/TLS/RTP/SAVPF 63 111" are media, port and protocol;
  // the payload types start at index 3.
  for (const QString& type : section.first().split(QLatin1Char(' ')).mid(3))
    if (const auto it = mapped.constFind(type.toInt()); it != mapped.constEnd()) codecs.append(*it);
  return codecs;
}

bool named(const SectionCodec& codec, const char* name) {
  return codec.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The clock rate tells redundant audio from the RED of video sections, which runs at 90000. Opus
// may stand anywhere after it in the section.
std::optional<int> redundantAudioFirst(const QList<SectionCodec>& codecs) {
  if (codecs.isEmpty() || !named(codecs.first(), "red") || codecs.first().clockRate != 48000)
    return std::nullopt;
  const bool wrapsOpus = std::any_of(codecs.begin(), codecs.end(),
                                     [](const SectionCodec& c) { return named(c, "opus"); });
  return wrapsOpus ? std::optional<int>(codecs.first().payload) : std::nullopt;
}

// The section's lines that describe one payload type (its rtpmap, fmtp and feedback).
QStringList payloadLines(const QStringList& section, int payload) {
  // The space after the number is part of the match; without it payload type 11 would also collect
  // the lines of 111.
  QStringList lines;
  const QString number = QString::number(payload);
  for (const QString& line : section)
    for (const char* prefix : {"a=rtpmap:", "a=fmtp:", "a=rtcp-fb:"})
      if (line.startsWith(QLatin1String(prefix) + number + QLatin1Char(' '))) lines.append(line);
  return lines;
}

// Redundant Opus put first in an audio section, wrapping the section's Opus (or, in an answer that
// kept only one codec, the offer's, which is added back): at `payload`, else at the payload type
// the section already gives RED, else at a free one. Its fmtp names the Opus it wraps.
void putRedundantAudioFirst(QStringList& section, std::optional<int> payload,
                            const QStringList& offerSection = {}) {
  if (!activeAudio(section)) return;
  const auto isOpus = [](const SectionCodec& c) { return named(c, "opus"); };
  const auto isRed = [](const SectionCodec& c) { return named(c, "red"); };
  // A snapshot taken before the section is edited: the searches below see the codecs it had on
  // entry, and their iterators stay valid while the section changes.
  const QList<SectionCodec> codecs = codecsOfSection(section);
  QStringList m = section.first().split(QLatin1Char(' '));
  auto opus = std::find_if(codecs.begin(), codecs.end(), isOpus);
  int opusPayload = 0;
  if (opus != codecs.end()) {
    opusPayload = opus->payload;
  } else {
    const QList<SectionCodec> offered = codecsOfSection(offerSection);
    const auto offeredOpus = std::find_if(offered.begin(), offered.end(), isOpus);
    // With Opus in neither section there is nothing to wrap, and the section is left as it was.
    if (offeredOpus == offered.end()) return;
    opusPayload = offeredOpus->payload;
    m.append(QString::number(opusPayload));
    section += payloadLines(offerSection, opusPayload);
  }
  // A payload type the section already maps to RED takes precedence over the one passed in, so RED
  // is not listed under two numbers.
  if (const auto red = std::find_if(codecs.begin(), codecs.end(), isRed); red != codecs.end())
    payload = red->payload;
  const QStringList formats = m.mid(3);
  if (!payload) {
    // 63 is tried first, then numbers from the dynamic range. If all of them are taken, the
    // section stays without redundancy.
    for (int type : {63, 110, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125})
      if (!formats.contains(QString::number(type))) {
        payload = type;
        break;
      }
  }
  if (!payload) return;
  const QString number = QString::number(*payload);
  // Removing the number before inserting it at index 3 moves an existing entry to the front
  // instead of listing it twice.
  m.removeAll(number);
  m.insert(3, number);
  section.first() = m.join(QLatin1Char(' '));
  // The old lines of this payload type go first, so that the two appended below are the only ones
  // describing it.
  for (const QString& line : payloadLines(section, *payload)) section.removeAll(line);
  section.append(QStringLiteral("a=rtpmap:%1 red/48000/2").arg(number));
  // Both "%2" take the same number: RED at 63 around Opus at 111 gives "a=fmtp:63 111/111", one
  // block for the current packet and one for an earlier one.
  section.append(QStringLiteral("a=fmtp:%1 %2/%2").arg(number).arg(opusPayload));
}

}  // namespace

QList<SectionCodec> sectionCodecs(const QString& sdp, const QString& mid) {
  return codecsOfSection(sectionLines(sdp, mid));
}

// The indexes count media sections from 0 in the order of the description; those outside it have
// no effect.
QString withRedundantAudioOffered(const QString& sdp, const QSet<int>& sections) {
  SdpSections description(sdp);
  for (qsizetype i = 0; i < description.media.size(); ++i)
    if (sections.contains(int(i))) putRedundantAudioFirst(description.media[i], std::nullopt);
  return description.text();
}

// Sections are paired by index, because an answer keeps the order of the offer's media sections.
// One whose offer did not put redundant Opus first is not touched.
QString withRedundantAudioAnswered(const QString& sdp, const QString& remoteOffer) {
  SdpSections description(sdp);
  const SdpSections offer(remoteOffer);
  for (qsizetype i = 0; i < description.media.size() && i < offer.media.size(); ++i)
    if (const auto payload = redundantAudioFirst(codecsOfSection(offer.media.at(i))))
      putRedundantAudioFirst(description.media[i], payload, offer.media.at(i));
  return description.text();
}

std::optional<int> sectionRedundantAudioPayload(const QString& sdp, const QString& mid) {
  return redundantAudioFirst(sectionCodecs(sdp, mid));
}

// Unlike the overload for capabilities, this one writes neither channels nor fmtp parameters, so
// the caps fix only media, name, payload type and clock rate.
QString rtpCapsText(const QString& kind, const QList<SectionCodec>& codecs) {
  QStringList structures;
  for (const SectionCodec& codec : codecs)
    structures.append(
        QStringLiteral("application/x-rtp,media=%1,encoding-name=%2,payload=%3,clock-rate=%4")
            .arg(kind, codec.name.toUpper())
            .arg(codec.payload)
            .arg(codec.clockRate));
  return structures.join(QStringLiteral(";"));
}

// The first fmtp line of the payload type decides; later ones are not merged in.
CodecParameters sectionCodecParameters(const QString& sdp, const QString& mid, int payload) {
  const QString prefix = QStringLiteral("a=fmtp:%1 ").arg(payload);
  for (const QString& line : sectionLines(sdp, mid))
    if (line.startsWith(prefix)) {
      // Some writers put a space after each ";".
      CodecParameters parameters;
      const CodecParameters written = stringToParameters(line.mid(prefix.size()));
      // In "minptime=10; usedtx=1" the second key is read as " usedtx" with its space, and a
      // lookup of "usedtx" would miss it without the trimming.
      for (auto it = written.begin(); it != written.end(); ++it)
        parameters.insert(it.key().trimmed(), it.value().trimmed());
      return parameters;
    }
  return {};
}

// The first Opus entry of the m= line decides, even if a later one differs.
bool sectionAsksForOpusDtx(const QString& sdp, const QString& mid) {
  for (const SectionCodec& codec : sectionCodecs(sdp, mid))
    if (codec.name.compare(QLatin1String("opus"), Qt::CaseInsensitive) == 0)
      return sectionCodecParameters(sdp, mid, codec.payload).value(QStringLiteral("usedtx")) ==
             QLatin1String("1");
  return false;
}

QStringList sectionSimulcastRids(const QString& sdp, const QString& mid, const QString& direction) {
  const QString prefix = QStringLiteral("a=simulcast:");
  for (const QString& line : sectionLines(sdp, mid)) {
    if (!line.startsWith(prefix)) continue;
    // "a=simulcast:send q;h;f recv ..." (RFC 8853): a direction, then its streams.
    const QStringList parts = line.mid(prefix.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Steps over pairs of direction and stream list; a direction with no list after it is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
      if (parts.at(i) != direction) continue;
      QStringList rids;
      for (const QString& stream : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Commas part the alternatives of one stream and "~" marks it as paused: "q,h;~f" gives q
        // and f.
        QString rid = stream.section(QLatin1Char(','), 0, 0);
        if (rid.startsWith(QLatin1Char('~'))) rid.remove(0, 1);
        if (!rid.isEmpty()) rids.append(rid);
      }
      return rids;
    }
  }
  return {};
}

std::optional<int> sectionExtensionId(const QString& sdp, const QString& mid, const QString& uri) {
  const QString prefix = QStringLiteral("a=extmap:");
  for (const QString& line : sectionLines(sdp, mid)) {
    if (!line.startsWith(prefix)) continue;
    // "a=extmap:<id>[/<direction>] <uri> [<attributes>]"
    const QStringList parts = line.mid(prefix.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.at(1) != uri) continue;
    bool ok = false;
    // The direction is cut off before the number is read, so "4/sendonly" gives 4. An id that is
    // no number lets the search go on.
    const int id = parts.at(0).section(QLatin1Char('/'), 0, 0).toInt(&ok);
    if (ok) return id;
  }
  return std::nullopt;
}

// With no caps or no rids the text comes back unchanged, so a caller without layers needs no case
// of its own.
QString withSentLayers(const QString& capsText, const QStringList& rids, int extensionId,
                       const QString& extensionUri) {
  if (capsText.isEmpty() || rids.isEmpty()) return capsText;
  QString fields;
  for (const QString& rid : rids) fields += QStringLiteral(",rid-%1=send").arg(rid);
  // For rids q and h with id 4 this adds ",rid-q=send,rid-h=send", then a-simulcast with "send
  // q;h", then extmap-4. The quotes keep the ";" inside the value from ending the structure.
  fields += QStringLiteral(",a-simulcast=(string)\"send %1\",extmap-%2=%3")
                .arg(rids.join(QLatin1Char(';')))
                .arg(extensionId)
                .arg(extensionUri);
  // The split must come before the fields are added, as they contain ";" themselves. For the same
  // reason the incoming text may hold no ";" within a value, so a result of this function cannot
  // be passed in again.
  QStringList structures = capsText.split(QLatin1Char(';'));
  for (QString& s : structures) s += fields;
  return structures.join(QLatin1Char(';'));
}
