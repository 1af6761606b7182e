#pragma once
// The application's configuration and constraint maps, read into plain values that the peer
// connection applies to webrtcbin. Pure: no GStreamer here, so every rule can be checked alone.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

struct RtcIceServer {
  QStringList urls;
  std::optional<QString> username;
  std::optional<QString> credential;
  bool operator==(const RtcIceServer&) const = default;
};

struct RtcCryptoOptions {
  bool enableGcmCryptoSuites = false;
  bool preferGcmCryptoSuites = false;
  bool enableAes128Sha1_32CryptoCipher = false;
  bool enableAes128Sha1_80CryptoCipher = true;
  bool enableEncryptedRtpHeaderExtensions = false;
  bool requireFrameEncryption = false;
  bool operator==(const RtcCryptoOptions&) const = default;
};

// The settings the map can give. Texts keep the application's spelling; an unset optional means
// the engine's default.
struct RtcConfiguration {
  std::optional<int> audioJitterBufferMaxPackets;
  bool enableSctpSnap = false;
  // Absent means "max-bundle": with "none" webrtcbin's data channel dies after a few seconds.
  QString bundlePolicy = QStringLiteral("max-bundle");
  std::optional<int> iceBackupCandidatePairPingInterval;
  std::optional<int> iceConnectionReceivingTimeout;
  QList<RtcIceServer> iceServers;
  QString iceTransportPolicy = QStringLiteral("all");
  std::optional<bool> enableDscp;
  QString rtcpMuxPolicy = QStringLiteral("require");
  QString sdpSemantics = QStringLiteral("unified-plan");
  std::optional<int> maxIPv6Networks;
  QString tcpCandidatePolicy = QStringLiteral("disabled");
  QString candidateNetworkPolicy = QStringLiteral("all");
  QString keyType = QStringLiteral("ECDSA");
  QString continualGatheringPolicy = QStringLiteral("gather_once");
  std::optional<bool> audioJitterBufferFastAccelerate;
  std::optional<bool> pruneTurnPorts;
  std::optional<bool> presumeWritableWhenFullyRelayed;
  std::optional<RtcCryptoOptions> cryptoOptions;
};

// `RTCConfiguration:`: `warpEnabled` starts SCTP SNAP on; a value of the wrong kind or an unlisted
// text leaves a setting as it was. `logs` receives the lines the translation logs.
RtcConfiguration rtcConfigurationFromMap(const QVariant& configuration, bool warpEnabled,
                                         QStringList* logs = nullptr);
// `RTCIceServer:`: nullopt for an absent value or one that is not a map.
std::optional<RtcIceServer> rtcIceServerFromValue(const QVariant& value,
                                                  QStringList* logs = nullptr);

// webrtcbin's form of the servers: the first STUN address as "stun://host:port", every TURN
// address as "turn(s)://user:password@host:port[?query]" with user and password percent-encoded.
struct GstIceServers {
  QString stunServer;
  QStringList turnServers;
  bool operator==(const GstIceServers&) const = default;
};
GstIceServers gstIceServers(const QList<RtcIceServer>& servers);

struct MediaConstraints {
  QMap<QString, QString> mandatory;
  QMap<QString, QString> optional;
  bool operator==(const MediaConstraints&) const = default;
};
// `parseMediaConstraints:`.
MediaConstraints parseMediaConstraints(const QVariant& constraints);

// Whether a value reads as a number for the "number" rows of the tables (booleans count, as they
// travel as numbers on the other platform's channel).
bool isChannelNumber(const QVariant& value);
