// The picker of the screen or window to share, against a scripted bridge host: what each tab
// lists, what stays chosen, the source events, the refresh, and the dialog drawn offscreen.
#include "call/screen_share.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"

#include <QBuffer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/fake_media_bridge.h"
#include "support/manual_clock.h"
#include "support/qml_view.h"

using calls::ScreenSourcePicker;

namespace {

// A thumbnail as the bridge sends it: a TIFF picture.
QByteArray picture(QColor colour) {
  // The size matches the `thumbnailSize` that `source()` states and that the first test expects
  // the picker to ask for. The fill matters because a new QImage starts with undefined pixels.
  QImage image(320, 180, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray tiff;
  QBuffer buffer(&tiff);
  // QImage can only save into a device that is open for writing. The buffer writes straight into
  // `tiff`, so the bytes are there on return. Qt reads and writes TIFF through an image format
  // plugin, which these tests therefore need.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "TIFF");
  return tiff;
}

// One entry of the `getDesktopSources` reply. With an `event` key added, the same map also serves
// as a `desktopSourceAdded` event.
QVariantMap source(const QString& id, const QString& name, const char* type,
                   std::optional<QByteArray> thumbnail = {}) {
  QVariantMap map{{"id", id},
                  {"name", name},
                  {"type", type},
                  {"thumbnailSize", QVariantMap{{"width", 320}, {"height", 180}}}};
  // Without a picture the key is absent rather than empty, and the picker's row then carries an
  // empty string, as for `s2`.
  if (thumbnail) map.insert("thumbnail", *thumbnail);
  return map;
}

// Runs a picker against scripted replies and a clock moved by hand, so that loading, source events
// and the periodic refresh happen only when a test causes them.
class ScreenSourcePickerTest : public ::testing::Test {
protected:
  void SetUp() override {
    WebRTC::reset();
    // The kinds are interleaved with a window first, so choosing `s1` at the start shows that the
    // picker goes by kind and not by position. `w2` has a name of spaces only, and `s1` alone has
    // a picture.
    host.reply("getDesktopSources",
               HostReply::success(QVariantMap{
                   {"sources", QVariantList{source("w1", "Editor", "window"),
                                            source("s1", "Left", "screen", picture(Qt::darkCyan)),
                                            source("w2", "   ", "window"),
                                            source("s2", "Right", "screen")}}}));
    host.reply("updateDesktopSources", HostReply::success(QVariantMap{{"result", true}}));
  }
  // Returns only once the event has been handled. Without the settling, a check that something did
  // not change could pass simply because the event was still queued.
  void tell(const QVariantMap& event) {
    host.postEvent(QStringLiteral("FlutterWebRTC.Event"), event);
    settleQueuedCalls();  // the bridge hands events over as queued calls
  }
  // Keeps the picker's order, so comparisons check the order as well as the content. It covers the
  // current tab only.
  static QStringList ids(const ScreenSourcePicker& picker) {
    QStringList out;
    for (const auto& s : picker.visible()) out << s.id;
    return out;
  }
  // A running total since the host was made, so tests compare it with 1, then 2, and not with a
  // count per step.
  int refreshes() const { return int(host.methods().count("updateDesktopSources")); }

  ManualClock clock;
  FakeMediaBridge host;
};

}  // namespace

TEST_F(ScreenSourcePickerTest, EachTabListsItsKindAndTheChoiceSurvivesTheTabs) {
  ScreenSourcePicker picker;
  EXPECT_TRUE(picker.loading());
  picker.open();
  ASSERT_TRUE(waitUntil([&] { return !picker.loading(); }, 5000));
  ASSERT_EQ(host.methods().count("getDesktopSources"), 1);
  for (const auto& [method, arguments] : host.calls()) {
    if (method == "getDesktopSources") {
      EXPECT_EQ(arguments.value("thumbnailSize"), (QVariantMap{{"width", 320}, {"height", 180}}));
    }
  }
  EXPECT_EQ(picker.selectedId(), "s1") << "the first screen is chosen at once";
  EXPECT_EQ(ids(picker), QStringList({"s1", "s2"}));
  EXPECT_TRUE(
      picker.rows().first().toMap().value("thumbnail").toString().startsWith("data:image/tiff;"));
  // What the row says the picture is, it is.
  const QString row = picker.rows().first().toMap().value("thumbnail").toString();
  // Section 1 onwards is what follows the first comma of the data URL: the header goes and the
  // base64 text remains to be decoded.
  EXPECT_FALSE(
      QImage::fromData(QByteArray::fromBase64(row.section(',', 1).toLatin1()), "TIFF").isNull());
  EXPECT_EQ(picker.rows().last().toMap().value("thumbnail"), "") << "no picture, the placeholder";

  picker.setWindows(true);
  EXPECT_EQ(ids(picker), QStringList({"w1"})) << "a window without a name is not offered";
  picker.select("w1");
  picker.setWindows(false);
  EXPECT_EQ(picker.selectedId(), "w1");
  EXPECT_TRUE(picker.canShare()) << "a window chosen stays shareable from the screens tab";

  // The chosen window closes: nothing to share until another is chosen.
  tell({{"event", "desktopSourceRemoved"}, {"id", "w1"}});
  // The choice becomes empty and does not fall back to `s1`, although that screen is still listed.
  EXPECT_FALSE(picker.canShare());
  EXPECT_EQ(picker.selectedId(), "");
}

TEST_F(ScreenSourcePickerTest, EventsRefreshAndAFailedLoadKeepThePickerUsable) {
  // Replaces the good reply from `SetUp()`, so it has to come before `open()`.
  host.reply("getDesktopSources", HostReply::failure("Bad", "no X server"));
  ScreenSourcePicker picker;
  picker.open();
  ASSERT_TRUE(waitUntil([&] { return !picker.loading(); }, 5000));
  EXPECT_TRUE(picker.visible().isEmpty());
  EXPECT_FALSE(picker.canShare());

  QVariantMap added = source("s9", "Only", "screen");
  added.insert("event", "desktopSourceAdded");
  tell(added);
  EXPECT_EQ(ids(picker), QStringList({"s9"})) << "sources the events bring are offered";
  tell({{"event", "desktopSourceNameChanged"}, {"id", "s9"}, {"name", "Renamed"}});
  EXPECT_EQ(picker.visible().first().name, "Renamed");
  tell({{"event", "desktopSourceThumbnailChanged"}, {"id", "s9"}, {"thumbnail", picture(Qt::red)}});
  EXPECT_TRUE(picker.visible().first().thumbnail);

  // Every 3 s the capturer is asked to look again, until the picker closes.
  EXPECT_EQ(refreshes(), 0);
  // The request arrives asynchronously, so each step waits for its call before time moves on.
  clock.advance(std::chrono::seconds(3));
  ASSERT_TRUE(waitUntil([&] { return refreshes() == 1; }, 5000));
  EXPECT_EQ(host.calls().last().second.value("types"), (QVariantList{"screen", "window"}));
  clock.advance(std::chrono::seconds(3));
  ASSERT_TRUE(waitUntil([&] { return refreshes() == 2; }, 5000));
  picker.close();
  // Nine seconds would be enough for three more refreshes, yet the total must stay at 2.
  clock.advance(std::chrono::seconds(9));
  tell({{"event", "desktopSourceRemoved"}, {"id", "s9"}});
  EXPECT_EQ(refreshes(), 2);
  EXPECT_EQ(ids(picker), QStringList({"s9"})) << "a closed picker follows nothing";
}

TEST_F(ScreenSourcePickerTest, TheDialogShowsTheTabsGridAndAShareButtonThatFollowsTheChoice) {
  Translations::instance().changeLanguage("en");
  QQmlEngine engine;
  setUpKitEngine(engine);
  auto view = QmlView::fromUrl(QUrl("qrc:/Tarvo/Call/ScreenSourceDialog.qml"), {}, &engine);
  ASSERT_TRUE(view && view->root());
  view->window()->resize(960, 680);
  view->root()->setProperty("width", 960);
  view->root()->setProperty("height", 680);
  view->show();
  ASSERT_TRUE(waitUntil(
      [&] {
        // Tiles exist only after the reply has arrived and the grid is laid out, so each try
        // settles the view and looks the item up again.
        view->settle();
        QQuickItem* tile = view->item("screenSourceTile");
        return tile && tile->isVisible();
      },
      5000));
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  EXPECT_TRUE(view->property("screenSourceShare", "enabled").toBool());
  // The first screen's picture decodes before the snapshot.
  EXPECT_TRUE(waitUntil(
      [&] {
        QQuickItem* thumbnail = view->item("screenSourceThumbnail");
        return thumbnail && thumbnail->property("status").toInt() == 1;  // Image.Ready
      },
      5000));
  view->snapshot("call-screen-source-picker");

  ASSERT_TRUE(view->click("screenSourceWindowsTab"));
  view->settle();
  // The dialog makes its own picker. Finding it shows that the click on the tab reached the C++
  // object.
  auto* picker = view->root()->findChild<ScreenSourcePicker*>();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->windows());
  // The removed screen is not on the tab now showing, but it is still the choice, so the button
  // must go off.
  tell({{"event", "desktopSourceRemoved"}, {"id", "s1"}});
  view->settle();
  EXPECT_FALSE(view->property("screenSourceShare", "enabled").toBool())
      << "the chosen screen went away";
  // `w1` was the only window offered, since `w2` has a blank name. The windows tab is now empty
  // although `s2` remains among the screens.
  tell({{"event", "desktopSourceRemoved"}, {"id", "w1"}});
  view->settle();
  EXPECT_TRUE(view->item("screenSourceEmpty")->isVisible());
  view->snapshot("call-screen-source-picker-empty");
}
