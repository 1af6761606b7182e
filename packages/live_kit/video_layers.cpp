#include "live_kit/video_layers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace live_kit {

namespace {

struct Preset {
  QSize size;
  int maxBitrate;
  int maxFramerate;
};

// The smaller layers the service's clients add by default, smallest first.
QList<Preset> smallerLayers(bool screen, const Preset& full) {
  if (screen) {
    // Half the size at 3 frames/s, its bit rate the full layer's for as many pixels and frames,
    // but never under 150 kbit/s.
    constexpr int scale = 2;
    constexpr int framerate = 3;
    const double frames = full.maxFramerate > 0 ? double(full.maxFramerate) / framerate : 1.0;
    const int bitrate =
        std::max(150'000, int(std::floor(full.maxBitrate / (scale * scale * frames))));
    return {{QSize(full.size.width() / scale, full.size.height() / scale), bitrate, framerate}};
  }
  const double aspect = double(std::max(full.size.width(), full.size.height())) /
                        std::min(full.size.width(), full.size.height());
  if (std::abs(aspect - 16.0 / 9.0) < std::abs(aspect - 4.0 / 3.0))
    return {{QSize(320, 180), 160'000, 15}, {QSize(640, 360), 450'000, 20}};
  return {{QSize(240, 180), 125'000, 15}, {QSize(480, 360), 330'000, 20}};
}

}  // namespace

QList<PublishedLayer> publishedLayers(bool screen, QSize capture, int maxBitrate, int maxFramerate,
                                      bool simulcast) {
  const PublishedLayer whole{QString(), livekit::HIGH, capture, 1.0, maxBitrate, maxFramerate};
  if (!simulcast || capture.isEmpty()) return {whole};
  const Preset full{capture, maxBitrate, maxFramerate};
  const QList<Preset> smaller = smallerLayers(screen, full);
  const int longer = std::max(capture.width(), capture.height());
  QList<Preset> chosen;
  if (longer >= 960 && smaller.size() > 1)
    chosen = {smaller.at(0), smaller.at(1), full};
  else if (longer >= 480)
    chosen = {smaller.at(0), full};
  else
    return {whole};
  static const char* const rids[] = {"q", "h", "f"};
  static const livekit::VideoQuality qualities[] = {livekit::LOW, livekit::MEDIUM, livekit::HIGH};
  const int shorter = std::min(capture.width(), capture.height());
  QList<PublishedLayer> layers;
  for (qsizetype i = 0; i < chosen.size(); ++i) {
    const Preset& p = chosen.at(i);
    // Scaled by the shorter sides, so a layer keeps the track's own aspect (whole numbers: a
    // division by the scale could land a pixel short).
    const int side = std::min({p.size.width(), p.size.height(), shorter});
    const double scale = double(shorter) / side;
    const QSize size(int(qint64(capture.width()) * side / shorter),
                     int(qint64(capture.height()) * side / shorter));
    layers.append(
        {QString::fromLatin1(rids[i]), qualities[i], size, scale, p.maxBitrate, p.maxFramerate});
  }
  return layers;
}

}  // namespace live_kit
