// Screen sharing through the desktop portal (Wayland), against a stand-in portal on a private
// bus with a PipeWire daemon of its own: the program's portal client asks for what the portal
// offers, reads the painted node through `pipewiresrc`, and hears the portal end the session.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QColor>
#include <optional>

#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/portal_screencast.h"
#include "support/async.h"
#include "support/fake_screencast_portal.h"

namespace {

const QColor kPainted(0x33, 0x66, 0xcc);
const QSize kSize(320, 240);

// Runs the client's four steps; its answer ("" once the stream is ready).
QString startCast(PortalScreenCast& cast) {
  std::optional<QString> answer;
  cast.start([&](const QString& error) { answer = error; });
  if (!waitUntil([&] { return answer.has_value(); }, 15000)) return QStringLiteral("no answer");
  return *answer;
}

struct Frame {
  QSize size;
  QColor centre;
};

// The first frame `source` (a GStreamer source description) delivers, or why there is none.
std::optional<Frame> firstFrame(const QString& source, QString& why) {
  ensureGstreamer();
  const QByteArray description =
      source.toUtf8() +
      " ! videoconvert ! video/x-raw,format=RGBx ! appsink name=out sync=false max-buffers=1";
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.constData(), &error);
  if (error) {
    why = QString::fromUtf8(error->message);
    g_error_free(error);
    if (pipeline) gst_object_unref(pipeline);
    return std::nullopt;
  }
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  std::optional<Frame> frame;
  if (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 15 * GST_SECOND)) {
    const GstStructure* caps = gst_caps_get_structure(gst_sample_get_caps(sample), 0);
    int width = 0;
    int height = 0;
    gst_structure_get_int(caps, "width", &width);
    gst_structure_get_int(caps, "height", &height);
    GstMapInfo map;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (width > 0 && height > 0 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      const gsize stride = map.size / gsize(height);
      const guint8* pixel = map.data + gsize(height / 2) * stride + gsize(width / 2) * 4;
      frame = Frame{QSize(width, height), QColor(pixel[0], pixel[1], pixel[2])};
      gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
  } else {
    why = QStringLiteral("no frame came");
  }
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(sink);
  gst_object_unref(pipeline);
  return frame;
}

}  // namespace

TEST(PortalScreenCastTest, SharesThePortalsStreamUntilThePortalClosesTheSession) {
  FakeScreenCastPortal portal(kPainted, kSize);
  QString why;
  ASSERT_TRUE(portal.start(&why)) << why.toStdString();
  PortalScreenCast cast(portal.client());
  bool closed = false;
  QObject::connect(&cast, &PortalScreenCast::closed, [&] { closed = true; });

  ASSERT_EQ(startCast(cast), QString());
  // Monitors only, one of them, the pointer drawn in: what the portal offers and a share shows.
  ASSERT_EQ(portal.selections().size(), 1);
  const FakeScreenCastPortal::Selection asked = portal.selections().first();
  EXPECT_EQ(asked.types, 1u);
  EXPECT_FALSE(asked.multiple);
  EXPECT_TRUE(asked.cursorModeGiven);
  EXPECT_EQ(asked.cursorMode, 2u);
  EXPECT_EQ(cast.stream().node, portal.node());
  EXPECT_EQ(cast.stream().size, kSize);
  EXPECT_FALSE(cast.stream().window);
  EXPECT_GE(cast.pipeWireFd(), 0);

  const std::optional<Frame> frame = firstFrame(cast.sourceElement(), why);
  ASSERT_TRUE(frame) << why.toStdString();
  EXPECT_EQ(frame->size, kSize);
  EXPECT_EQ(frame->centre, kPainted) << frame->centre.name().toStdString();

  ASSERT_EQ(portal.openSessions().size(), 1);
  EXPECT_FALSE(closed);
  portal.closeSession(portal.openSessions().first());
  EXPECT_TRUE(waitUntil([&] { return closed; }));
  EXPECT_TRUE(portal.refusals().isEmpty()) << portal.refusals().join(u'\n').toStdString();
}

// What the client asks follows what the portal offers; a chooser the member closes fails the
// start with the portal's answer, and the client closes the session it leaves behind.
TEST(PortalScreenCastTest, AsksForWhatThePortalOffersAndClosesTheSessionItLeaves) {
  struct Case {
    uint sourceTypes;
    uint cursorModes;
    QString answer;
    std::optional<FakeScreenCastPortal::Selection> asked;
  };
  const QString refused = QStringLiteral("Permission denied");
  const Case cases[] = {
      {1, 1, refused, FakeScreenCastPortal::Selection{1, false, false, 0}},
      {1 | 2, 1 | 2 | 4, refused, FakeScreenCastPortal::Selection{1 | 2, false, true, 2}},
      {2 | 4, 4, refused, FakeScreenCastPortal::Selection{2, false, false, 0}},
      {4, 2, QStringLiteral("the portal offers no screens or windows"), std::nullopt},
  };
  FakeScreenCastPortal portal(kPainted, kSize);
  QString why;
  ASSERT_TRUE(portal.start(&why)) << why.toStdString();
  portal.refuseStart = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "types " << c.sourceTypes << ", cursors " << c.cursorModes);
    portal.availableSourceTypes = c.sourceTypes;
    portal.availableCursorModes = c.cursorModes;
    const qsizetype before = portal.selections().size();
    {
      PortalScreenCast cast(portal.client());
      EXPECT_EQ(startCast(cast), c.answer);
      ASSERT_EQ(portal.selections().size(), before + (c.asked ? 1 : 0));
      if (c.asked) {
        const FakeScreenCastPortal::Selection asked = portal.selections().last();
        EXPECT_EQ(asked.types, c.asked->types);
        EXPECT_EQ(asked.multiple, c.asked->multiple);
        EXPECT_EQ(asked.cursorModeGiven, c.asked->cursorModeGiven);
        EXPECT_EQ(asked.cursorMode, c.asked->cursorMode);
      }
    }
    EXPECT_TRUE(waitUntil([&] { return portal.openSessions().isEmpty(); }));
  }
  EXPECT_TRUE(portal.refusals().isEmpty()) << portal.refusals().join(u'\n').toStdString();
}
