/*
 * Checks the incoming-call and office-knock popups in three stages: reading their "show"
 * arguments, the floating window, and the desktop notification used instead of a window. The later
 * stages go through one HostMessenger: a "show" or "hide" is sent to the host side, and the
 * member's choice comes back as an "action" call that the fixture's handlers append to actions_.
 * Alerts puts both popups in window presentation; NotificationFallback runs that set-up first,
 * then switches them to notifications on a private bus with a stub server. Much of this happens
 * through the event loop, so the tests wait for a condition before they read the records.
 */
#include "common/host/host_channel.h"
#include "desktop/desktop_notifications.h"
#include "host_qml.h"
#include "incoming_call_alert.h"
#include "office_knock_alert.h"
#include "support/stub_notification_server.h"
#include "ui_kit/util/ringtone.h"
#include "ui_kit/util/sound_player.h"

#include <gtest/gtest.h>
#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMediaDevices>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

#include "support/async.h"
#include "support/photo_server.h"
#include "support/png_picture.h"
#include "support/stub_http_server.h"

namespace {

using Side = HostMessenger::Side;

// ---- reading the "show" arguments ----

TEST(PopupValues, ColourIsOpaqueArgbAndDefaultsToGrey) {
  // One input as it may arrive over the channel, and the colour that must come out of it.
  struct Case {
    QVariant value;
    QColor colour;
  };
  // Numbers are read as ARGB with the alpha byte ignored: 0xFF336699 gives red 0x33, green 0x66,
  // blue 0x99. As an int, 0x80102030 is -2146426832, yet its low 24 bits are still 10 20 30. A
  // double holds any 32-bit value exactly, so it passes too. A text, even one that looks like a
  // colour, an absent value and a list all give the grey 142, 142, 147.
  const Case cases[] = {
      {qint64(0xFF336699), QColor(0x33, 0x66, 0x99)},
      {qint64(0x00336699), QColor(0x33, 0x66, 0x99)},  // alpha 0 still opaque
      {int(0x80102030), QColor(0x10, 0x20, 0x30)},     // a negative 32-bit int is the same bits
      {double(0xFFAABBCC), QColor(0xAA, 0xBB, 0xCC)},
      {"#ff0000", QColor(142, 142, 147)},
      {QVariant(), QColor(142, 142, 147)},
      {QVariantList{1}, QColor(142, 142, 147)},
  };
  for (const Case& c : cases) {
    const QColor colour = popupColor(c.value);
    EXPECT_EQ(colour.name(), c.colour.name()) << c.value.toString().toStdString();
    // name() leaves the alpha out of its "#rrggbb" text, so the opacity needs a check of its own.
    EXPECT_EQ(colour.alpha(), 255);
  }
}

TEST(PopupValues, OnlyHttpsPhotoAddressesAreLoaded) {
  struct Case {
    QVariant value;
    bool loads;
  };
  const Case cases[] = {
      {"https://cdn.example.org/a.png", true},
      {"HTTPS://cdn.example.org/a.png", true},
      {"http://cdn.example.org/a.png", false},
      {"file:///etc/passwd", false},
      {"qrc:/TarvoHost/res/tarvo.svg", false},
      {"javascript:alert(1)", false},
      {"data:image/png;base64,AAAA", false},
      {"https:///no-host", false},
      {"https://exa mple.org/x", false},
      {"", false},
      {"   ", false},
      {42, false},
      {QVariant(), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(popupPhotoUrl(c.value).has_value(), c.loads) << c.value.toString().toStdString();
}

TEST(PopupValues, IncomingCallDefaultsAndWrongTypes) {
  // The id is the one required argument, and it must be a text: the number 12 is not converted,
  // and no popup results.
  EXPECT_FALSE(IncomingCallPopup::fromArguments({}));
  EXPECT_FALSE(IncomingCallPopup::fromArguments({{"callId", 12}}));
  // With the id alone every other field has a default: empty texts, the grey avatar, no photo and
  // the English button labels.
  const auto bare = IncomingCallPopup::fromArguments({{"callId", "c1"}});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->title, "");
  EXPECT_EQ(bare->subtitle, "");
  EXPECT_EQ(bare->initials, "");
  EXPECT_EQ(bare->color, QColor(142, 142, 147));
  EXPECT_FALSE(bare->photoUrl);
  EXPECT_EQ(bare->acceptVideo, "Accept with video");
  EXPECT_EQ(bare->acceptAudio, "Accept with audio");
  EXPECT_EQ(bare->decline, "Decline call");
  EXPECT_EQ(bare->close, "Close");
  // A value of the wrong type counts as missing and does not spoil the rest: the title 5 becomes
  // empty, the list given for "decline" falls back to the default label, and the http photo is
  // dropped, while "Video" is kept.
  const auto typed = IncomingCallPopup::fromArguments({{"callId", "c2"},
                                                       {"title", 5},
                                                       {"acceptVideo", "Video"},
                                                       {"decline", QVariantList{}},
                                                       {"photoUrl", "http://x.org/p"}});
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->title, "");
  EXPECT_EQ(typed->acceptVideo, "Video");
  EXPECT_EQ(typed->decline, "Decline call");
  EXPECT_FALSE(typed->photoUrl);
}

TEST(PopupValues, OfficeKnockDefaults) {
  // A knock is identified by "knockId"; a "callId" does not stand in for it.
  EXPECT_FALSE(OfficeKnockPopup::fromArguments({{"callId", "k"}}));
  const auto bare = OfficeKnockPopup::fromArguments({{"knockId", "k1"}});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->name, "");
  EXPECT_EQ(bare->text, "");
  EXPECT_EQ(bare->notNow, "Not now");
  EXPECT_EQ(bare->letIn, "Let in");
  EXPECT_EQ(bare->color, QColor(142, 142, 147));
}

TEST(PopupValues, TheHandStrikesTwiceThenRests) {
  struct Case {
    double t;
    double k;
  };
  // One cycle lasts 1.4 s: two strikes of 0.35 s that peak at 0.175 and 0.525, then rest from 0.7
  // on. The last two cases check the repeat: 1.575 is 1.4 + 0.175, and 14.175 is ten cycles +
  // 0.175, so both fall on the first peak.
  const Case cases[] = {{0.0, 0.0}, {0.175, 1.0}, {0.35, 0.0},  {0.525, 1.0}, {0.7, 0.0},
                        {1.0, 0.0}, {1.39, 0.0},  {1.575, 1.0}, {14.175, 1.0}};
  // Compared with a tolerance, since reducing a time such as 14.175 to its place in the cycle
  // leaves a rounding error.
  for (const Case& c : cases) EXPECT_NEAR(knockStrength(c.t), c.k, 1e-9) << c.t;
}

TEST(PopupValues, PlacedSixteenPixelsFromTheTopRightOfTheFreeArea) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  // QRect::right() is left + width - 1, hence the + 1. For a free area 1920 wide starting at 0, 0,
  // a popup 300 wide goes to x = 1920 - 300 - 16 = 1604 and y = 16.
  EXPECT_EQ(popupPosition(screen, {300, 200}),
            QPoint(area.right() + 1 - 300 - 16, area.top() + 16));
  // Without a screen the position falls back to the origin.
  EXPECT_EQ(popupPosition(nullptr, {300, 200}), QPoint(0, 0));
}

// ---- the alerts on their channels ----

class Alerts : public ::testing::Test {
protected:
  // Registers the QML and both channels first, then fixes the presentation and installs the
  // library side's handlers, so that a test can send "show" at once.
  void SetUp() override {
    // The views come from the compiled-in resources. Checking for one here makes a missing
    // resource fail with a clear cause, not later as a null panel.
    ASSERT_TRUE(QFile::exists(":/TarvoHost/qml/IncomingCallView.qml"));
    registerHostQml(engine_);
    call_.registerChannel(messenger_, &engine_);
    knock_.registerChannel(messenger_, &engine_);
    // The window tests read panel(), so the presentation is set and not left to the platform the
    // tests run on.
    call_.setPresentation(FloatingAlert::Presentation::Window);
    knock_.setPresentation(FloatingAlert::Presentation::Window);
    // Both alerts raise the same counter, so a test that uses both must count their activations
    // together.
    call_.setActivateApplication([this] { ++activations_; });
    knock_.setActivateApplication([this] { ++activations_; });
    // Plays the library's part on both channels: each incoming call is recorded as "channel
    // method" with its argument map, then answered with success.
    for (const char* channel : {"tarvo/incoming_call", "tarvo/office_knock"}) {
      messenger_.setHandler(
          Side::Library, channel,
          [this, channel](const QString& method, const QVariant& args, auto reply) {
            actions_.append({QString(channel) + " " + method, args.toMap()});
            reply(HostReply::success());
          });
    }
  }
  // Side names the receiver: this sends to the host's handlers, where the alerts are registered,
  // and runs the call until its reply is there.
  HostReply call(const QString& channel, const QString& method, const QVariant& args) {
    return runTask(messenger_.call(Side::Host, channel, method, args));
  }
  // Looks a child up by its objectName, at any depth. QObject is enough for reading properties;
  // tests that need geometry or visibility ask for QQuickItem. A null window gives null.
  template <typename T = QObject>
  T* find(QQuickWindow* window, const char* name) {
    return window ? window->findChild<T*>(name) : nullptr;
  }
  // Clicks the middle of the named item. The ASSERT leaves only this helper, not the test that
  // called it, so callers notice a missed click when the expected action does not arrive.
  void clickItem(QQuickWindow* window, const char* name) {
    auto* item = find<QQuickItem>(window, name);
    ASSERT_NE(item, nullptr) << name;
    // The item's centre is in its own coordinates, while mouseClick wants a point relative to the
    // window, so it is mapped to the scene first.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
  }
  // Saves a picture of the window for a person to look at, only when TARVO_SNAPSHOT_DIR is set; no
  // test compares it.
  void snapshot(QQuickWindow* window, const QString& name) {
    const QString dir = qEnvironmentVariable("TARVO_SNAPSHOT_DIR");
    if (dir.isEmpty() || !window) return;
    QDir().mkpath(dir);
    window->grabWindow().save(QDir(dir).filePath(name + ".png"));
  }

  LogCapture log_;
  // Members are destroyed in reverse order, so the engine and the messenger, which the alerts were
  // registered with, outlive both alerts. Keep them declared above call_ and knock_.
  QQmlEngine engine_;
  HostMessenger messenger_;
  IncomingCallAlert call_;
  OfficeKnockAlert knock_;
  int activations_ = 0;
  QList<std::pair<QString, QVariantMap>> actions_;
};

TEST_F(Alerts, ShowPutsTheCallPopupAtTheTopRightWithItsTextsAndRings) {
  const QVariantMap show{
      {"callId", "c1"},         {"title", "Weekly sync"},      {"subtitle", "Ana Pop is calling"},
      {"initials", "AP"},       {"color", qint64(0xFF2E7D32)}, {"acceptVideo", "Video"},
      {"acceptAudio", "Audio"}, {"decline", "Decline"},        {"close", "Close"}};
  auto reply = call("tarvo/incoming_call", "show", show);
  // "show" succeeds with an absent value; the member's choice comes later as a separate "action"
  // call.
  EXPECT_TRUE(reply.isValue());
  EXPECT_FALSE(reply.value.isValid());
  ASSERT_TRUE(call_.isShowing());
  EXPECT_EQ(call_.currentId(), "c1");
  QQuickWindow* panel = call_.panel();
  // A null panel most likely means the QML did not load, so the captured log is printed with the
  // failure.
  ASSERT_NE(panel, nullptr) << log_.text().toStdString();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->flags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(panel->flags() & Qt::WindowStaysOnTopHint);
  // The popup stays on top but must not take the keyboard focus from what the member is typing in.
  EXPECT_TRUE(panel->flags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_EQ(panel->width(), 300);
  // Worked out from the panel's own size, so the check holds whatever height the texts give it.
  EXPECT_EQ(panel->position(), popupPosition(QGuiApplication::primaryScreen(), panel->size()));
  EXPECT_EQ(find(panel, "incomingCallTitle")->property("text").toString(), "Weekly sync");
  EXPECT_EQ(find(panel, "incomingCallSubtitle")->property("text").toString(), "Ana Pop is calling");
  EXPECT_EQ(find(panel, "acceptVideoButtonLabel")->property("text").toString(), "Video");
  EXPECT_EQ(find(panel, "declineButtonLabel")->property("text").toString(), "Decline");
  EXPECT_EQ(find(panel, "avatarInitials")->property("text").toString(), "AP");
  ASSERT_NE(call_.ringtone(), nullptr);
  EXPECT_TRUE(call_.ringtone()->isRinging());
  if (SoundPlayer* player = call_.ringtone()->player()) {  // only where there is an audio output
    EXPECT_TRUE(player->looping());
    EXPECT_EQ(player->source(), Ringtone::source());
    EXPECT_EQ(player->state(), SoundPlayer::State::playing);
  } else {
    EXPECT_TRUE(QMediaDevices::defaultAudioOutput().isNull());
  }
  QTest::qWait(50);
  snapshot(panel, "incoming_call_popup");
}

TEST_F(Alerts, ASecondShowReplacesTheFirstWithoutAnAction) {
  call("tarvo/incoming_call", "show", QVariantMap{{"callId", "c1"}});
  // A QPointer turns null if the window is deleted, so the check below can accept either outcome,
  // a deleted window or a hidden one, without touching freed memory.
  QPointer<QQuickWindow> first = call_.panel();
  call("tarvo/incoming_call", "show", QVariantMap{{"callId", "c2"}});
  EXPECT_EQ(call_.currentId(), "c2");
  EXPECT_NE(call_.panel(), first.data());
  EXPECT_TRUE(!first || !first->isVisible());
  EXPECT_TRUE(call_.ringtone()->isRinging());
  // Gives a queued action the chance to arrive, so that the empty list below means none was sent.
  QCoreApplication::processEvents();
  EXPECT_TRUE(actions_.isEmpty());
  // "hide" for the replaced call, or for no call, leaves the popup alone; its own closes it.
  for (const QVariant& args :
       {QVariant(QVariantMap{{"callId", "c1"}}), QVariant(QVariantMap{}), QVariant("c2")}) {
    EXPECT_TRUE(call("tarvo/incoming_call", "hide", args).isValue());
    EXPECT_EQ(call_.currentId(), "c2");
  }
  EXPECT_TRUE(call("tarvo/incoming_call", "hide", QVariantMap{{"callId", "c2"}}).isValue());
  EXPECT_FALSE(call_.isShowing());
  EXPECT_EQ(call_.panel(), nullptr);
  EXPECT_FALSE(call_.ringtone()->isRinging());
  EXPECT_TRUE(call("tarvo/incoming_call", "hide", QVariantMap{{"callId", "c2"}}).isValue())
      << "nothing up";
}

TEST_F(Alerts, BadArgumentsShowNothingAndOtherMethodsAreNotImplemented) {
  // Five shapes that carry no usable id: absent, a text, a list, a map whose id is a number, and a
  // map without one. Each still gets a success reply; the popup just does not appear.
  const QVariant bad[] = {QVariant(), QVariant("c1"), QVariant(QVariantList{"c1"}),
                          QVariant(QVariantMap{{"callId", 7}}),
                          QVariant(QVariantMap{{"title", "no id"}})};
  for (const QVariant& args : bad) {
    auto reply = call("tarvo/incoming_call", "show", args);
    EXPECT_TRUE(reply.isValue());
    EXPECT_FALSE(call_.isShowing()) << args.toString().toStdString();
    auto knockReply = call("tarvo/office_knock", "show", args);
    EXPECT_TRUE(knockReply.isValue());
    EXPECT_FALSE(knock_.isShowing());
  }
  EXPECT_EQ(call("tarvo/incoming_call", "open", QVariantMap{{"callId", "c1"}}).kind,
            HostReply::Kind::NotImplemented);
  // "action" travels only from the alert to the library, so the host side does not know it as a
  // method.
  EXPECT_EQ(call("tarvo/office_knock", "action", QVariantMap{}).kind,
            HostReply::Kind::NotImplemented);
}

TEST_F(Alerts, ButtonsCloseThePopupThenReportTheAction) {
  struct Case {
    const char* button;
    const char* action;
    int activations;
  };
  // The two accept buttons bring the program to the front, the other two leave it where it is. The
  // close button reports "dismiss", not "decline", so the library can tell closing the popup from
  // refusing the call.
  const Case cases[] = {{"acceptVideoButton", "acceptVideo", 1},
                        {"acceptAudioButton", "acceptAudio", 1},
                        {"declineButton", "decline", 0},
                        {"closeButton", "dismiss", 0}};
  for (const Case& c : cases) {
    // Cleared on each pass, so the size checked in the loop, and once more after it, counts one
    // button's action only.
    actions_.clear();
    activations_ = 0;
    call("tarvo/incoming_call", "show", QVariantMap{{"callId", "call-1"}, {"title", "T"}});
    QQuickWindow* panel = call_.panel();
    ASSERT_NE(panel, nullptr);
    // A click sent before the window is exposed may not reach the button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    clickItem(panel, c.button);
    ASSERT_TRUE(waitUntil([&] { return actions_.size() == 1; })) << c.button;
    EXPECT_EQ(actions_[0].first, "tarvo/incoming_call action");
    EXPECT_EQ(actions_[0].second, (QVariantMap{{"callId", "call-1"}, {"action", c.action}}));
    EXPECT_FALSE(call_.isShowing());
    EXPECT_FALSE(call_.ringtone()->isRinging());
    EXPECT_EQ(activations_, c.activations) << c.button;
  }
  // A button of a popup that is no longer up does nothing.
  call_.onAction("decline", "call-1");
  // Lets a late report arrive, so that it would show up as a second entry next to the last
  // button's.
  QCoreApplication::processEvents();
  EXPECT_EQ(actions_.size(), 1);
}

TEST_F(Alerts, LongTitleIsElidedAndLongLabelsMakeThePopupTaller) {
  call("tarvo/incoming_call", "show", QVariantMap{{"callId", "c"}, {"title", "T"}});
  // The height with short texts is the baseline. It is read now because the next "show" replaces
  // the panel.
  const int shortHeight = call_.panel()->height();
  call("tarvo/incoming_call", "show",
       QVariantMap{
           {"callId", "c"},
           {"title",
            QString(
                "A very long meeting title that does not fit on one line at all, not even close")},
           {"acceptVideo", QString("Accept this call with the camera switched on")}});
  QQuickWindow* panel = call_.panel();
  auto* title = find<QQuickItem>(panel, "incomingCallTitle");
  ASSERT_NE(title, nullptr);
  // The title is cut to one line, so the extra height checked below comes from the long button
  // label; the width stays at 300.
  EXPECT_TRUE(title->property("truncated").toBool());
  EXPECT_EQ(title->property("lineCount").toInt(), 1);
  EXPECT_GT(panel->height(), shortHeight);
  EXPECT_EQ(panel->width(), 300);
  QTest::qWait(50);
  snapshot(panel, "incoming_call_popup_long");
}

// The popup's photo is the kit's round photo, fed only https addresses: anything else, or a photo
// that cannot be had, leaves the initials; one that comes covers them, cut to the circle.
TEST_F(Alerts, ANonHttpsOrMissingPhotoLeavesTheInitials) {
  PhotoServer photos;
  StubHttpServer plain;
  // This server has a good picture to give, so a missing photo can only be due to the http address
  // being refused.
  plain.on("GET", "/p.png", StubResponse::bytes(solidPng({48, 48}, Qt::red), "image/png"));
  call("tarvo/incoming_call", "show",
       QVariantMap{
           {"callId", "c"}, {"initials", "JD"}, {"photoUrl", plain.url("/p.png").toString()}});
  auto* photo = find<QQuickItem>(call_.panel(), "avatarPhoto");
  ASSERT_NE(photo, nullptr);
  EXPECT_TRUE(photo->property("address").toString().isEmpty());
  EXPECT_FALSE(photo->property("ready").toBool());
  EXPECT_EQ(plain.requestCount(), 0) << "an http address is never fetched";

  // Now the address is accepted but the picture is not there: loading is tried, ends in "failed",
  // and the initials must stay.
  call("tarvo/incoming_call", "show",
       QVariantMap{{"callId", "c"}, {"initials", "JD"}, {"photoUrl", photos.url("/gone.png")}});
  // Looked up again, since the second "show" built a new panel and the old item went with the old
  // one.
  photo = find<QQuickItem>(call_.panel(), "avatarPhoto");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->property("address").toString(), photos.url("/gone.png"));
  EXPECT_TRUE(waitUntil([&] { return photo->property("failed").toBool(); }, 10000));
  EXPECT_FALSE(photo->property("ready").toBool());
  auto* initials = find<QQuickItem>(call_.panel(), "avatarInitials");
  ASSERT_NE(initials, nullptr);
  EXPECT_EQ(initials->property("text").toString(), "JD");
  EXPECT_TRUE(initials->isVisible());
}

TEST_F(Alerts, AnHttpsPhotoCoversTheInitialsCutToACircle) {
  PhotoServer photos;
  call("tarvo/incoming_call", "show",
       QVariantMap{{"callId", "c"}, {"initials", "JD"}, {"photoUrl", photos.url("/photo.png")}});
  QQuickWindow* panel = call_.panel();
  auto* photo = find<QQuickItem>(panel, "avatarPhoto");
  ASSERT_NE(photo, nullptr);
  // The photo is loaded in the background; visibility and pixels mean something only once it is
  // ready.
  ASSERT_TRUE(waitUntil([&] { return photo->property("ready").toBool(); }, 10000));
  EXPECT_TRUE(photo->isVisible());
  EXPECT_FALSE(find<QQuickItem>(panel, "avatarInitials")->isVisible());
  // Red in the middle of the avatar, and at its corner the popup's own background, not the photo.
  const QImage shot = panel->grabWindow();
  const QPointF middle = photo->mapToScene({photo->width() / 2, photo->height() / 2});
  // The point 1, 1 lies inside the photo's square but outside the circle drawn in it: in a 48
  // pixel square it is about 32.5 from the centre, with a radius of 24.
  const QPointF corner = photo->mapToScene({1, 1});
  // The grabbed picture is in device pixels and the mapped points are not: at a ratio of 2, the
  // point 30, 40 is the pixel 60, 80.
  const qreal dpr = panel->effectiveDevicePixelRatio();
  const QColor at = shot.pixelColor((middle * dpr).toPoint());
  // Loose limits, so that scaling and colour conversion may shift the red a little.
  EXPECT_GT(at.red(), 200);
  EXPECT_LT(at.green(), 60);
  EXPECT_NE(shot.pixelColor((corner * dpr).toPoint()).rgb(), QColor(Qt::red).rgb())
      << "the photo is cut to the circle";
  snapshot(panel, "incoming_call_popup_photo");
}

TEST_F(Alerts, KnockPopupShowsTheLineAndButtonsAndReportsTheChoice) {
  call("tarvo/office_knock", "show",
       QVariantMap{{"knockId", "k1"},
                   {"name", "Someone"},
                   {"text", "is knocking"},
                   {"initials", "S"},
                   {"color", qint64(0xFF6A1B9A)},
                   {"notNow", "Not now"},
                   {"letIn", "Let in"}});
  QQuickWindow* panel = knock_.panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->width(), 320);
  EXPECT_TRUE(panel->flags() & Qt::WindowStaysOnTopHint);
  // The line is the name and the text joined by one space, which is why a knock with neither shows
  // " " further down.
  EXPECT_EQ(find(panel, "knockLine")->property("text").toString(), "Someone is knocking");
  EXPECT_EQ(find(panel, "notNowButtonLabel")->property("text").toString(), "Not now");
  EXPECT_EQ(find(panel, "letInButtonLabel")->property("text").toString(), "Let in");
  EXPECT_EQ(knock_.ringtone(), nullptr) << "a knock plays no sound";
  // Both popups can be up at once; closing one leaves the other.
  call("tarvo/incoming_call", "show", QVariantMap{{"callId", "c1"}});
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
  // The hand swings: within a 1.4 s cycle its strength goes up towards 1 and back to rest.
  double most = 0;
  EXPECT_TRUE(waitUntil(
      [&] {
        // Keeps the highest value seen, since a single reading may fall in the resting half of the
        // cycle. The 3 s limit covers two full cycles of 1.4 s.
        most = std::max(most, panel->property("strength").toDouble());
        return most > 0.5;
      },
      3000))
      << most;
  snapshot(panel, "office_knock_popup");
  clickItem(panel, "letInButton");
  ASSERT_TRUE(waitUntil([&] { return actions_.size() == 1; }));
  EXPECT_EQ(actions_[0].first, "tarvo/office_knock action");
  // "Let in" is reported as "admit" and, like accepting a call, brings the program to the front.
  EXPECT_EQ(actions_[0].second, (QVariantMap{{"knockId", "k1"}, {"action", "admit"}}));
  EXPECT_EQ(activations_, 1);
  EXPECT_FALSE(knock_.isShowing());
  EXPECT_TRUE(call_.isShowing());

  call("tarvo/office_knock", "show", QVariantMap{{"knockId", "k2"}});
  EXPECT_EQ(find(knock_.panel(), "knockLine")->property("text").toString(), " ");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(knock_.panel()));
  clickItem(knock_.panel(), "notNowButton");
  // The list is not cleared between the two knocks, so the second choice is entry 2, while the
  // activation count stays at 1 because "Not now" does not raise it.
  ASSERT_TRUE(waitUntil([&] { return actions_.size() == 2; }));
  EXPECT_EQ(actions_[1].second, (QVariantMap{{"knockId", "k2"}, {"action", "decline"}}));
  EXPECT_EQ(activations_, 1);
}

// ---- the notification fallback (Wayland) ----

// The program's one notification client, on a bus of the test's own with a stub server.
class NotificationFallback : public Alerts {
protected:
  // The notification client is shared by the whole process, so it is reset and pointed at this
  // test's bus before anything is shown; otherwise notifications could go to an earlier test's bus
  // or the desktop's own.
  void SetUp() override {
    Alerts::SetUp();
    QString why;
    ASSERT_TRUE(bus_.start(&why)) << why.toStdString();
    ASSERT_TRUE(bus_.serveNotifications(stub_));
    DesktopNotifications::resetForTesting();
    DesktopNotifications::useConnection(bus_.client());
    // The casts give the list one element type; the two alert classes meet only in their base.
    for (FloatingAlert* alert :
         {static_cast<FloatingAlert*>(&call_), static_cast<FloatingAlert*>(&knock_)})
      alert->setPresentation(FloatingAlert::Presentation::Notification);
  }
  // Runs before the members are destroyed, so the client lets go while the bus and the stub still
  // exist.
  void TearDown() override { DesktopNotifications::resetForTesting(); }
  PrivateSessionBus bus_;
  StubNotificationServer stub_;
};

TEST_F(NotificationFallback, ACallBecomesANotificationWhoseActionComesBack) {
  call("tarvo/incoming_call", "show",
       QVariantMap{{"callId", "c1"},
                   {"title", "Weekly sync"},
                   {"subtitle", "Ana is calling"},
                   {"acceptAudio", "Answer"}});
  // The id is known only once the server has answered, so it has to be waited for. The stub
  // numbers its notifications from 100.
  ASSERT_TRUE(waitUntil([&] { return call_.notificationId() == 100; }, 3000));
  EXPECT_EQ(call_.panel(), nullptr) << "no window where the window system cannot place it";
  ASSERT_EQ(stub_.posted.size(), 1);
  EXPECT_EQ(stub_.posted[0].summary, "Weekly sync");
  EXPECT_EQ(stub_.posted[0].body, "Ana is calling");
  // Notification actions are a flat list of key and label in turn. The keys are the same names the
  // window's buttons report, so the library cannot tell which form was shown; the labels not given
  // use the defaults.
  EXPECT_EQ(stub_.posted[0].actions, (QStringList{"acceptVideo", "Accept with video", "acceptAudio",
                                                  "Answer", "decline", "Decline call"}));
  // In the desktop notification specification, urgency 2 is "critical".
  EXPECT_EQ(stub_.posted[0].hints.value("urgency").toInt(), 2);
  EXPECT_EQ(stub_.posted[0].timeout, 0) << "a ringing call stays until answered or hidden";
  EXPECT_TRUE(call_.ringtone()->isRinging());

  bus_.click(100, "acceptAudio");
  ASSERT_TRUE(waitUntil([&] { return actions_.size() == 1; }, 3000));
  EXPECT_EQ(actions_[0].second, (QVariantMap{{"callId", "c1"}, {"action", "acceptAudio"}}));
  EXPECT_EQ(activations_, 1);
  EXPECT_FALSE(call_.isShowing());
  EXPECT_FALSE(call_.ringtone()->isRinging());
}

TEST_F(NotificationFallback, ClosingTheCallNotificationDismissesAndHideClosesIt) {
  call("tarvo/incoming_call", "show", QVariantMap{{"callId", "c1"}});
  ASSERT_TRUE(waitUntil([&] { return call_.notificationId() == 100; }, 3000));
  bus_.click(99, "decline");  // someone else's notification
  // Close reason 2 means dismissed by the user, which is reported as "dismiss". Had the click on
  // 99 been taken as ours, the first action would be "decline" instead.
  bus_.close(100, 2);         // the member closed ours
  ASSERT_TRUE(waitUntil([&] { return actions_.size() == 1; }, 3000));
  EXPECT_EQ(actions_[0].second, (QVariantMap{{"callId", "c1"}, {"action", "dismiss"}}));

  call("tarvo/incoming_call", "show", QVariantMap{{"callId", "c2"}});
  ASSERT_TRUE(waitUntil([&] { return call_.notificationId() == 101; }, 3000));
  call("tarvo/incoming_call", "hide", QVariantMap{{"callId", "c2"}});
  // "hide" has to ask the server to close the notification; the stub records that request.
  ASSERT_TRUE(waitUntil([&] { return stub_.closed.contains(101u); }, 3000));
  // Reason 3 means closed by request. Reporting it would send the library a "dismiss" for a call
  // it has just hidden itself.
  bus_.close(101, 3);  // closed because we asked: no action
  // Nothing is expected, so there is no condition to wait for; a short fixed wait lets a wrong
  // action show itself.
  QTest::qWait(100);
  EXPECT_EQ(actions_.size(), 1);
}

TEST_F(NotificationFallback, AKnockNotificationAdmits) {
  call("tarvo/office_knock", "show",
       QVariantMap{{"knockId", "k1"}, {"name", "Dan"}, {"text", "is knocking"}});
  ASSERT_TRUE(waitUntil([&] { return knock_.notificationId() == 100; }, 3000));
  EXPECT_EQ(stub_.posted[0].summary, "Dan is knocking");
  // A knock offers "decline" first and "admit" second, the same names its window's buttons report.
  EXPECT_EQ(stub_.posted[0].actions, (QStringList{"decline", "Not now", "admit", "Let in"}));
  bus_.click(100, "admit");
  ASSERT_TRUE(waitUntil([&] { return actions_.size() == 1; }, 3000));
  EXPECT_EQ(actions_[0].second, (QVariantMap{{"knockId", "k1"}, {"action", "admit"}}));
  EXPECT_EQ(activations_, 1);
}

TEST_F(NotificationFallback, ANameIsShownAsTypedWhereTheServerReadsMarkup) {
  // Set before the "show", so that the client can already see it when it asks what the server
  // supports.
  stub_.capabilities << QStringLiteral("body-markup");
  call("tarvo/office_knock", "show",
       QVariantMap{{"knockId", "k1"}, {"name", "Dan <img src=\"https://x/y\">"}, {"text", "& co"}});
  ASSERT_TRUE(waitUntil([&] { return knock_.notificationId() == 100; }, 3000));
  // The summary is plain text to every server (markup is read in the body only): it goes as typed.
  EXPECT_EQ(stub_.posted[0].summary, "Dan <img src=\"https://x/y\"> & co");
}

}  // namespace
