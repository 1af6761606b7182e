#pragma once
#include "media_bridge/host/gst_forward.h"
// The bridge's own model of a connection's remote tracks, senders and receivers: webrtcbin's
// senders hold no track and no parameters, so the connection keeps them here, on the Qt thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

#include "media_bridge/host/dtmf.h"
#include "media_bridge/host/frame_crypto.h"
#include "media_bridge/host/rtp_parameters.h"

struct RemoteTrack {
  QString id;
  QString kind;
  QString streamId;
  QString mid;
  QString padKey;  // webrtcbin's source pad the track arrives on
  bool enabled = true;
  double volume = 1.0;  // audio: the gain applied before the playout (1 = as received)
};

struct RtpSenderModel {
  QString senderId;
  QString trackId;  // empty: no track
  QString kind;
  QStringList streamIds;
  RtpParameters parameters;
  GstPad* sinkPad = nullptr;  // webrtcbin's pad the track is fed into
  GstWebRTCRTPTransceiver* transceiver = nullptr;
  QList<GstElement*> chain;  // appsrc ... payloader, in the connection's pipeline
  // A video sender has no chain until a description settles its codec.
  bool awaitingCodec = false;
  // The rids of the layers it sends, each through its own encoder; empty: one stream.
  QStringList layerRids;
  // The cryptor between the encoder and the payloader.
  std::shared_ptr<FrameTransformSlot> transform = std::make_shared<FrameTransformSlot>();
  // An audio sender's DTMF, and the last tone length and gap in milliseconds (browsers' defaults
  // until tones are sent).
  std::shared_ptr<DtmfSender> dtmf;
  // An audio sender's discontinuous transmission, on while the far side's description asks for it.
  std::shared_ptr<std::atomic_bool> dtx = std::make_shared<std::atomic_bool>(false);
  int dtmfDurationMs = 100;
  int dtmfGapMs = 50;
};

struct RtpReceiverModel {
  QString receiverId;
  QString trackId;
  QString kind;
  QString mid;     // the media section it receives
  QString padKey;  // webrtcbin's source pad it arrives on
  // The cryptor between the depayloader and the decoder.
  std::shared_ptr<FrameTransformSlot> transform;
};
