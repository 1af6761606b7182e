// Screen sharing on an X server of the test's own (Xvfb, 1600 x 1000, no window manager) with two
// RandR monitors and three windows: the sources listed, their thumbnails, their changes as events,
// and "getDisplayMedia" capturing a window and a monitor.
#include <gtest/gtest.h>
#include <sys/uio.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QBuffer>
#include <QImage>

#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/media_capture.h"
#include "support/async.h"
#include "support/xvfb_server.h"

namespace {

// Draws the test's windows and monitors on the X server.
class XDesk {
public:
  // `screen_` points into the connection's own setup data, so it is not freed and is valid only
  // until the disconnect.
  explicit XDesk(const QString& display) {
    c_ = xcb_connect(display.toLatin1().constData(), nullptr);
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  }
  ~XDesk() { xcb_disconnect(c_); }
  XDesk(const XDesk&) = delete;
  XDesk& operator=(const XDesk&) = delete;

  // Passing 0 asks the server to create the atom if it does not exist yet. The reply is allocated
  // by xcb and freed here; without a reply the result is 0, which is no atom.
  xcb_atom_t atom(const char* name) {
    auto* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
  }
  // A window filled with one colour (0xRRGGBB), named, mapped.
  xcb_window_t window(QRect rect, quint32 colour, const QByteArray& name) {
    // The id is chosen on the client's side, so the window can be named and mapped without waiting
    // for the server to answer.
    const xcb_window_t w = xcb_generate_id(c_);
    // The colour becomes the window's background, which the server paints itself whenever the
    // window is shown. The test therefore needs no drawing or expose handling.
    const uint32_t values[] = {colour};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen_->root, int16_t(rect.x()),
                      int16_t(rect.y()), uint16_t(rect.width()), uint16_t(rect.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    rename(w, name);
    xcb_map_window(c_, w);
    sync();
    return w;
  }
  // Replaces the UTF-8 title. The 8 is the width of one element in bits, so the length is counted
  // in bytes.
  void rename(xcb_window_t w, const QByteArray& name) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        uint32_t(name.size()), name.constData());
    sync();
  }
  void destroy(xcb_window_t w) {
    xcb_destroy_window(c_, w);
    sync();
  }
  // A monitor over part of the screen; the primary one takes the server's output.
  void monitor(const char* name, QRect rect, bool primary) {
    // Room for the fixed structure and one 4-byte output id, which must follow it directly in the
    // request.
    QByteArray request(sizeof(xcb_randr_monitor_info_t) + 4, '\0');
    auto* info = reinterpret_cast<xcb_randr_monitor_info_t*>(request.data());
    info->name = atom(name);
    info->primary = primary;
    info->automatic = 0;
    info->x = int16_t(rect.x());
    info->y = int16_t(rect.y());
    info->width = uint16_t(rect.width());
    info->height = uint16_t(rect.height());
    // The physical size is made up at four pixels to the millimetre: 800 pixels become 200 mm.
    info->width_in_millimeters = uint32_t(rect.width() / 4);
    info->height_in_millimeters = uint32_t(rect.height() / 4);
    if (primary) {
      auto* resources = xcb_randr_get_screen_resources_current_reply(
          c_, xcb_randr_get_screen_resources_current(c_, screen_->root), nullptr);
      // A missing reply or a screen without outputs leaves `nOutput` at 0, and the monitor is then
      // set without one.
      if (resources && xcb_randr_get_screen_resources_current_outputs_length(resources) > 0) {
        info->nOutput = 1;
        *reinterpret_cast<xcb_randr_output_t*>(info + 1) =
            xcb_randr_get_screen_resources_current_outputs(resources)[0];
      }
      // The output list lies inside the reply, so the reply is freed only after the id has been
      // copied out.
      free(resources);
    }
    // Sent by hand: libxcb 1.15's xcb_randr_set_monitor breaks the connection when the monitor
    // names an output.
    xcb_randr_set_monitor_request_t header{};
    header.window = screen_->root;
    // xcb uses the two entries before the vector it is given for itself. The request's own parts
    // therefore start at index 2, and `parts + 2` is what is passed.
    iovec parts[4];
    parts[2].iov_base = &header;
    parts[2].iov_len = sizeof header;
    parts[3].iov_base = request.data();
    // The length follows `nOutput`: 24 bytes without an output and 28 with one, so the spare room
    // in the buffer is not sent unless it is used.
    parts[3].iov_len = size_t(xcb_randr_monitor_info_sizeof(info));
    // Two parts, the RandR extension, its request number, and a 1 that marks a request without a
    // reply. xcb fills in the extension's major opcode and the request's length.
    xcb_protocol_request_t protocol{2, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
    xcb_send_request(c_, 0, parts + 2, &protocol);
    sync();
  }
  // Asks for a reply that nobody needs. The server handles one client's requests in order, so once
  // it has come, everything sent earlier has been processed.
  void sync() {
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    if (xcb_connection_has_error(c_))
      qWarning("X connection failed: %d", xcb_connection_has_error(c_));
  }

private:
  xcb_connection_t* c_;
  xcb_screen_t* screen_;
};

class DesktopCapture : public ::testing::Test {
protected:
  // One server, with its windows and monitors, serves the whole suite; a test that changes them
  // has to put them back.
  static void SetUpTestSuite() {
    xvfb_ = new XvfbServer(QStringLiteral("1600x1000x24"));
    ASSERT_TRUE(xvfb_->isRunning());
    // Set before any test's fixture is built, so that the plugin finds this server and not the one
    // of the desktop the tests run on.
    qputenv("DISPLAY", xvfb_->display().toLatin1());
    desk_ = new XDesk(xvfb_->display());
    // The two monitors halve the 1600-pixel screen, and only LEFT is primary.
    desk_->monitor("LEFT", {0, 0, 800, 1000}, true);
    desk_->monitor("RIGHT", {800, 0, 800, 1000}, false);
    // Green spans x from 0 to 1000: it fills LEFT and reaches 200 pixels into RIGHT. Red and blue
    // begin at x = 1100, so no window covers another and each can be captured in one plain colour.
    green_ = desk_->window({0, 0, 1000, 1000}, 0x00c000, "Big green");
    red_ = desk_->window({1100, 100, 300, 200}, 0xe00000, "Red one");
    blue_ = desk_->window({1100, 500, 200, 200}, 0x0000e0, "Blue one");
  }
  static void TearDownTestSuite() {
    // The client's connection is closed before its server is stopped.
    delete desk_;
    delete xvfb_;
    qunsetenv("DISPLAY");
  }
  void SetUp() override {
    // Collects the plugin's events in the order they arrive. They come in while a test waits, so
    // each test waits before it reads `events_`.
    messenger_.listen(HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Event"),
                      [this](const QVariant& e) { events_.append(e.toMap()); });
  }
  HostReply call(const QString& method, const QVariantMap& args = {}) {
    return runTask(
        messenger_.call(HostMessenger::Side::Host, "FlutterWebRTC.Method", method, args));
  }
  // Lists windows and screens and asks for thumbnails within 320 x 180. The pictures themselves
  // are delivered by events, not in the returned list.
  QVariantList sources() {
    const HostReply reply = call("getDesktopSources",
                                 {{"types", QVariantList{"screen", "window"}},
                                  {"thumbnailSize", QVariantMap{{"width", 320}, {"height", 180}}}});
    EXPECT_TRUE(reply.isValue()) << reply.describe().toStdString();
    return reply.value.toMap().value("sources").toList();
  }
  // Gives the first match, or an empty map when no such event has arrived.
  QVariantMap event(const QString& name, const QString& id) const {
    for (const QVariantMap& e : events_)
      if (e.value("event") == name && e.value("id") == id) return e;
    return {};
  }
  // The average colour of the frames a display track delivers, and how many arrived.
  struct Watch : VideoFrameObserver {
    // Runs on the capture's thread while the test reads from its own, hence the mutex. The image
    // is scaled down before the lock is taken, to keep the lock short.
    void onFrame(const RawVideoFrame& frame) override {
      const QImage image = uprightImage(frame).scaled(16, 16);
      QMutexLocker lock(&mutex);
      ++frames;
      size = QSize(frame.width, frame.height);
      // Sums over 16 x 16 = 256 pixels, which is why each is divided by 256 below. The colour is
      // that of the latest frame, not an average over time.
      qint64 r = 0, g = 0, b = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const QRgb p = image.pixel(x, y);
          r += qRed(p);
          g += qGreen(p);
          b += qBlue(p);
        }
      colour = qRgb(int(r / 256), int(g / 256), int(b / 256));
    }
    QMutex mutex;
    int frames = 0;
    QSize size;
    QRgb colour = 0;
  };

  static XvfbServer* xvfb_;
  static XDesk* desk_;
  static xcb_window_t green_;
  static xcb_window_t red_;
  static xcb_window_t blue_;
  // Declared before `plugin_`, which receives it on construction: members are built in this order
  // and destroyed in reverse, so the messenger outlives the plugin.
  HostMessenger messenger_;
  FlutterWebRTCPlugin plugin_{messenger_, MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}}};
  QList<QVariantMap> events_;
};
XvfbServer* DesktopCapture::xvfb_ = nullptr;
XDesk* DesktopCapture::desk_ = nullptr;
xcb_window_t DesktopCapture::green_ = 0;
xcb_window_t DesktopCapture::red_ = 0;
xcb_window_t DesktopCapture::blue_ = 0;

TEST_F(DesktopCapture, WindowsComeBeforeScreensWithWholeThumbnails) {
  const QVariantList list = sources();
  QStringList order;
  for (const QVariant& s : list)
    order.append(s.toMap().value("type").toString() + ":" + s.toMap().value("name").toString());
  // Windows come first although `sources` names "screen" first in its request.
  EXPECT_EQ(order, (QStringList{"window:Big green", "window:Red one", "window:Blue one",
                                "screen:LEFT", "screen:RIGHT"}));
  // A window's id is its X id written as a decimal number.
  EXPECT_EQ(list.value(0).toMap().value("id"), QString::number(green_));
  EXPECT_EQ(list.value(0).toMap().value("thumbnailSize"),
            (QVariantMap{{"width", 0}, {"height", 0}}));
  EXPECT_EQ(list.value(3).toMap().value("id"), "main") << "the primary monitor";
  EXPECT_NE(list.value(4).toMap().value("id"), "main");

  // Every source of a new list is told as added, with its thumbnail.
  ASSERT_TRUE(waitUntil([&] { return events_.size() >= 5; }, 3000));
  struct Case {
    QString id;
    QSize size;
    QRgb colour;
  };
  // The smaller ratio decides. Green, 1000 x 1000, is scaled by 180 / 1000 to 180 x 180; red, 300
  // x 200, by 0.9 to 270 x 180; LEFT, 800 x 1000, by 0.18 to 144 x 180. LEFT looks green because
  // the green window covers it.
  const QList<Case> cases{{QString::number(green_), {180, 180}, qRgb(0, 0xc0, 0)},
                          {QString::number(red_), {270, 180}, qRgb(0xe0, 0, 0)},
                          {"main", {144, 180}, qRgb(0, 0xc0, 0)}};
  for (const Case& c : cases) {
    const QVariantMap added = event("desktopSourceAdded", c.id);
    ASSERT_FALSE(added.isEmpty()) << c.id.toStdString();
    QImage thumbnail;
    ASSERT_TRUE(thumbnail.loadFromData(added.value("thumbnail").toByteArray(), "TIFF"));
    EXPECT_EQ(thumbnail.size(), c.size) << "whole inside 320 x 180, no blank strip";
    // One pixel in the upper half is enough for a plain colour; the mask removes the alpha byte
    // from both sides.
    EXPECT_EQ(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 4) & 0xffffff,
              c.colour & 0xffffff)
        << c.id.toStdString();
  }
  const HostReply thumbnail =
      call("getDesktopSourceThumbnail", {{"sourceId", QString::number(blue_)}});
  QImage blue;
  ASSERT_TRUE(blue.loadFromData(thumbnail.value.toByteArray(), "TIFF"));
  EXPECT_EQ(blue.size(), QSize(180, 180));
  // An unknown id is answered with a value that holds "error", not with an error reply.
  EXPECT_EQ(call("getDesktopSourceThumbnail", {{"sourceId", "nope"}}).value,
            QVariant(QVariantMap{{"error", "No source found"}}));
}

TEST_F(DesktopCapture, AfterAnUpdateRetitledAndClosedWindowsAreTold) {
  sources();
  // Listed once before the window exists and once after, so that the plugin knows it and can
  // report its removal. It lies in RIGHT and touches no other window.
  const xcb_window_t extra = desk_->window({1450, 800, 100, 100}, 0xffff00, "Yellow");
  sources();
  // Lets the events of the two listings arrive, so that clearing the list leaves only what the
  // update causes.
  waitUntil([] { return false; }, 100);
  events_.clear();
  desk_->rename(red_, "Red renamed");
  desk_->destroy(extra);
  ASSERT_EQ(call("updateDesktopSources", {{"types", QVariantList{"window", "screen"}}}).value,
            QVariant(QVariantMap{{"result", true}}));
  ASSERT_TRUE(waitUntil([&] { return events_.size() >= 2; }, 3000));
  // Two events are the least expected. The further pause lets surplus ones arrive, so the exact
  // comparison below can catch them.
  waitUntil([] { return false; }, 100);
  // The monitor the closed window was on shows something else now.
  QList<QVariantMap> told;
  // Thumbnail changes are kept apart, so the comparison of the other events does not depend on
  // where they fall among them.
  QStringList newPictures;
  for (const QVariantMap& e : std::as_const(events_)) {
    if (e.value("event") == QLatin1String("desktopSourceThumbnailChanged"))
      newPictures.append(e.value("id").toString());
    else
      told.append(e);
  }
  EXPECT_EQ(told,
            (QList<QVariantMap>{{{"event", "desktopSourceRemoved"}, {"id", QString::number(extra)}},
                                {{"event", "desktopSourceNameChanged"},
                                 {"id", QString::number(red_)},
                                 {"name", "Red renamed"}}}));
  // Index 4 again, after three windows and LEFT, because the extra window is gone.
  const QVariantMap right = sources().value(4).toMap();
  EXPECT_EQ(right.value("name"), "RIGHT");
  // Renaming red altered no picture, and the closed window was visible on RIGHT only, so that is
  // the one new thumbnail.
  EXPECT_EQ(newPictures, QStringList{right.value("id").toString()});
  // The windows are shared by the suite, and other tests look for this title.
  desk_->rename(red_, "Red one");
}

TEST_F(DesktopCapture, AWindowAndAMonitorAreCapturedInTheirColours) {
  sources();
  struct Case {
    QString id;
    QSize bound;  // the "width" and "height" the call asks for (none when empty)
    QSize size;
    QRgb colour;
    const char* label;    // the track's: the source's name, for the call page to show
    const char* surface;  // what the track's settings say it shows
  };
  // For LEFT inside 400 x 400 the ratios are 0.5 and 0.4; the smaller gives 320 x 400. Red is
  // already smaller than 1920 x 1080 and stays 300 x 200.
  const QList<Case> cases{
      {QString::number(red_), {}, {300, 200}, qRgb(0xe0, 0, 0), "Red one", "window"},
      {"main", {}, {800, 1000}, qRgb(0, 0xc0, 0), "LEFT", "monitor"},
      // Larger than asked: scaled down into it, the aspect kept; smaller: never enlarged.
      {"main", {400, 400}, {320, 400}, qRgb(0, 0xc0, 0), "LEFT", "monitor"},
      {QString::number(red_), {1920, 1080}, {300, 200}, qRgb(0xe0, 0, 0), "Red one", "window"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.id.toStdString() << " inside " << c.bound.width() << "x" << c.bound.height());
    QVariantMap video{{"deviceId", QVariantMap{{"exact", c.id}}},
                      {"mandatory", QVariantMap{{"frameRate", 15}}}};
    // A default `QSize` counts as empty, so the first two cases send no width or height at all.
    if (!c.bound.isEmpty()) {
      video.insert("width", c.bound.width());
      video.insert("height", c.bound.height());
    }
    const HostReply reply =
        call("getDisplayMedia", {{"constraints", QVariantMap{{"video", video}}}});
    ASSERT_TRUE(reply.isValue());
    const QVariantMap stream = reply.value.toMap();
    ASSERT_FALSE(stream.contains("error")) << stream.value("error").toString().toStdString();
    EXPECT_EQ(stream.value("audioTracks").toList().size(), 0);
    const QVariantMap trackMap = stream.value("videoTracks").toList().value(0).toMap();
    const QString trackId = trackMap.value("id").toString();
    // Fetched from the plugin by id, because the reply only describes the track and the frames
    // have to be watched on the object itself.
    LocalMediaTrack* track = plugin_.localTrack(trackId);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->settings().value("frameRate"), 15);
    EXPECT_EQ(trackMap.value("label"), c.label);
    const QVariantMap settings = trackMap.value("settings").toMap();
    EXPECT_EQ(settings.value("displaySurface"), c.surface);
    EXPECT_EQ(settings.value("width"), c.size.width()) << "the room announces the shared size";
    EXPECT_EQ(settings.value("height"), c.size.height());
    auto watch = std::make_shared<Watch>();
    track->videoFrames()->addObserver(watch);
    ASSERT_TRUE(waitUntil(
        [&] {
          QMutexLocker lock(&watch->mutex);
          // Ten frames show a running capture rather than a single picture; at 15 a second they
          // take about 0.7 s of the 10 s allowed.
          return watch->frames >= 10;
        },
        10000))
        << c.id.toStdString();
    // Detached before the results are read, and before the track is disposed of below.
    track->videoFrames()->removeObserver(watch);
    {
      // Released before the track goes: its capture's thread takes this lock inside a frame.
      QMutexLocker lock(&watch->mutex);
      EXPECT_EQ(watch->size, c.size);
      // The pointer may cover a few pixels.
      EXPECT_NEAR(qRed(watch->colour), qRed(c.colour), 24) << c.id.toStdString();
      EXPECT_NEAR(qGreen(watch->colour), qGreen(c.colour), 24) << c.id.toStdString();
      EXPECT_NEAR(qBlue(watch->colour), qBlue(c.colour), 24) << c.id.toStdString();
    }
    // One capture at a time, as a call shares one screen: four ximagesrc elements opening their
    // displays side by side once hung in Xlib on a loaded machine.
    ASSERT_TRUE(call("trackDispose", {{"trackId", trackId}}).isValue());
  }
}

TEST(DisplayCaptureSize, ALargerSourceFitsInsideTheBoundWithItsAspectAndASmallerOneStays) {
  struct Case {
    QSize source;
    QSize bound;
    QSize sent;
  };
  // The scale is the smaller of the two ratios and at most 1. For 2560 x 1600 they are 0.75 and
  // 0.675, giving 1728 x 1080. For 2160 x 3840 the height decides with 0.28125, and the width of
  // 607.5 comes out as 608. A bound of 0 leaves that side free, so 1920 x 0 halves 3840 x 2160.
  const Case cases[] = {
      {{3840, 2160}, {1920, 1080}, {1920, 1080}},
      {{2560, 1600}, {1920, 1080}, {1728, 1080}},  // taller than the bound's aspect
      {{5120, 1440}, {1920, 1080}, {1920, 540}},   // wider
      {{2160, 3840}, {1920, 1080}, {608, 1080}},   // a screen turned upright
      {{1920, 1080}, {1920, 1080}, {1920, 1080}},
      {{1280, 720}, {1920, 1080}, {1280, 720}},  // never enlarged
      {{3000, 200}, {1920, 1080}, {1920, 128}},
      {{3840, 2160}, {0, 0}, {3840, 2160}},     // no bound asked for
      {{3840, 2160}, {1920, 0}, {1920, 1080}},  // one side bound
      {{0, 0}, {1920, 1080}, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(displayCaptureSize(c.source, c.bound), c.sent)
        << c.source.width() << "x" << c.source.height() << " inside " << c.bound.width() << "x"
        << c.bound.height();
}

TEST_F(DesktopCapture, TypeErrorsAndSourcesNotFound) {
  struct Case {
    QVariantMap args;
    QString message;
  };
  // No list, a list with one unknown type beside a valid one, and an empty list each have their
  // own message. One bad entry refuses the whole call.
  const QList<Case> errors{{{}, "types is required"},
                           {{{"types", QVariantList{"screen", "tab"}}}, "Invalid type"},
                           {{{"types", QVariantList{}}}, "At least one type is required"}};
  // Both methods are held to the same checks and the same texts.
  for (const Case& c : errors)
    for (const char* method : {"getDesktopSources", "updateDesktopSources"}) {
      const HostReply reply = call(method, c.args);
      EXPECT_EQ(reply.error.code, "ERROR") << method;
      EXPECT_EQ(reply.error.message, c.message) << method;
    }
  sources();
  // Without video, with video switched off or with a `deviceId` that names nothing, the id is
  // reported as "(null)"; an id that was given but not found is quoted. These failures arrive as a
  // value with "error", unlike the type errors above.
  const QList<std::pair<QVariantMap, QString>> missing{
      {{}, "No source found for id: (null)"},
      {{{"video", false}}, "No source found for id: (null)"},
      {{{"video", QVariantMap{{"deviceId", QVariantMap{}}}}}, "No source found for id: (null)"},
      {{{"video", QVariantMap{{"deviceId", QVariantMap{{"exact", "4242"}}}}}},
       "No source found for id: 4242"}};
  for (const auto& [constraints, message] : missing)
    EXPECT_EQ(call("getDisplayMedia", {{"constraints", constraints}}).value,
              QVariant(QVariantMap{{"error", message}}));
  EXPECT_EQ(call("requestCapturePermission").value, true);
}

}  // namespace
