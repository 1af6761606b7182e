/*
 * Converts RTP sender parameters between the bridge's model and the application's maps, and merges
 * updates into a stored model. On the way out, rtpParametersToMap writes the whole model and calls
 * rtpEncodingToMap for each layer. On the way in, mapToEncoding builds a new encoding and
 * updateRtpParameters changes existing ones; both set keys through applyEncodingKeys, so a key is
 * read the same way in either case. The text converters fall back to a default or nullopt and
 * never fail.
 */
#include "media_bridge/host/rtp_parameters.h"

// "low" and any unknown text give 1, which is also the default of RtpEncoding::networkPriority.
int stringToRTCPriority(const QString& text) {
  if (text == QLatin1String("very-low")) return 0;
  if (text == QLatin1String("medium")) return 2;
  if (text == QLatin1String("high")) return 3;
  return 1;
}

QString rtcPriorityToString(int priority) {
  switch (priority) {
    case 0:
      return QStringLiteral("very-low");
    case 2:
      return QStringLiteral("medium");
    case 3:
      return QStringLiteral("high");
    default:
      return QStringLiteral("low");
  }
}

// The factors double from step to step around "low" as 1.0, up to 4.0 for "high"; unknown text
// counts as "low".
double stringToBitratePriority(const QString& text) {
  if (text == QLatin1String("very-low")) return 0.5;
  if (text == QLatin1String("medium")) return 2.0;
  if (text == QLatin1String("high")) return 4.0;
  return 1.0;
}

// Works by ranges, since a stored factor need not be one of the four: 1.5 reads as "medium" and
// would come back as 2.0, while anything above 2.0 is "high".
QString bitratePriorityToString(double priority) {
  if (priority <= 0.5) return QStringLiteral("very-low");
  if (priority <= 1.0) return QStringLiteral("low");
  if (priority <= 2.0) return QStringLiteral("medium");
  return QStringLiteral("high");
}

// Unknown text gives nullopt and not a default, so that updateRtpParameters can keep the earlier
// preference.
std::optional<int> degradationPreferenceFromString(const QString& text) {
  if (text == QLatin1String("maintain-framerate")) return 1;
  if (text == QLatin1String("maintain-resolution")) return 2;
  if (text == QLatin1String("balanced")) return 3;
  if (text == QLatin1String("maintain-framerate-and-resolution")) return 0;
  return std::nullopt;
}

QString degradationPreferenceToString(std::optional<int> value) {
  // Unset counts as 3, so an application that never chose a preference reads "balanced".
  switch (value.value_or(3)) {
    case 0:
      return QStringLiteral("maintain-framerate-and-resolution");
    case 1:
      return QStringLiteral("maintain-framerate");
    case 2:
      return QStringLiteral("maintain-resolution");
    default:
      return QStringLiteral("balanced");
  }
}

// The match is exact, case included: "SendOnly" becomes "inactive".
QString normalizedDirection(const QString& text) {
  static const QStringList known{"sendrecv", "sendonly", "recvonly", "inactive"};
  return known.contains(text) ? text : QStringLiteral("inactive");
}

// An unset optional leaves its key out altogether, so the application can tell "not set" from 0.
// Activity and both priorities are always present.
QVariantMap rtpEncodingToMap(const RtpEncoding& e) {
  QVariantMap map{{"active", e.active}};
  if (e.rid) map.insert(QStringLiteral("rid"), *e.rid);
  if (e.minBitrate) map.insert(QStringLiteral("minBitrate"), *e.minBitrate);
  if (e.maxBitrate) map.insert(QStringLiteral("maxBitrate"), *e.maxBitrate);
  if (e.maxFramerate) map.insert(QStringLiteral("maxFramerate"), *e.maxFramerate);
  if (e.numTemporalLayers) map.insert(QStringLiteral("numTemporalLayers"), *e.numTemporalLayers);
  if (e.scaleResolutionDownBy)
    map.insert(QStringLiteral("scaleResolutionDownBy"), *e.scaleResolutionDownBy);
  if (e.ssrc) map.insert(QStringLiteral("ssrc"), *e.ssrc);
  if (e.scalabilityMode) map.insert(QStringLiteral("scalabilityMode"), *e.scalabilityMode);
  map.insert(QStringLiteral("priority"), bitratePriorityToString(e.bitratePriority));
  map.insert(QStringLiteral("networkPriority"), rtcPriorityToString(e.networkPriority));
  return map;
}

QVariantMap rtpParametersToMap(const RtpParameters& p) {
  QVariantList encodings;
  for (const RtpEncoding& e : p.encodings) encodings.append(rtpEncodingToMap(e));
  QVariantList codecs;
  for (const RtpCodecParameters& c : p.codecs) {
    QVariantMap parameters;
    for (auto it = c.parameters.begin(); it != c.parameters.end(); ++it)
      parameters.insert(it.key(), it.value());
    // A codec without a channel count, as video has, is reported with 1.
    codecs.append(QVariantMap{{"name", c.name},
                              {"payloadType", c.payloadType},
                              {"clockRate", c.clockRate},
                              {"numChannels", c.numChannels.value_or(1)},
                              {"parameters", parameters},
                              {"kind", c.kind}});
  }
  return {{"transactionId", p.transactionId},
          {"rtcp", QVariantMap{{"cname", p.cname}, {"reducedSize", p.reducedSize}}},
          {"headerExtensions", QVariantList{}},
          {"encodings", encodings},
          {"codecs", codecs},
          {"degradationPreference", degradationPreferenceToString(p.degradationPreference)}};
}

namespace {
// Sets the keys an item has on an encoding; the others keep their values.
void applyEncodingKeys(RtpEncoding& e, const QVariantMap& m) {
  // Presence of the key decides, not its value; testing the value would make it impossible to set
  // "active" to false or a number to 0.
  auto has = [&](const char* key) { return m.contains(QLatin1String(key)); };
  auto value = [&](const char* key) { return m.value(QLatin1String(key)); };
  if (has("active")) e.active = value("active").toBool();
  if (has("minBitrate")) e.minBitrate = value("minBitrate").toLongLong();
  if (has("maxBitrate")) e.maxBitrate = value("maxBitrate").toLongLong();
  if (has("maxFramerate")) e.maxFramerate = value("maxFramerate").toDouble();
  if (has("numTemporalLayers")) e.numTemporalLayers = value("numTemporalLayers").toInt();
  if (has("scaleResolutionDownBy"))
    e.scaleResolutionDownBy = value("scaleResolutionDownBy").toDouble();
  if (has("scalabilityMode")) e.scalabilityMode = value("scalabilityMode").toString();
  if (has("priority")) e.bitratePriority = stringToBitratePriority(value("priority").toString());
  if (has("networkPriority"))
    e.networkPriority = stringToRTCPriority(value("networkPriority").toString());
}
}  // namespace

// The scale of 1.0 and the single temporal layer are set before the map's keys are applied, so
// values from the application win.
RtpEncoding mapToEncoding(const QVariantMap& map) {
  RtpEncoding e;
  e.scaleResolutionDownBy = 1.0;
  e.numTemporalLayers = 1;
  const QVariant rid = map.value(QStringLiteral("rid"));
  // The rid is read only here, as applyEncodingKeys leaves it alone: an update can find a layer by
  // its rid but cannot rename it.
  if (rid.isValid() && !rid.isNull()) e.rid = rid.toString();
  applyEncodingKeys(e, map);
  return e;
}

void updateRtpParameters(RtpParameters& parameters, const QVariantMap& update) {
  const QVariant preference = update.value(QStringLiteral("degradationPreference"));
  if (preference.typeId() == QMetaType::QString)
    if (auto value = degradationPreferenceFromString(preference.toString()))
      parameters.degradationPreference = value;
  const QVariantList items = update.value(QStringLiteral("encodings")).toList();
  for (int i = 0; i < items.size(); ++i) {
    const QVariantMap item = items.at(i).toMap();
    RtpEncoding* target = nullptr;
    const QVariant rid = item.value(QStringLiteral("rid"));
    // The rid goes before the position. With stored layers "h" and "l", an update holding only
    // {"rid": "l", "maxBitrate": 300000} sits at index 0 but must change the second layer.
    if (rid.typeId() == QMetaType::QString && !rid.toString().isEmpty())
      for (RtpEncoding& e : parameters.encodings)
        if (e.rid == rid.toString()) {
          target = &e;
          break;
        }
    // Without a matching rid the position decides. An item past the end is dropped, so an update
    // never adds a layer: with one stored encoding, a second unmatched item has no effect.
    if (!target && i < parameters.encodings.size()) target = &parameters.encodings[i];
    if (target) applyEncodingKeys(*target, item);
  }
}
