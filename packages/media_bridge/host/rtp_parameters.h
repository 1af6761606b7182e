#pragma once
// The bridge's own model of RTP senders' parameters (webrtcbin keeps none), its maps towards the
// application, and the merge of "rtpSenderSetParameters". Pure.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

struct RtpEncoding {
  std::optional<QString> rid;
  bool active = true;
  std::optional<qint64> minBitrate;
  std::optional<qint64> maxBitrate;
  std::optional<double> maxFramerate;
  std::optional<int> numTemporalLayers;
  std::optional<double> scaleResolutionDownBy;
  std::optional<qint64> ssrc;
  std::optional<QString> scalabilityMode;
  double bitratePriority = 1.0;
  int networkPriority = 1;
  bool operator==(const RtpEncoding&) const = default;
};

struct RtpCodecParameters {
  QString name;
  int payloadType = 0;
  int clockRate = 0;
  std::optional<int> numChannels;
  QMap<QString, QString> parameters;
  QString kind;
  bool operator==(const RtpCodecParameters&) const = default;
};

struct RtpParameters {
  QString transactionId;
  QString cname;
  bool reducedSize = false;
  QList<RtpEncoding> encodings{RtpEncoding{}};
  QList<RtpCodecParameters> codecs;
  std::optional<int> degradationPreference;
  bool operator==(const RtpParameters&) const = default;
};

// Converters of the channel's texts.
int stringToRTCPriority(const QString& text);
QString rtcPriorityToString(int priority);
double stringToBitratePriority(const QString& text);
QString bitratePriorityToString(double priority);
// nullopt for a text outside the four.
std::optional<int> degradationPreferenceFromString(const QString& text);
QString degradationPreferenceToString(std::optional<int> value);
// "sendrecv", "sendonly", "recvonly", "inactive" (anything else: inactive), "stopped".
QString normalizedDirection(const QString& text);

QVariantMap rtpEncodingToMap(const RtpEncoding& encoding);
QVariantMap rtpParametersToMap(const RtpParameters& parameters);
RtpEncoding mapToEncoding(const QVariantMap& map);
// `updateRtpParameters:with:`.
void updateRtpParameters(RtpParameters& parameters, const QVariantMap& update);
