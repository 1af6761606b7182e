#pragma once
#include "media_bridge/host/gst_forward.h"
// DTMF tones as telephone events (RFC 4733) on an audio sender's own RTP stream: the descriptions
// carry them the way browsers offer them, a sender plays them in place of its sound and a receiver
// reads them from the packets instead of decoding them as a track.
#include <QList>
#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

namespace dtmf {

// The payload type an offer gives telephone events at the Opus clock, as browsers do.
inline constexpr int kOfferedPayloadType = 126;

// A local description with telephone events at 48 kHz in every audio section that receives or
// sends: an offer (`remoteOffer` empty) adds them where they are missing at a free payload type;
// an answer adds them only where the remote offer's section has them, at the offer's type.
QString withTelephoneEvents(const QString& sdp, const QString& remoteOffer);

// The payload type of telephone events at 48 kHz in the section whose mid is `mid`; none when the
// description does not carry them there.
std::optional<int> telephoneEventPayload(const QString& sdp, const QString& mid);

// The event of a tone character (0-9, *, #, A-D in either case); none for anything else.
std::optional<int> eventCode(QChar tone);
// The character of an event; a null character outside 0..15.
QChar toneOfEvent(int event);

// Whether every character of `tones` can be played (',' is a two-second pause).
bool playable(const QString& tones);

}  // namespace dtmf

// An audio sender's DTMF: tones waiting to be played and the one playing. Its probe on the
// payloader's source pad turns the sound's packets into telephone events while a tone lasts, at
// the audio's own clock, so the stream keeps its source, sequence and caps (a second source mixed
// in would announce caps of its own, which webrtcbin takes for a new codec).
class DtmfSender {
public:
  // Queues `tones` (checked with dtmf::playable), each for `durationMs`, then `gapMs` of sound,
  // within the limits browsers keep (40 to 6000 ms, a gap of at least 30 ms; ',' pauses 2 s), as
  // telephone events of payload type `payloadType`.
  void insert(const QString& tones, int durationMs, int gapMs, int payloadType);
  // Starts working on the packets of `payloaderSource`.
  static void attach(GstPad* payloaderSource, std::shared_ptr<DtmfSender> sender);
  // The packet that goes out instead of `packet` (the same one when no tone plays); streaming
  // thread.
  GstBuffer* process(GstBuffer* packet);
  // Whether no tone plays or waits; any thread.
  bool idle() const;

private:
  struct Step {
    int event = -1;         // -1: a pause
    unsigned duration = 0;  // in samples at 48 kHz
    unsigned gap = 0;
    int payloadType = 0;
  };
  enum class Phase { Idle, Tone, Ending, Gap };
  mutable QMutex mutex_;
  QList<Step> steps_;
  Phase phase_ = Phase::Idle;
  Step current_;
  unsigned start_ = 0;    // the tone's RTP timestamp
  unsigned segment_ = 0;  // the timestamp of the tone's current segment
  unsigned gapEnd_ = 0;   // sound until this timestamp
  int endsLeft_ = 0;      // the end is sent three times
  bool first_ = false;
  int insertions_ = 0;  // tones inserted and not yet all played
};

// The tones that arrived in a receiver's telephone-event packets, each once, in order.
class ReceivedTones {
public:
  // One telephone-event payload with its RTP timestamp: a tone counts at its first end packet.
  void packet(const unsigned char* payload, unsigned size, unsigned timestamp);
  QString text() const;

private:
  mutable QMutex mutex_;
  QString tones_;
  std::optional<unsigned> lastEnded_;
};

// Ends a source pad that carries telephone events in a sink that hands them to `into`.
void readTelephoneEvents(GstElement* pipeline, GstPad* pad, std::shared_ptr<ReceivedTones> into);

// Whether a pad's caps are telephone events.
bool carriesTelephoneEvents(GstPad* pad);
