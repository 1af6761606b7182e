#include "media_bridge/host/codec_parameters.h"

#include <QHash>
#include <QStringList>

QString parametersToString(const CodecParameters& parameters) {
  QStringList items;
  for (auto it = parameters.begin(); it != parameters.end(); ++it)
    items.append(it.key().isEmpty() ? it.value() : it.key() + QLatin1Char('=') + it.value());
  return items.join(QLatin1Char(';'));
}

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
  if (!ok || profileLevelId.size() != 6) return profileLevelId;
  const uint level = value & 0xff;
  if (level > 50) return profileLevelId;
  const uint raised = (value & 0xffff00) | 51;
  return QStringLiteral("%1").arg(raised, 6, 16, QLatin1Char('0'));
}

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
    if (codec.kind != kind || (!audio && !video)) continue;
    QVariantMap map{{"clockRate", codec.clockRate},
                    {"mimeType", codec.mimeType()},
                    {"sdpFmtpLine", parametersToString(codec.parameters)}};
    if (audio) map.insert(QStringLiteral("channels"), codec.channels.value_or(1));
    list.append(map);
  }
  return {
      {"codecs", list}, {"headerExtensions", QVariantList{}}, {"fecMechanisms", QVariantList{}}};
}

std::optional<CodecCapability> findCodecCapability(
    const QList<CodecCapability>& capabilities, const QString& kind, const QString& name,
    const std::optional<CodecParameters>& requested) {
  for (const CodecCapability& capability : capabilities) {
    if (capability.name != name || capability.kind != kind) continue;
    if (capability.parameters.isEmpty()) return capability;
    if (!requested) continue;
    bool all = true;
    for (auto it = capability.parameters.begin(); it != capability.parameters.end() && all; ++it)
      all = requested->contains(it.key()) && requested->value(it.key()) == it.value();
    if (all) return capability;
  }
  return std::nullopt;
}

int rtpPayloadType(const CodecCapability& codec) {
  if (codec.name == QLatin1String("opus")) return 111;
  if (codec.name == QLatin1String("VP8")) return 96;
  if (codec.name == QLatin1String("VP9")) return 98;
  if (codec.name == QLatin1String("H264")) return 102;
  return 100;
}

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
    for (auto it = codec.parameters.begin(); it != codec.parameters.end(); ++it)
      if (!it.key().isEmpty()) s += QStringLiteral(",%1=(string)%2").arg(it.key(), it.value());
    structures.append(s);
  }
  return structures.join(QStringLiteral(";"));
}

namespace {

// The lines of the media section with this mid, its m= line first; empty when none has it.
QStringList sectionLines(const QString& sdp, const QString& mid) {
  QStringList section;
  bool found = false;
  for (const QString& raw : sdp.split(QLatin1Char('\n'))) {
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

QList<SectionCodec> sectionCodecs(const QString& sdp, const QString& mid) {
  const QStringList section = sectionLines(sdp, mid);
  if (section.isEmpty()) return {};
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
  for (const QString& type : section.first().split(QLatin1Char(' ')).mid(3))
    if (const auto it = mapped.constFind(type.toInt()); it != mapped.constEnd()) codecs.append(*it);
  return codecs;
}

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

CodecParameters sectionCodecParameters(const QString& sdp, const QString& mid, int payload) {
  const QString prefix = QStringLiteral("a=fmtp:%1 ").arg(payload);
  for (const QString& line : sectionLines(sdp, mid))
    if (line.startsWith(prefix)) {
      // Some writers put a space after each ";".
      CodecParameters parameters;
      const CodecParameters written = stringToParameters(line.mid(prefix.size()));
      for (auto it = written.begin(); it != written.end(); ++it)
        parameters.insert(it.key().trimmed(), it.value().trimmed());
      return parameters;
    }
  return {};
}

bool sectionAsksForOpusDtx(const QString& sdp, const QString& mid) {
  for (const SectionCodec& codec : sectionCodecs(sdp, mid))
    if (codec.name.compare(QLatin1String("opus"), Qt::CaseInsensitive) == 0)
      return sectionCodecParameters(sdp, mid, codec.payload).value(QStringLiteral("usedtx")) ==
             QLatin1String("1");
  return false;
}
