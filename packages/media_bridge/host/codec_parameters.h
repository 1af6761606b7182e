#pragma once
// Codec capabilities and their fmtp texts ("key=value;key=value"), and the rule that picks a
// capability for a preference item. Pure: the installed codecs are found by the caller.
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

using CodecParameters = QMap<QString, QString>;

struct CodecCapability {
  QString kind;  // "audio" or "video"
  QString name;  // "opus", "VP8", "VP9", "H264"
  int clockRate = 0;
  std::optional<int> channels;
  CodecParameters parameters;
  QString mimeType() const { return kind + QLatin1Char('/') + name; }
  bool operator==(const CodecCapability&) const = default;
};

// `parametersToString`: an entry with an empty key is written as its value alone.
QString parametersToString(const CodecParameters& parameters);
// `stringToParameters`: an item with more than one "=" is dropped.
CodecParameters stringToParameters(const QString& text);

// `motifyH264ProfileLevelId` for one "profile-level-id": a level at or below 5 is raised to 5.1
// with the profile kept; anything higher, or a text that is no profile-level-id, is unchanged.
QString raiseH264ProfileLevelId(const QString& profileLevelId);
QList<CodecCapability> motifyH264ProfileLevelId(QList<CodecCapability> codecs);

// The capabilities reply for a kind ("codecs", empty "headerExtensions" and "fecMechanisms").
QVariantMap capabilitiesReply(const QString& kind, const QList<CodecCapability>& codecs);

// `findCodecCapability:codec:parameters:`: the name compares with case, the kind is lower-cased
// by the caller; a capability with parameters needs each of them in the request.
std::optional<CodecCapability> findCodecCapability(const QList<CodecCapability>& capabilities,
                                                   const QString& kind, const QString& name,
                                                   const std::optional<CodecParameters>& requested);

// The payload type this side gives a codec in its descriptions (the senders' chains use the same).
int rtpPayloadType(const CodecCapability& codec);
// webrtcbin's codec preferences of a transceiver: one RTP caps structure per codec, in order, its
// fmtp parameters as fields; empty for no codecs.
QString rtpCapsText(const QList<CodecCapability>& codecs);

// A codec as a description's media section names it.
struct SectionCodec {
  QString name;  // as its rtpmap writes it ("VP8", "H264", "opus")
  int payload = 0;
  int clockRate = 0;
  bool operator==(const SectionCodec&) const = default;
};
// The codecs of the media section with this mid, in the order of its m= line; payload types without
// an rtpmap are left out. Empty when no section has the mid.
QList<SectionCodec> sectionCodecs(const QString& sdp, const QString& mid);
// The fmtp parameters of one payload type in the media section with this mid; empty without any.
CodecParameters sectionCodecParameters(const QString& sdp, const QString& mid, int payload);
// Whether the section's Opus carries "usedtx=1": the side that wrote the description asks to be
// sent discontinuously, nothing while there is only silence.
bool sectionAsksForOpusDtx(const QString& sdp, const QString& mid);
// The payload type of redundant Opus ("red/48000/2") when it is the section's first codec and the
// section also carries the Opus it wraps: the negotiated codec of an answer's audio section. None
// otherwise (plain Opus is sent).
std::optional<int> sectionRedundantAudioPayload(const QString& sdp, const QString& mid);
// Redundant Opus ("red/48000/2", wrapping the section's Opus) put first in the audio sections
// with these indexes of an offer webrtcbin wrote, at a free payload type: webrtcbin offers only
// what a sender's pad already carries, Opus, though the sender prefers redundancy.
QString withRedundantAudioOffered(const QString& sdp, const QSet<int>& sections);
// The same in an answer, where the remote offer's section put redundant Opus first, at the
// offer's payload type: the answer chooses it, as a receiver of it (or a sender that can make it).
QString withRedundantAudioAnswered(const QString& sdp, const QString& remoteOffer);
// Layers: the rids of the section's "a=simulcast:" line for `direction` ("send" in a description
// whose writer sends layers, "recv" in one whose writer takes them), in its order, each stream's
// first alternative without its pause mark; empty without such a line.
QStringList sectionSimulcastRids(const QString& sdp, const QString& mid, const QString& direction);
// The id the section's "a=extmap:" gives the header extension `uri`; none when it lists none.
std::optional<int> sectionExtensionId(const QString& sdp, const QString& mid, const QString& uri);
// Codec preferences that also offer to send `rids` as layers: each codec names every rid as sent,
// the simulcast line in that order and `extensionUri` at `extensionId`, which tells the layers'
// packets apart.
QString withSentLayers(const QString& capsText, const QStringList& rids, int extensionId,
                       const QString& extensionUri);
// Codec preferences that keep a description's own payload types (to answer it in its terms).
QString rtpCapsText(const QString& kind, const QList<SectionCodec>& codecs);
