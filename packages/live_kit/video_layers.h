#pragma once
// The layers a published video is sent in, as the room service's clients choose them by default:
// with simulcast the full picture goes out with up to two smaller copies, so that each subscriber
// can be given the one its view and connection suit. Layers are named by their rid ("q" quarter,
// "h" half, "f" full, by their place from the smallest up) and the service reads each rid's
// quality from that name.
#include "live_kit/protocol/livekit_models.pb.h"

#include <QList>
#include <QSize>
#include <QString>

namespace live_kit {

struct PublishedLayer {
  QString rid;  // empty for a video sent as one layer
  livekit::VideoQuality quality = livekit::HIGH;
  QSize size;              // the layer's picture
  double scaleDown = 1.0;  // how many times smaller than the track it is
  int maxBitrate = 0;      // bit/s
  int maxFramerate = 0;    // frames/s
};

// The layers of a camera (or, with `screen`, a shared screen) captured at `capture`, its full layer
// held to `maxBitrate` and `maxFramerate`, smallest first. A camera adds the 180- and 360-line
// layers of its aspect ratio (16:9 or 4:3, whichever is nearer): both when its longer side has at
// least 960 pixels, the smaller one from 480; a screen adds one layer at half its size and 3
// frames/s. Without `simulcast`, or when no smaller layer fits, it is the full layer alone,
// without a rid.
QList<PublishedLayer> publishedLayers(bool screen, QSize capture, int maxBitrate, int maxFramerate,
                                      bool simulcast);

}  // namespace live_kit
