// The kit's small components that no other test shows, rendered together and read, and the action
// popup opened on a navigator.
#include "ui_kit/util/screen_scaler.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <QTest>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

class KitGallery : public KitViewFixture {};

TEST_F(KitGallery, SmallComponentsShowWhatTheyAreGiven) {
  load(R"(
Rectangle {
    width: 420; height: 760; color: "#f5f6f8"
    property var calls: []
    Column {
        width: parent.width; spacing: 12
        MiniAppDetailNavBarWidget { objectName: "detailBar"; width: parent.width; title: "Deal with a very long name that does not fit in one line"; backCallback: function() { calls = calls.concat(["back"]) } }
        MiniAppGroupHeader { objectName: "group"; width: parent.width; label: "THIS WEEK" }
        Row {
            x: 16; spacing: 12
            MiniAppBackButton { callback: function() { calls = calls.concat(["miniBack"]) } }
            MiniAppCloseButton { objectName: "close" }
            Rectangle { width: 52; height: 52; radius: 12; color: "#0b1420"; MiniAppRoundAction { anchors.centerIn: parent; objectName: "darkAction"; dark: true; icon: "plusIcon" } }
            AppNavBarBackButton { }
            AppNavBarCircleButton { icon: "headerSearch" }
        }
        MiniAppSearchReveal { objectName: "reveal"; width: parent.width; hint: "Search deals"; shown: true }
        SearchRevealWidget { objectName: "plainReveal"; width: parent.width; shown: true; Rectangle { width: 200; height: 30; color: "#e7f4ef" } }
        MiniAppDashedBox { x: 16; width: parent.width - 32; height: 60; fillColor: "#ffffff"; Text { anchors.centerIn: parent; text: "Drop files here" } }
        HeaderTextWidget { objectName: "headerText"; x: 16; width: parent.width - 32; titleKey: "scan_qr_code"; subtitleKey: "scan_qr_step_1" }
        Row {
            x: 16; spacing: 8
            FilterTabWidget { objectName: "tabOn"; label: "All"; selected: true; count: 120 }
            FilterTabWidget { objectName: "tabOff"; label: "Unread"; count: 3 }
        }
        Row {
            x: 16; spacing: 12
            Repeater { model: ["mic", "videoOff", "screenShare", "captionsOff"]; LucideIcon { name: modelData; size: 28; color: "#0f766e" } }
        }
    }
})");
  QmlView* view = view_.get();
  ASSERT_TRUE(view && view->root());
  QTest::qWait(300);  // reveals and tabs settle
  EXPECT_NEAR(view->item("detailBar")->height(), ScreenScaler::instance().h(56), 0.01);
  // The bar is shown with shown: true, so once the reveal has settled it must stand taller than 46
  // scaled units; a reveal stuck at its start would be shorter.
  EXPECT_GT(view->item("reveal")->height(), ScreenScaler::instance().r(46));
  EXPECT_GT(view->item("plainReveal")->height(), 0);
  EXPECT_TRUE(view->item("tabOn")->property("selected").toBool());
  view->snapshot("kit_gallery");
  // A broken binding or a missing property does not stop QML from loading, it only warns, so an
  // empty list is what shows that the components were given properties they know.
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join("\n").toStdString();
}

// Added to the test window, which these functions know as win. The action given to the popup logs
// its call and returns an object with a then function, as a promise has; then keeps the popup's
// callback in win.resolve, so that the test decides when the action completes.
const QByteArray kGalleryWindowMembers = R"(
    property var log: []
    property var resolve: null
    function open(withAction, color) {
        const props = { title: "confirm", description: "scan_qr_step_1", confirmTextKey: "close" }
        if (color) props.confirmButtonColor = color
        if (withAction) props.confirmAction = function() {
            win.log = win.log.concat(["confirm"])
            return { then: function(done) { win.resolve = done } }
        }
        Router.sheet("qrc:/Tarvo/UiKit/ActionPopup.qml", props)
    })";

// Opens the action popup through the window's own open function, so that its properties, the
// JavaScript action among them, are made in QML as a page would make them.
class ActionPopupView : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    NavigatorWindowFixture::SetUp();
    showMainWindow(kGalleryWindowMembers);
  }
  // Returns the popup once it has settled, or null after a second without one, which is why the
  // callers assert the result. Without a colour the QML side leaves confirmButtonColor out of the
  // properties, and the popup keeps its default fill.
  QQuickItem* open(bool withAction, const QString& color = {}) {
    QMetaObject::invokeMethod(view_->root(), "open", Q_ARG(QVariant, withAction),
                              Q_ARG(QVariant, color));
    EXPECT_TRUE(waitUntil([&] { return view_->item("actionPopup") != nullptr; }, 1000));
    view_->settle();
    return view_->item("actionPopup");
  }
};

TEST_F(ActionPopupView, ConfirmWaitsForItsActionAndAGivenColourShows) {
  ASSERT_TRUE(open(true, "#ef4444"));
  EXPECT_EQ(view_->text("actionTitle"), "Confirm");
  EXPECT_EQ(view_->property("actionConfirm", "gradient").toBool(), false);  // the red fill shows
  view_->snapshot("action_popup");
  ASSERT_TRUE(view_->click("actionConfirm"));
  // Time for a popup that wrongly closed at the press to be gone before the check below.
  QTest::qWait(450);
  EXPECT_EQ(view_->root()->property("log").toStringList(), QStringList{"confirm"});
  EXPECT_NE(view_->item("actionPopup"), nullptr);  // still open until the action completes
  // The stored callback is a JavaScript function, so it comes out of the property as a QJSValue.
  // Calling it is what completes the action, and the popup then closes.
  QJSValue resolve = view_->root()->property("resolve").value<QJSValue>();
  ASSERT_TRUE(resolve.isCallable());
  resolve.call();
  ASSERT_TRUE(waitUntil([&] { return view_->item("actionPopup") == nullptr; }, 1000));
}

TEST_F(ActionPopupView, CancelClosesWithoutTheAction) {
  ASSERT_TRUE(open(true));
  EXPECT_EQ(view_->property("actionConfirm", "gradient").toBool(),
            true);  // no colour: the gradient
  ASSERT_TRUE(view_->click("actionCancel"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("actionPopup") == nullptr; }, 1000));
  // The log stays empty although an action was given: cancelling must not run it.
  EXPECT_TRUE(view_->root()->property("log").toStringList().isEmpty());
}

}  // namespace
