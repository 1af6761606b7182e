// The microphone button's device menu offscreen, against a scripted bridge host: the microphones
// and the speakers under their headers (above a button at the window's bottom), the divider only
// between two sections, blank names, the ticked device not pickable again, and a pick moving the
// tick.
#include "call/call_live_kit_controller.h"
#include "localization/translations.h"
#include "media_bridge/webrtc_native.h"
#include "ui_kit/tests/kit_engine.h"

#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include "support/async.h"
#include "support/fake_media_bridge.h"
#include "support/qml_view.h"

using calls::CallLiveKitController;

namespace {

// One entry of a getSources reply. The `kind` string decides where the device shows: "audioinput"
// under the microphones, "audiooutput" under the speakers, and "videoinput" in neither section.
QVariantMap device(const QString& id, const QString& label, const char* kind) {
  return {{"deviceId", id}, {"label", label}, {"kind", kind}};
}

// Members are destroyed in reverse order of declaration, so the view goes before the QML engine it
// runs in and before the controller its button is bound to. Keep `view` below both.
class CallDeviceMenu : public ::testing::Test {
protected:
  void SetUp() override {
    WebRTC::reset();
    Translations::instance().changeLanguage("en");
    setUpKitEngine(engine);
  }
  // The desktop lists these devices and the controller has taken the list in.
  void report(const QVariantList& sources) {
    // The reply has to be scripted before refreshDevices() below, since that refresh is what asks
    // the host for it.
    host.reply("getSources", HostReply::success(QVariantMap{{"sources", sources}}));
    int applied = 0;
    // The lambda holds a reference to the local `applied`, so the connection must not outlive this
    // call. It is cut before the first ASSERT, because a failing ASSERT returns at once and would
    // skip the disconnect.
    const QMetaObject::Connection counting = QObject::connect(
        &controller, &CallLiveKitController::devicesChanged, [&applied] { ++applied; });
    controller.refreshDevices();
    const bool listed = waitUntil([&] { return applied > 0; }, 5000);
    QObject::disconnect(counting);
    ASSERT_TRUE(listed);
    // Each report may cost exactly one getSources request, counted over the whole test. After the
    // second report the total must be 2, so a listing started by showing the button or by picking
    // a device would fail here.
    ASSERT_EQ(host.methods().count("getSources"), ++listings);
  }
  // The root's `controller` is an alias to the button's, which lets the initial properties reach
  // it. At y 340 of 420 at most 80 units remain below the button's top, so the menu has to find
  // its room above.
  void showButton() {
    view = QmlView::fromText(
        "import QtQuick\nimport Tarvo.Call\n"
        "Item { width: 420; height: 420; property alias controller: mic.controller\n"
        "  CallMicrophoneButton { id: mic; x: 40; y: 340 } }",
        {{"controller", QVariant::fromValue(&controller)}}, &engine);
    ASSERT_TRUE(view && view->root());
    view->show();
    view->settle();
  }
  // The open menu's rows, top to bottom: "# header", "---", "✓ label" (ticked) or "  label".
  QStringList menuRows() {
    // Without an open card the list stays empty, so a comparison with the expected rows fails
    // instead of dereferencing null.
    QStringList rows;
    auto* card = view->item("desktopPopupMenuCard");
    if (!card) return rows;
    QList<QQuickItem*> found;
    // A std::function, since a lambda held by `auto` could not name itself for the recursion. It
    // visits the whole subtree, so rows are found however deeply they are nested.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      const QString name = item->objectName();
      if (name.startsWith("popupMenuRow_") || name.startsWith("popupMenuHeader_") ||
          name == "popupMenuDivider")
        found << item;
      for (auto* child : item->childItems()) walk(child);
    };
    walk(card);
    // childItems() follows the item tree, not the picture. Sorting by the y position mapped into
    // the card gives the order a user sees, even for rows with different parents.
    std::sort(found.begin(), found.end(), [&](QQuickItem* a, QQuickItem* b) {
      return a->mapToItem(card, QPointF()).y() < b->mapToItem(card, QPointF()).y();
    });
    for (auto* row : found) {
      // The texts come from the data each row was given, not from what it paints. Dividers and
      // headers are told apart first; for the rest a non-empty `leading` stands for the tick.
      const QVariantMap item = row->property("item").toMap();
      const QString label = item.value("label").toString();
      if (item.value("divider").toBool())
        rows << "---";
      else if (item.value("header").toBool())
        rows << "# " + label;
      else
        rows << (item.value("leading").toString().isEmpty() ? "  " : "✓ ") + label;
    }
    return rows;
  }
  // Rows are found by their shown label, so a device with a blank name is reached as "Other
  // device".
  QQuickItem* row(const QString& label) { return view->item("popupMenuRow_" + label); }

  FakeMediaBridge host;
  CallLiveKitController controller;
  QQmlEngine engine;
  std::unique_ptr<QmlView> view;
  qsizetype listings = 0;
};

}  // namespace

TEST_F(CallDeviceMenu, NoDevicesLeaveTheBareToggleAndOneKindHasNoDivider) {
  ASSERT_NO_FATAL_FAILURE(showButton());
  EXPECT_FALSE(view->item("callMicrophoneMenu")->isVisible()) << "no devices: no arrow";
  EXPECT_TRUE(view->item("callMicrophoneButton")->isVisible());

  // The button is already on screen, so the arrow has to appear through the controller's change
  // alone. The single microphone is ticked although nobody picked it.
  ASSERT_NO_FATAL_FAILURE(report({device("m1", "Desk microphone", "audioinput")}));
  view->settle();
  ASSERT_TRUE(view->item("callMicrophoneMenu")->isVisible());
  ASSERT_TRUE(view->click("callMicrophoneMenuButton"));
  view->settle();
  EXPECT_EQ(menuRows(), (QStringList{"# Microphone", "✓ Desk microphone"}));
}

TEST_F(CallDeviceMenu, MicrophonesThenSpeakersEachTickedAndAPickMovesTheTick) {
  ASSERT_NO_FATAL_FAILURE(showButton());
  // Six devices make four rows: the label of only spaces turns into "Other device", "m1-again"
  // folds into "m1" because they share a name, and the camera is left out.
  ASSERT_NO_FATAL_FAILURE(report(
      {device("m1", "Desk microphone", "audioinput"), device("m2", "   ", "audioinput"),
       device("m1-again", "Desk microphone", "audioinput"), device("s1", "Speakers", "audiooutput"),
       device("s2", "Headset", "audiooutput"), device("c1", "Camera", "videoinput")}));
  view->settle();
  ASSERT_TRUE(view->click("callMicrophoneMenuButton"));
  view->settle();
  EXPECT_EQ(menuRows(), (QStringList{"# Microphone", "✓ Desk microphone", "  Other device", "---",
                                     "# Speaker", "✓ Speakers", "  Headset"}));
  view->snapshot("call-device-menu");
  // The button sits at the bottom as in the control bar: the menu opens above it, whole.
  auto* card = view->item("desktopPopupMenuCard");
  // Scene coordinates put the card and the button in one system, so the card's bottom edge can be
  // compared with the button's top.
  const QRectF shown = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
  EXPECT_GE(shown.top(), 0);
  EXPECT_GE(shown.left(), 0);
  EXPECT_LE(shown.bottom(), view->item("callMicrophoneMenuButton")->mapToScene({0, 0}).y());

  // The ticked speaker takes no press; the other one is picked through the bridge.
  EXPECT_FALSE(row("Speakers")->property("pressable").toBool());
  ASSERT_TRUE(view->click(row("Headset")));
  // The choice goes through the bridge and arrives later, so the test waits for the controller's
  // id before it reads the ticks.
  ASSERT_TRUE(waitUntil([&] { return controller.speakerIdText() == "s2"; }, 5000));
  EXPECT_EQ(controller.microphoneIdText(), "m1") << "the microphone stays";
  ASSERT_TRUE(view->click("callMicrophoneMenuButton"));
  view->settle();
  // mid(4) skips the microphone part: its header, two rows and the divider.
  EXPECT_EQ(menuRows().mid(4), (QStringList{"# Speaker", "  Speakers", "✓ Headset"}));
  EXPECT_TRUE(row("Speakers")->property("pressable").toBool());

  // The unnamed microphone is picked the same way; a refreshed list keeps both choices.
  ASSERT_TRUE(view->click(row("Other device")));
  ASSERT_TRUE(waitUntil([&] { return controller.microphoneIdText() == "m2"; }, 5000));
  // "m2" now has an empty label where it had spaces before, yet it stays chosen: the choice is
  // kept by id, not by name.
  ASSERT_NO_FATAL_FAILURE(
      report({device("m1", "Desk microphone", "audioinput"), device("m2", "", "audioinput"),
              device("s1", "Speakers", "audiooutput"), device("s2", "Headset", "audiooutput")}));
  EXPECT_EQ(controller.microphoneIdText(), "m2");
  EXPECT_EQ(controller.speakerIdText(), "s2");
}

// Runs on the controller alone, with no view. "s2" is picked first because "s1" heads the
// speakers: without that pick, ending on "s1" would prove no fallback.
TEST_F(CallDeviceMenu, AVanishedDeviceFallsBackToTheFirstOfItsKind) {
  ASSERT_NO_FATAL_FAILURE(
      report({device("m1", "Desk microphone", "audioinput"),
              device("s1", "Speakers", "audiooutput"), device("s2", "Headset", "audiooutput")}));
  // runTask finishes the selection before the next line reads the id.
  runTask(controller.selectSpeaker({"s2", "Headset", "audiooutput"}));
  ASSERT_EQ(controller.speakerIdText(), "s2");
  ASSERT_NO_FATAL_FAILURE(report(
      {device("m1", "Desk microphone", "audioinput"), device("s1", "Speakers", "audiooutput")}));
  EXPECT_EQ(controller.speakerIdText(), "s1");
  EXPECT_EQ(controller.speakers().size(), 1);
}
