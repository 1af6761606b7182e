#pragma once
#include "media_bridge/host/gst_forward.h"
// What a sender's chain is made of: the pipeline text from a track's source to the payloader for
// each codec this side can encode, the codec a video sender offers by default, and the probe that
// leaves Opus's silence frames out. The connection builds and links the chain; this only says
// what goes in it.
#include <QString>
#include <atomic>
#include <memory>

#include "media_bridge/host/codec_parameters.h"
#include "media_bridge/host/frame_crypto.h"

class DtmfSender;

// What a video sender offers until the application prefers otherwise.
extern const CodecCapability kDefaultVideoCodec;

// How many packets back the redundant copy in each packet of redundant audio is: one, as browsers
// send it (a lost packet is restored from the next).
inline constexpr int kRedundantAudioDistance = 1;

// A sender's chain from its track's appsrc (with `trackCaps`) through `encoding` (encoder ...
// payloader); video is scaled, rated and gated by a valve named "valve" first.
QString senderChain(const QString& trackCaps, bool video, const QString& encoding);
// Opus from the track, with its valve, encoder ("encoder") and payloader ("pay").
QString audioEncoding();
// A video codec a sender can encode: its encoder (named "encoder") and payloader, ending in the
// payload type the description gave it; empty for codecs without an installed encoder.
QString videoEncoding(const QString& codec, int payload);
// One layer of a video sender that sends the same picture at several sizes: its rid, how many
// times smaller than the track it is, the bit rate its encoder is held to and the most frames a
// second it sends (0: as many as the track has).
struct VideoLayer {
  QString rid;
  double scaleDown = 1.0;
  int maxBitrate = 0;
  int maxFramerate = 0;
};
// The header extension that tells a layer's packets apart from the others in the section.
inline constexpr const char* kStreamIdExtension = "urn:ietf:params:rtp-hdrext:sdes:rtp-stream-id";
// One encoder branch per layer from a `width` x `height` track, each scaled (and its frames
// thinned) to its layer behind a valve named "valve_" + rid, its encoder named "encoder_" + rid and
// its payloader "pay_" + rid, funnelled into the one section; empty for a codec without an
// installed encoder. `tagLayers` then marks each branch's packets.
QString layeredVideoEncoding(const QString& codec, int payload, const QList<VideoLayer>& layers,
                             int width, int height);
// Gives each layer's payloader of `bin` the stream-id extension under `extensionId` with its rid.
bool tagLayers(GstElement* bin, const QList<VideoLayer>& layers, int extensionId);
// Under discontinuous transmission Opus encodes silence as frames of a byte or two, which carry
// nothing the far side needs: like browsers, the sender leaves them out (the encoder still sends
// a frame of comfort noise every 400 ms). Tones that play or wait need the packets they replace.
void addSilenceDropProbe(GstPad* encoded, std::shared_ptr<std::atomic_bool> dtx,
                         std::shared_ptr<DtmfSender> dtmf);
// The cryptor's codec for an SDP codec name.
FrameCodec frameCodec(const QString& codec);
