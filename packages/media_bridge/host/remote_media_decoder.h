#pragma once
#include "media_bridge/host/gst_forward.h"
// What a connection does with the media that arrives on webrtcbin's source pads: each pad is
// decoded (its cryptor between the depayloader and the decoder), measured, and its audio handed
// to the process's one playout behind a gain stage, its video to a frame source renderers bind
// to. Telephone events are read, not decoded. The connection decides which pads come here and
// binds the tracks; this keeps the per-pad state the streaming threads write.
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class FrameTransformSlot;
class ReceivedTones;
class VideoFrameSource;

class RemoteMediaDecoder {
public:
  // Told on a streaming thread, with a source pad's name and "audio" or "video", once the pad's
  // kind is known: from its RTP caps, and again from what its decoder found.
  using Found = std::function<void(const QString& padKey, const QString& kind)>;
  RemoteMediaDecoder(GstElement* pipeline, bool nullSpeaker,
                     std::shared_ptr<ReceivedTones> receivedTones, Found found);

  // Streaming thread: links the new source pad into its decoding, or into nothing.
  void decode(GstPad* pad);
  // A video pad of a connection whose far side sends layers: decoded when its stream's first packet
  // names one of the `shown` rids in the header extension `extensionId` (or names none), left
  // undecoded otherwise, so that each layered video is one track.
  void decodeShownLayer(GstPad* pad, int extensionId, const QSet<QByteArray>& shown);
  void drop(GstPad* pad);

  // Any thread, by source pad.
  std::shared_ptr<FrameTransformSlot> slot(const QString& padKey) const;
  std::shared_ptr<VideoFrameSource> video(const QString& padKey) const;
  // RMS of audio in [0, 1], mean luma of video in [0, 255]; -1 before anything arrived.
  double level(const QString& padKey) const;
  // The last audio buffer's frequency (Hz) from its zero crossings; 0 before any.
  double tone(const QString& padKey) const;
  qint64 frames(const QString& padKey) const;
  // An audio pad's gain stage: muted while not enabled, else scaled by `volume`.
  void setGain(const QString& padKey, bool enabled, double volume);

private:
  void onDecodedPad(GstPad* pad, const QString& mid);
  // A decoder for the pad named `key`: its sink pad (the caller links and releases it).
  GstPad* startDecoder(const QString& key);
  // Tells whoever binds tracks of the pad, once its RTP caps name its media.
  void announce(GstPad* pad, const QString& key);

  GstElement* pipeline_;
  bool nullSpeaker_;
  std::shared_ptr<ReceivedTones> receivedTones_;
  Found found_;
  std::shared_ptr<QHash<QString, double>> decodedLevels_ =
      std::make_shared<QHash<QString, double>>();
  std::shared_ptr<QHash<QString, double>> decodedTones_ =
      std::make_shared<QHash<QString, double>>();
  std::shared_ptr<QHash<QString, qint64>> decodedFrames_ =
      std::make_shared<QHash<QString, qint64>>();
  // The receivers' cryptor slots by webrtcbin's source pad, made when the pad appears (on a
  // streaming thread) and given to the receiver when it is bound.
  mutable QMutex receiverSlotsMutex_;
  QHash<QString, std::shared_ptr<FrameTransformSlot>> receiverSlots_;
  QHash<QString, std::shared_ptr<VideoFrameSource>> remoteVideo_;  // same lock
};
