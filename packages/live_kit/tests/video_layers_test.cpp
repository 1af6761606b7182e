// The layers a published video is sent in: track kind and capture size to rids, sizes and rates.
#include "live_kit/video_layers.h"

#include <gtest/gtest.h>

#include <QStringList>

using live_kit::PublishedLayer;
using live_kit::publishedLayers;

namespace {

// One layer that a case must get back. Layers are compared by place, smallest first, so the order
// of these entries matters as much as their values.
struct Expected {
  const char* rid;
  livekit::VideoQuality quality;
  int width;
  int height;
  int maxBitrate;
  int maxFramerate;
};

// One call of publishedLayers with its whole answer. The two limits here hold the full layer; the
// numbers of the smaller ones come from presets or, for a screen's bit rate, from a formula.
struct Case {
  const char* what;
  bool screen;
  QSize capture;
  int maxBitrate;
  int maxFramerate;
  bool simulcast;
  std::vector<Expected> layers;
};

}  // namespace

// The rows stand on both sides of the limits on the longer side: a camera of 960 pixels gets three
// layers, one of 640 two and one of 320 a single layer. Rid and quality go by place, so the full
// layer of a two-layer video is "h" and MEDIUM, not "f" and HIGH.
TEST(PublishedLayers, EachKindAndSizeGetsItsLayers) {
  using livekit::HIGH;
  using livekit::LOW;
  using livekit::MEDIUM;
  // A screen's small layer gets the full bit rate / (2 * 2 * 15 / 3): 2'500'000 / 20 is 125'000,
  // raised to 150'000, while 8'000'000 / 20 is 400'000 and stays. In the portrait row the shorter
  // side is 720, so the scale is 720 / 180 = 4 and 1280 becomes 320.
  const std::vector<Case> cases{
      {"a 720p camera: quarter, half and full",
       false,
       {1280, 720},
       1'700'000,
       30,
       true,
       {{"q", LOW, 320, 180, 160'000, 15},
        {"h", MEDIUM, 640, 360, 450'000, 20},
        {"f", HIGH, 1280, 720, 1'700'000, 30}}},
      {"a portrait camera keeps its aspect",
       false,
       {720, 1280},
       1'700'000,
       30,
       true,
       {{"q", LOW, 180, 320, 160'000, 15},
        {"h", MEDIUM, 360, 640, 450'000, 20},
        {"f", HIGH, 720, 1280, 1'700'000, 30}}},
      {"a 360p camera is too small for the 360-line layer",
       false,
       {640, 360},
       1'700'000,
       30,
       true,
       {{"q", LOW, 320, 180, 160'000, 15}, {"h", MEDIUM, 640, 360, 1'700'000, 30}}},
      {"a 4:3 camera takes the 4:3 layers",
       false,
       {640, 480},
       1'700'000,
       30,
       true,
       {{"q", LOW, 240, 180, 125'000, 15}, {"h", MEDIUM, 640, 480, 1'700'000, 30}}},
      {"a 4:3 camera of 960 pixels takes both",
       false,
       {960, 720},
       1'700'000,
       30,
       true,
       {{"q", LOW, 240, 180, 125'000, 15},
        {"h", MEDIUM, 480, 360, 330'000, 20},
        {"f", HIGH, 960, 720, 1'700'000, 30}}},
      {"a camera under 480 pixels sends one layer",
       false,
       {320, 240},
       1'700'000,
       30,
       true,
       {{"", HIGH, 320, 240, 1'700'000, 30}}},
      {"a 1080p screen: half the size at 3 frames/s, at least 150 kbit/s",
       true,
       {1920, 1080},
       2'500'000,
       15,
       true,
       {{"q", LOW, 960, 540, 150'000, 3}, {"h", MEDIUM, 1920, 1080, 2'500'000, 15}}},
      {"a screen's small layer follows the full layer's bit rate",
       true,
       {2560, 1440},
       8'000'000,
       15,
       true,
       {{"q", LOW, 1280, 720, 400'000, 3}, {"h", MEDIUM, 2560, 1440, 8'000'000, 15}}},
      {"a screen under 480 pixels sends one layer",
       true,
       {400, 300},
       2'500'000,
       15,
       true,
       {{"", HIGH, 400, 300, 2'500'000, 15}}},
      {"without simulcast a camera sends one layer",
       false,
       {1280, 720},
       1'700'000,
       30,
       false,
       {{"", HIGH, 1280, 720, 1'700'000, 30}}},
      {"a track of no known size sends one layer",
       false,
       {0, 0},
       1'700'000,
       30,
       true,
       {{"", HIGH, 0, 0, 1'700'000, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QList<PublishedLayer> layers =
        publishedLayers(c.screen, c.capture, c.maxBitrate, c.maxFramerate, c.simulcast);
    // A wrong count ends the whole test, later rows included: the loop below takes the expected
    // layer by the same index, and at() throws past the end.
    ASSERT_EQ(layers.size(), qsizetype(c.layers.size()));
    for (qsizetype i = 0; i < layers.size(); ++i) {
      const PublishedLayer& got = layers.at(i);
      const Expected& want = c.layers.at(size_t(i));
      EXPECT_EQ(got.rid, QString::fromLatin1(want.rid)) << i;
      EXPECT_EQ(got.quality, want.quality) << i;
      EXPECT_EQ(got.size, QSize(want.width, want.height)) << i;
      EXPECT_EQ(got.maxBitrate, want.maxBitrate) << i;
      EXPECT_EQ(got.maxFramerate, want.maxFramerate) << i;
      // The scale is what makes the layer's size from the track's.
      if (!c.capture.isEmpty()) {
        // One pixel of slack covers sizes cut to whole pixels; in the first row 1280 / 4.0 is
        // exactly 320.
        EXPECT_NEAR(c.capture.width() / got.scaleDown, want.width, 1.0) << i;
      }
    }
  }
}
