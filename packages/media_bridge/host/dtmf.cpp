/*
 * Plays DTMF tones by swapping audio RTP packets for telephone-event packets, and reads such tones
 * back on the receiving side. The SDP functions settle the payload type, which the caller passes
 * to insert; insert queues steps that process works through, one outgoing packet at a time. All
 * timing follows the packets' own 48 kHz timestamps, so nothing advances while no packets flow.
 * DtmfSender and ReceivedTones each guard their state with a mutex, because streaming threads and
 * callers meet there.
 */
#include "media_bridge/host/dtmf.h"

#include <gst/gst.h>
#include <gst/rtp/gstrtpbuffer.h>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "common/logger.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/sdp_sections.h"

namespace {

// A type counts only if the m= line lists it too, so a stray rtpmap line is ignored. Events at
// 8000 Hz do not match, and such a section still counts as having none.
std::optional<int> telephoneEventsIn(const QStringList& section) {
  static const QRegularExpression rtpmap(
      QStringLiteral("^a=rtpmap:(\\d+) telephone-event/48000(/1)?$"),
      QRegularExpression::CaseInsensitiveOption);
  // The first three words are media, port and protocol: "m=audio 9 UDP/TLS/RTP/SAVPF 111 126"
  // leaves 111 and 126.
  const QStringList formats = section.first().split(QLatin1Char(' ')).mid(3);
  for (const QString& line : section) {
    const auto match = rtpmap.match(line);
    if (match.hasMatch() && formats.contains(match.captured(1))) return match.captured(1).toInt();
  }
  return std::nullopt;
}

// The offered type when it is free in the section, else the first free dynamic one.
std::optional<int> freePayloadType(const QStringList& section) {
  const QStringList formats = section.first().split(QLatin1Char(' ')).mid(3);
  if (!formats.contains(QString::number(dtmf::kOfferedPayloadType)))
    return dtmf::kOfferedPayloadType;
  for (int type = 96; type <= 127; ++type)
    if (!formats.contains(QString::number(type))) return type;
  return std::nullopt;
}

}  // namespace

namespace dtmf {

QString withTelephoneEvents(const QString& sdp, const QString& remoteOffer) {
  SdpSections local(sdp);
  const bool answer = !remoteOffer.isEmpty();
  const SdpSections offer(remoteOffer);
  for (qsizetype i = 0; i < local.media.size(); ++i) {
    QStringList& section = local.media[i];
    // Skipping sections that already have events keeps a second call from adding them twice.
    if (!activeAudio(section) || telephoneEventsIn(section)) continue;
    std::optional<int> type;
    if (!answer)
      type = freePayloadType(section);
    else if (i < offer.media.size())
      type = telephoneEventsIn(offer.media.at(i));
    if (!type) continue;
    const QString number = QString::number(*type);
    // The number must go on the m= line as well as into the attributes, or telephoneEventsIn would
    // not find it.
    section.first() += QLatin1Char(' ') + number;
    section.append(QStringLiteral("a=rtpmap:%1 telephone-event/48000").arg(number));
    section.append(QStringLiteral("a=fmtp:%1 0-15").arg(number));
  }
  return local.text();
}

std::optional<int> telephoneEventPayload(const QString& sdp, const QString& mid) {
  const SdpSections description(sdp);
  for (const QStringList& section : description.media)
    if (section.contains(QStringLiteral("a=mid:") + mid)) return telephoneEventsIn(section);
  return std::nullopt;
}

std::optional<int> eventCode(QChar tone) {
  // Characters outside Latin-1 become 0 here and fall through to none. A lower-case 'd' becomes
  // 'D' and gives 12 + 3 = 15.
  const char c = tone.toUpper().toLatin1();
  if (c >= '0' && c <= '9') return c - '0';
  if (c == '*') return 10;
  if (c == '#') return 11;
  if (c >= 'A' && c <= 'D') return 12 + (c - 'A');
  return std::nullopt;
}

QChar toneOfEvent(int event) {
  static const char kTones[] = "0123456789*#ABCD";
  // The check keeps the index inside the table, as the event number can come straight from a
  // received packet.
  if (event < 0 || event > 15) return {};
  return QLatin1Char(kTones[event]);
}

// An empty string passes, and so do lower-case letters, which eventCode raises.
bool playable(const QString& tones) {
  for (const QChar c : tones)
    if (c != QLatin1Char(',') && !eventCode(c)) return false;
  return true;
}

}  // namespace dtmf

namespace {
// Opus packets carry 20 ms: the span each packet adds to a tone.
constexpr unsigned kPacketSamples = 960;
constexpr unsigned kSamplesPerMs = 48;
// Shares its byte with the end bit 0x80 and the reserved bit 0x40, so it must stay below 64.
constexpr int kVolume = 10;  // -10 dBm0
}  // namespace

void DtmfSender::insert(const QString& tones, int durationMs, int gapMs, int payloadType) {
  // Clamped first, then turned into samples: 100 ms gives 4800, while 10 ms is raised to 40 ms and
  // gives 1920.
  const unsigned duration = unsigned(qBound(40, durationMs, 6000)) * kSamplesPerMs;
  const unsigned gap = unsigned(qBound(30, gapMs, 6000)) * kSamplesPerMs;
  QList<Step> steps;
  // Characters that are neither a comma nor a tone are dropped without notice. The list is built
  // before the lock is taken, so the streaming thread waits only for the swap.
  for (const QChar c : tones) {
    if (c == QLatin1Char(','))
      steps.append({-1, 0, 2000 * kSamplesPerMs, payloadType});
    else if (const std::optional<int> event = dtmf::eventCode(c))
      steps.append({*event, duration, gap, payloadType});
  }
  QMutexLocker lock(&mutex_);
  // As in browsers, new tones replace those still waiting; the one playing ends as it was.
  steps_ = steps;
  // Counts calls, not tones: process logs one line for each call once the queue has run dry.
  ++insertions_;
}

void DtmfSender::attach(GstPad* payloaderSource, std::shared_ptr<DtmfSender> sender) {
  // The probe owns a heap copy of the shared pointer, which keeps the sender alive until the probe
  // goes and the last callback deletes it.
  gst_pad_add_probe(
      payloaderSource, GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad*, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
        auto& self = *static_cast<std::shared_ptr<DtmfSender>*>(data);
        // The returned buffer takes the packet's place in the pad, so process must hand back a
        // reference the pad can own.
        GST_PAD_PROBE_INFO_DATA(info) = self->process(GST_PAD_PROBE_INFO_BUFFER(info));
        return GST_PAD_PROBE_OK;
      },
      new std::shared_ptr<DtmfSender>(std::move(sender)),
      [](gpointer data) { delete static_cast<std::shared_ptr<DtmfSender>*>(data); });
}

// Turns true only when process sees a packet after the last gap, because insertions_ is cleared
// there.
bool DtmfSender::idle() const {
  QMutexLocker lock(&mutex_);
  return phase_ == Phase::Idle && steps_.isEmpty() && insertions_ == 0;
}

GstBuffer* DtmfSender::process(GstBuffer* packet) {
  QMutexLocker lock(&mutex_);
  // The test of idle() is repeated here because the mutex is already held and is not recursive.
  if (phase_ == Phase::Idle && steps_.isEmpty() && insertions_ == 0) return packet;
  GstRTPBuffer rtp = GST_RTP_BUFFER_INIT;
  if (!gst_rtp_buffer_map(packet, GST_MAP_READ, &rtp)) return packet;
  const quint32 timestamp = gst_rtp_buffer_get_timestamp(&rtp);
  const quint16 sequence = gst_rtp_buffer_get_seq(&rtp);
  const quint32 ssrc = gst_rtp_buffer_get_ssrc(&rtp);
  gst_rtp_buffer_unmap(&rtp);
  // Timestamps wrap: "before" is a negative difference.
  auto before = [](quint32 a, quint32 b) { return qint32(a - b) < 0; };
  // Done ahead of the loop so that the packet that ends a gap can already start the next tone.
  if (phase_ == Phase::Gap && !before(timestamp, gapEnd_)) phase_ = Phase::Idle;
  while (phase_ == Phase::Idle) {
    if (steps_.isEmpty()) {
      const int played = insertions_;
      insertions_ = 0;
      // Logging happens after unlocking, so insert and idle do not wait for it.
      lock.unlock();
      for (int i = 0; i < played; ++i) consoleLog(QStringLiteral("DTMF Tone played "));
      return packet;
    }
    current_ = steps_.takeFirst();
    if (current_.event >= 0) {
      phase_ = Phase::Tone;
      start_ = timestamp;
      segment_ = timestamp;
      first_ = true;
    } else {
      // A pause is a gap without a tone before it: the sound passes untouched for 96000 samples.
      phase_ = Phase::Gap;
      gapEnd_ = timestamp + current_.gap;
      return packet;
    }
  }
  if (phase_ == Phase::Gap) return packet;
  // The timestamp marks a packet's start, so its own span is added. A tone of 4800 samples gets
  // durations 960, 1920, 2880, 3840 and 4800; the fifth packet is the first end, and two more
  // repeat 4800.
  const unsigned played = quint32(timestamp - start_) + kPacketSamples;
  bool end = phase_ == Phase::Ending;
  if (phase_ == Phase::Tone && played >= current_.duration) {
    end = true;
    phase_ = Phase::Ending;
    endsLeft_ = 3;
  }
  // A tone longer than the duration field holds goes on in a new segment.
  if (!end && quint32(timestamp - segment_) + kPacketSamples > 0xffff) segment_ = timestamp;
  const unsigned duration = end ? qMin(0xffffu, current_.duration - quint32(segment_ - start_))
                                : quint32(timestamp - segment_) + kPacketSamples;
  GstBuffer* event = gst_rtp_buffer_new_allocate(4, 0, 0);
  GstRTPBuffer out = GST_RTP_BUFFER_INIT;
  gst_rtp_buffer_map(event, GST_MAP_WRITE, &out);
  gst_rtp_buffer_set_ssrc(&out, ssrc);
  // One event replaces one sound packet under the same sequence number, so the receiver sees no
  // loss.
  gst_rtp_buffer_set_seq(&out, sequence);
  // Packets of one segment share its starting timestamp, by which ReceivedTones recognises
  // repeated ends.
  gst_rtp_buffer_set_timestamp(&out, segment_);
  gst_rtp_buffer_set_payload_type(&out, guint8(current_.payloadType));
  gst_rtp_buffer_set_marker(&out, first_);
  auto* payload = static_cast<guint8*>(gst_rtp_buffer_get_payload(&out));
  payload[0] = guint8(current_.event);
  payload[1] = guint8((end ? 0x80 : 0) | kVolume);
  payload[2] = guint8(duration >> 8);
  payload[3] = guint8(duration & 0xff);
  gst_rtp_buffer_unmap(&out);
  first_ = false;
  if (end && --endsLeft_ == 0) {
    phase_ = Phase::Gap;
    // The gap counts from the end of the third end packet, not from the tone's nominal end.
    gapEnd_ = timestamp + kPacketSamples + current_.gap;
  }
  // Carries over the buffer's timing and flags. The original is released afterwards, since the
  // caller now gets the event instead.
  gst_buffer_copy_into(event, packet, GST_BUFFER_COPY_METADATA, 0, -1);
  gst_buffer_unref(packet);
  return event;
}

void ReceivedTones::packet(const unsigned char* payload, unsigned size, unsigned timestamp) {
  if (size < 4 || !(payload[1] & 0x80)) return;  // not the end of a tone yet
  QMutexLocker lock(&mutex_);
  // The optional starts empty, so even a first tone at timestamp 0 is counted.
  if (lastEnded_ == timestamp) return;  // the end is sent three times
  lastEnded_ = timestamp;
  const QChar tone = dtmf::toneOfEvent(payload[0]);
  if (!tone.isNull()) tones_.append(tone);
}

QString ReceivedTones::text() const {
  QMutexLocker lock(&mutex_);
  return tones_;
}

void readTelephoneEvents(GstElement* pipeline, GstPad* pad, std::shared_ptr<ReceivedTones> into) {
  GstElement* sink = makeElement("fakesink");
  // Without sync the sink does not hold packets back for the clock, and without async it does not
  // make the pipeline wait for a first buffer, which may come only when somebody presses a key.
  g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
  gst_bin_add(GST_BIN(pipeline), sink);
  gst_element_sync_state_with_parent(sink);
  GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
  // The probe goes on before the pads are linked, so that the first packet is not missed.
  gst_pad_add_probe(
      sinkPad, GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad*, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
        GstRTPBuffer rtp = GST_RTP_BUFFER_INIT;
        if (!gst_rtp_buffer_map(GST_PAD_PROBE_INFO_BUFFER(info), GST_MAP_READ, &rtp))
          return GST_PAD_PROBE_OK;
        static_cast<std::shared_ptr<ReceivedTones>*>(data)->get()->packet(
            static_cast<const unsigned char*>(gst_rtp_buffer_get_payload(&rtp)),
            gst_rtp_buffer_get_payload_len(&rtp), gst_rtp_buffer_get_timestamp(&rtp));
        gst_rtp_buffer_unmap(&rtp);
        return GST_PAD_PROBE_OK;
      },
      new std::shared_ptr<ReceivedTones>(std::move(into)),
      [](gpointer data) { delete static_cast<std::shared_ptr<ReceivedTones>*>(data); });
  gst_pad_link(pad, sinkPad);
  gst_object_unref(sinkPad);
}

namespace {
bool telephoneEventCaps(GstCaps* caps) {
  // Empty and ANY caps have no structure to read at index 0.
  if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return false;
  const char* name = gst_structure_get_string(gst_caps_get_structure(caps, 0), "encoding-name");
  return name && g_ascii_strcasecmp(name, "TELEPHONE-EVENT") == 0;
}
}  // namespace

bool carriesTelephoneEvents(GstPad* pad) {
  GstCaps* caps = gst_pad_get_current_caps(pad);
  // Before negotiation a pad has no current caps, so what it could carry is asked instead. Both
  // calls return a reference that is released below.
  if (!caps) caps = gst_pad_query_caps(pad, nullptr);
  const bool events = telephoneEventCaps(caps);
  if (caps) gst_caps_unref(caps);
  return events;
}
