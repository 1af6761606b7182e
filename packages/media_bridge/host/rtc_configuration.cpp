/*
 * Turns loosely typed QVariant maps into a typed configuration, ICE server addresses and
 * constraint tables. rtcConfigurationFromMap starts from a default RtcConfiguration and lets
 * recognised entries overwrite its fields, so a missing or mistyped entry keeps the default
 * instead of failing the call. Its server entries go through rtcIceServerFromValue, and
 * gstIceServers writes such a list as the URIs GStreamer uses. parseMediaConstraints stands apart
 * and flattens constraint values to text. Nothing is kept between calls; the only side output is
 * the optional log list.
 */
#include "media_bridge/host/rtc_configuration.h"

#include <QUrl>

// Decides by the stored type, not by convertibility: the text "5" is refused though QVariant could
// turn it into 5. Bool counts as a number, which lets the flag readers below accept true as well
// as 1.
bool isChannelNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

namespace {

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

// The log list may be null, in which case the message is dropped.
void note(QStringList* logs, const char* line) {
  if (logs) logs->append(QString::fromLatin1(line));
}

// A text value among `allowed` replaces `target`; anything else leaves it.
void pickText(const QVariantMap& map, const char* key, const QStringList& allowed,
              QString& target) {
  const QVariant v = map.value(QLatin1String(key));
  if (isText(v) && allowed.contains(v.toString())) target = v.toString();
}

void pickInt(const QVariantMap& map, const char* key, std::optional<int>& target) {
  const QVariant v = map.value(QLatin1String(key));
  if (isChannelNumber(v)) target = int(v.toLongLong());
}

void pickBool(const QVariantMap& map, const char* key, std::optional<bool>& target) {
  const QVariant v = map.value(QLatin1String(key));
  if (isChannelNumber(v)) target = v.toDouble() != 0;
}

bool boolOr(const QVariantMap& map, const char* key, bool fallback) {
  const QVariant v = map.value(QLatin1String(key));
  return isChannelNumber(v) ? v.toDouble() != 0 : fallback;
}

}  // namespace

// Returns nothing for a null value or one that is no map, so the caller can drop that entry alone.
// A map without usable URLs still yields a server, with an empty URL list.
std::optional<RtcIceServer> rtcIceServerFromValue(const QVariant& value, QStringList* logs) {
  if (!value.isValid() || value.isNull()) {
    note(logs, "a valid iceServer value");
    return std::nullopt;
  }
  if (value.typeId() != QMetaType::QVariantMap) {
    note(logs, "must be an object");
    return std::nullopt;
  }
  const QVariantMap map = value.toMap();
  RtcIceServer server;
  const QVariant url = map.value(QStringLiteral("url"));
  const QVariant urls = map.value(QStringLiteral("urls"));
  // A text "url" wins over "urls"; "urls" may be one text or a list, whose non-text items are
  // skipped.
  if (isText(url)) {
    server.urls = {url.toString()};
  } else if (isText(urls)) {
    server.urls = {urls.toString()};
  } else {
    for (const QVariant& item : urls.toList())
      if (isText(item)) server.urls.append(item.toString());
  }
  const QVariant username = map.value(QStringLiteral("username"));
  const QVariant credential = map.value(QStringLiteral("credential"));
  // Absent and null both leave the optional unset, which stays distinct from an empty text.
  if (username.isValid() && !username.isNull()) server.username = username.toString();
  if (credential.isValid() && !credential.isNull()) server.credential = credential.toString();
  return server;
}

RtcConfiguration rtcConfigurationFromMap(const QVariant& configuration, bool warpEnabled,
                                         QStringList* logs) {
  RtcConfiguration config;
  // Only a starting value: a numeric or bool enableSctpSnap entry further down overrides it either
  // way, so false in the map beats warpEnabled.
  if (warpEnabled) config.enableSctpSnap = true;
  if (!configuration.isValid() || configuration.isNull()) return config;
  if (configuration.typeId() != QMetaType::QVariantMap) {
    note(logs, "must be an object");
    return config;
  }
  const QVariantMap map = configuration.toMap();
  pickInt(map, "audioJitterBufferMaxPackets", config.audioJitterBufferMaxPackets);
  if (isChannelNumber(map.value(QStringLiteral("enableSctpSnap"))))
    config.enableSctpSnap = map.value(QStringLiteral("enableSctpSnap")).toDouble() != 0;
  pickText(map, "bundlePolicy", {"balanced", "max-compat", "max-bundle"}, config.bundlePolicy);
  pickInt(map, "iceBackupCandidatePairPingInterval", config.iceBackupCandidatePairPingInterval);
  pickInt(map, "iceConnectionReceivingTimeout", config.iceConnectionReceivingTimeout);
  const QVariant servers = map.value(QStringLiteral("iceServers"));
  if (servers.typeId() == QMetaType::QVariantList) {
    // A list replaces the servers even when it is empty; a value that isn't a list leaves them as
    // they were.
    config.iceServers.clear();
    for (const QVariant& item : servers.toList())
      if (auto server = rtcIceServerFromValue(item, logs)) config.iceServers.append(*server);
  }
  pickText(map, "iceTransportPolicy", {"all", "none", "nohost", "relay"},
           config.iceTransportPolicy);
  pickBool(map, "enableDscp", config.enableDscp);
  pickText(map, "rtcpMuxPolicy", {"negotiate", "require"}, config.rtcpMuxPolicy);
  pickText(map, "sdpSemantics", {"plan-b", "unified-plan"}, config.sdpSemantics);
  pickInt(map, "maxIPv6Networks", config.maxIPv6Networks);
  pickText(map, "tcpCandidatePolicy", {"enabled", "disabled"}, config.tcpCandidatePolicy);
  pickText(map, "candidateNetworkPolicy", {"all", "low_cost"}, config.candidateNetworkPolicy);
  pickText(map, "keyType", {"RSA", "ECDSA"}, config.keyType);
  pickText(map, "continualGatheringPolicy", {"gather_once", "gather_continually"},
           config.continualGatheringPolicy);
  pickBool(map, "audioJitterBufferFastAccelerate", config.audioJitterBufferFastAccelerate);
  pickBool(map, "pruneTurnPorts", config.pruneTurnPorts);
  pickBool(map, "presumeWritableWhenFullyRelayed", config.presumeWritableWhenFullyRelayed);
  const QVariant crypto = map.value(QStringLiteral("cryptoOptions"));
  if (crypto.typeId() == QMetaType::QVariantMap) {
    const QVariantMap c = crypto.toMap();
    // Once the map is present each field here gets a value, so an empty map gives the 80-bit SHA1
    // cipher on and the rest off. Without the map cryptoOptions isn't touched.
    RtcCryptoOptions options;
    options.enableGcmCryptoSuites = boolOr(c, "enableGcmCryptoSuites", false);
    options.preferGcmCryptoSuites = boolOr(c, "preferGcmCryptoSuites", false);
    options.enableAes128Sha1_32CryptoCipher = boolOr(c, "enableAes128Sha1_32CryptoCipher", false);
    options.enableAes128Sha1_80CryptoCipher = boolOr(c, "enableAes128Sha1_80CryptoCipher", true);
    options.enableEncryptedRtpHeaderExtensions =
        boolOr(c, "enableEncryptedRtpHeaderExtensions", false);
    options.requireFrameEncryption = boolOr(c, "requireFrameEncryption", false);
    config.cryptoOptions = options;
  }
  return config;
}

GstIceServers gstIceServers(const QList<RtcIceServer>& servers) {
  GstIceServers out;
  for (const RtcIceServer& server : servers) {
    for (const QString& url : server.urls) {
      const int colon = url.indexOf(QLatin1Char(':'));
      // Skips text without a scheme: no colon gives -1, a leading colon gives 0.
      if (colon <= 0) continue;
      const QString scheme = url.left(colon).toLower();
      QString rest = url.mid(colon + 1);
      while (rest.startsWith(QLatin1Char('/'))) rest.remove(0, 1);
      if (scheme == QLatin1String("stun") || scheme == QLatin1String("stuns")) {
        // One STUN address is kept, the first found across the servers, while TURN addresses
        // accumulate in list order.
        if (out.stunServer.isEmpty()) out.stunServer = QStringLiteral("stun://") + rest;
      } else if (scheme == QLatin1String("turn") || scheme == QLatin1String("turns")) {
        // Credentials may hold ':', '@' or '/', which would break the address apart.
        const QString user =
            QString::fromLatin1(QUrl::toPercentEncoding(server.username.value_or(QString())));
        const QString password =
            QString::fromLatin1(QUrl::toPercentEncoding(server.credential.value_or(QString())));
        out.turnServers.append(scheme + QStringLiteral("://") + user + QLatin1Char(':') + password +
                               QLatin1Char('@') + rest);
      }
    }
  }
  return out;
}

namespace {
// Text is tested first and passes unchanged, so "0" stays "0", while the number 0 becomes "false"
// and 1 or true becomes "true".
QString constraintText(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) return value.toString();
  if (isChannelNumber(value))
    return value.toDouble() != 0 ? QStringLiteral("true") : QStringLiteral("false");
  if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QVariantMap)
    return QString();  // no text form of its own
  return value.toString();
}

// Inserting replaces, so when several maps go into one table the last value of a repeated key
// stands: {a: 1} followed by {a: 0} leaves a as "false".
void copyEntries(const QVariantMap& from, QMap<QString, QString>& into) {
  for (auto it = from.begin(); it != from.end(); ++it) into.insert(it.key(), constraintText(*it));
}
}  // namespace

// A null or text value converts to an empty map, so both tables come back empty rather than the
// call failing. The "optional" list is merged into a single table, in list order.
MediaConstraints parseMediaConstraints(const QVariant& constraints) {
  MediaConstraints out;
  const QVariantMap map = constraints.toMap();
  const QVariant mandatory = map.value(QStringLiteral("mandatory"));
  if (mandatory.typeId() == QMetaType::QVariantMap) copyEntries(mandatory.toMap(), out.mandatory);
  const QVariant optional = map.value(QStringLiteral("optional"));
  if (optional.typeId() == QMetaType::QVariantList)
    for (const QVariant& item : optional.toList())
      if (item.typeId() == QMetaType::QVariantMap) copyEntries(item.toMap(), out.optional);
  return out;
}
