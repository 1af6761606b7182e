// Page and view frames with their busy layer, and the offline banner, driven offscreen.
#include "ui_kit/controllers/base/internet_connection_controller.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

class Frames : public KitViewFixture {
protected:
  void TearDown() override {
    clearPendingIds();
    KitViewFixture::TearDown();
  }
  static void setPending(const QStringList& add, const QStringList& remove = {}) {
    if (!add.isEmpty()) rootPersistentController().addPendingIds(add);
    if (!remove.isEmpty()) rootPersistentController().removePendingIds(remove);
    settleQueuedCalls();  // both apply through queued calls
  }
  bool busyShown(const QString& frame) {
    QQuickItem* f = view_->item(frame);
    for (QQuickItem* layer : f->findChildren<QQuickItem*>())
      if (layer->objectName() == "busyLayer") return layer->isVisible();
    ADD_FAILURE() << "no busy layer in " << frame.toStdString();
    return false;
  }
};

const QByteArray kTwoFrames = R"(
Row {
    width: 800; height: 500
    property int taps: 0
    BasePage {
        objectName: "page"; width: 400; height: 500
        pendingIds: ["saveProfile", "loadDeals"]
        roundedTop: true
        appBar: Rectangle { height: 56; color: "#ffffff"; Text { anchors.centerIn: parent; text: "Profile" } }
        builder: Component { Column { padding: 16; spacing: 12
            TextInput { objectName: "field"; width: 200; height: 30; text: "Ana" }
            Rectangle { objectName: "button"; width: 120; height: 40; color: "#0f7b5f"
                MouseArea { anchors.fill: parent; onClicked: taps++ } } } }
    }
    BaseView {
        objectName: "view"; width: 400; height: 500
        pendingIds: ["loadDeals"]
        builder: Component { Rectangle { color: "#ffffff"; Text { x: 16; y: 16; text: "Sheet body" } } }
    }
})";

TEST_F(Frames, BusyLayerFollowsThePendingIdentifiers) {
  setPending({"loadDeals"});  // already busy when the page opens
  auto& v = load(kTwoFrames);
  EXPECT_TRUE(busyShown("page"));
  EXPECT_TRUE(busyShown("view"));
  v.snapshot("frames_busy");
  setPending({}, {"loadDeals"});
  EXPECT_FALSE(busyShown("page"));
  EXPECT_FALSE(busyShown("view"));
  // Only the page shows this one; an identifier of nobody shows nothing.
  setPending({"saveProfile", "somethingElse"});
  EXPECT_TRUE(busyShown("page"));
  EXPECT_FALSE(busyShown("view"));
  setPending({}, {"saveProfile"});
  EXPECT_FALSE(busyShown("page"));
  v.snapshot("frames_idle");
}

TEST_F(Frames, FramesWithoutIdentifiersAreNeverBusy) {
  auto& v = load(R"(
Row {
    width: 400; height: 200
    BasePage { objectName: "page"; width: 200; height: 200 }
    BaseView { objectName: "view"; width: 200; height: 200 }
})");
  setPending({"loadDeals", ""});
  EXPECT_FALSE(busyShown("page"));
  EXPECT_FALSE(busyShown("view"));
  (void)v;
}

TEST_F(Frames, BusyLayerTakesTapsAndCentresItsSpinnerAboveTheKeyboard) {
  auto& v = load(kTwoFrames);
  v.item("page")->setProperty("keyboardInset", 200);
  v.item("page")->setProperty("topViewInset", 20);
  setPending({"saveProfile"});
  v.settle();
  QQuickItem* spinner = nullptr;
  for (QQuickItem* i : v.item("page")->findChildren<QQuickItem*>())
    if (i->objectName() == "busySpinner") spinner = i;
  ASSERT_TRUE(spinner);
  QQuickItem* body = v.item("page")->findChild<QQuickItem*>("basePageBody");
  const QPointF c = spinner->mapToItem(body, QPointF(spinner->width() / 2, spinner->height() / 2));
  EXPECT_EQ(spinner->width(), 60);
  EXPECT_NEAR(c.y(), 20 + (body->height() - 20 - 200) / 2, 0.5);
  EXPECT_TRUE(v.click("button"));  // covered: the tap does not reach it
  EXPECT_EQ(v.root()->property("taps").toInt(), 0);
  setPending({}, {"saveProfile"});
  EXPECT_TRUE(v.click("button"));
  EXPECT_EQ(v.root()->property("taps").toInt(), 1);
}

TEST_F(Frames, TapOnEmptySpaceHidesTheKeyboardButAButtonTapDoesNot) {
  auto& v = load(kTwoFrames);
  QQuickItem* field = v.item("field");
  field->forceActiveFocus();
  ASSERT_TRUE(field->hasActiveFocus());
  EXPECT_TRUE(v.click("button"));
  EXPECT_TRUE(field->hasActiveFocus());
  QTest::mouseClick(v.window(), Qt::LeftButton, {}, QPoint(300, 400));  // empty body space
  v.settle();
  EXPECT_FALSE(field->hasActiveFocus());
  EXPECT_EQ(v.root()->property("taps").toInt(), 1);
}

TEST_F(Frames, RoundedTopComesFromEitherFlag) {
  struct Case {
    bool first, second;
    bool rounded;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                        Case{true, true, true}}) {
    auto& v = load(
        QString(
            R"(BasePage { width: 300; height: 300; roundedTop: %1; roundedTopSecond: %2; backgroundColor: "#0b1420" })")
            .arg(c.first ? "true" : "false", c.second ? "true" : "false")
            .toUtf8());
    QQuickItem* fill = v.root()->findChild<QQuickItem*>("basePageBodyFill");
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->property("radius").toDouble() > 0, c.rounded) << c.first << c.second;
    EXPECT_EQ(fill->property("color").value<QColor>(), QColor(0xFFEAEEF2));
    if (c.second && !c.first) v.snapshot("base_page_rounded_top");
  }
}

TEST_F(Frames, PageHearsWhenItIsShownHiddenAndTheAppChangesState) {
  auto& v = load(R"(
Item {
    width: 300; height: 300
    property var log: []
    BasePage {
        objectName: "page"; anchors.fill: parent
        onFocusGained: () => log = log.concat(["focus"])
        onFocusLost: () => log = log.concat(["lost"])
        onVisibilityGained: () => log = log.concat(["visible"])
    }
})");
  QQuickItem* page = v.item("page");
  page->setProperty("appActive", true);  // coming to the front while focused is no second gain
  EXPECT_EQ(v.root()->property("log").toStringList(), (QStringList{"focus", "visible"}));
  page->setVisible(false);
  page->setVisible(true);
  EXPECT_EQ(v.root()->property("log").toStringList(),
            (QStringList{"focus", "visible", "lost", "focus", "visible"}));
  // Going to the back and returning while shown: focus lost and gained, no visibility gain.
  page->setProperty("appActive", false);
  page->setProperty("appActive", true);
  const QStringList shownThenBack{"focus", "visible", "lost", "focus", "visible", "lost", "focus"};
  EXPECT_EQ(v.root()->property("log").toStringList(), shownThenBack);
  // While hidden, the application's state says nothing to the page.
  page->setVisible(false);
  page->setProperty("appActive", false);
  page->setProperty("appActive", true);
  EXPECT_EQ(v.root()->property("log").toStringList(), shownThenBack + QStringList{"lost"});
}

// A connection source the test switches by hand.
class HandSource : public ConnectivityService {
public:
  explicit HandSource(bool connected) : connected_(connected) {}
  QList<ConnectionKind> checkConnectivity() override {
    return {connected_ ? ConnectionKind::wifi : ConnectionKind::none};
  }
  void set(bool connected) {
    connected_ = connected;
    emit connectivityChanged();
  }

private:
  bool connected_;
};

class OfflineBanner : public Frames {
protected:
  QmlView& host(bool connectedAtStart) {
    auto source = std::make_shared<HandSource>(connectedAtStart);
    source_ = source.get();
    controller_ = std::make_shared<InternetConnectionController>(source);
    controller_->start();
    return load(R"(
OfflineBannerHost {
    width: 390; height: 300; topInset: 24
    Rectangle { objectName: "content"; anchors.fill: parent; color: "#f5f6f8"; Text { x: 16; y: 16; text: "Conversations" } }
})",
                {{"controller", QVariant::fromValue<QObject*>(controller_.get())}});
  }
  qreal stripHeight() { return view_->item("offlineBanner")->height(); }
  QString stripText() { return view_->text("offlineBannerText"); }
  QColor stripColor() { return view_->property("offlineBanner", "color").value<QColor>(); }
  void TearDown() override {
    Frames::TearDown();
    controller_.reset();
  }
  HandSource* source_ = nullptr;
  std::shared_ptr<InternetConnectionController> controller_;
};

TEST_F(OfflineBanner, OnlineAtStartShowsNothing) {
  auto& v = host(true);
  const auto sliding = [&] { return v.property("offlineBannerSlide", "running").toBool(); };
  settleQueuedCalls();
  EXPECT_FALSE(sliding()) << "nothing grows";
  EXPECT_EQ(stripHeight(), 0);
  EXPECT_EQ(v.property("offlineBannerHost", "contentTopInset").toDouble(), 24);
  source_->set(true);  // the same value again changes nothing
  settleQueuedCalls();
  EXPECT_FALSE(sliding());
  EXPECT_FALSE(v.property("offlineBannerTimer", "running").toBool());
  EXPECT_EQ(stripHeight(), 0);
}

TEST_F(OfflineBanner, OfflineAtStartGrowsFromTheFirstFrame) {
  auto& v = host(false);
  EXPECT_LT(stripHeight(), 24 + 32);  // animating from 0
  ASSERT_TRUE(waitUntil([&] { return stripHeight() == 24 + 32; }, 1000));
  EXPECT_EQ(stripText(), "You are offline");
  EXPECT_EQ(stripColor(), QColor(0xFFCF2A2A));
  EXPECT_EQ(v.property("offlineBannerHost", "contentTopInset").toDouble(), 0);
  EXPECT_EQ(v.item("offlineBannerContent")->y(), 24 + 32);
  v.snapshot("offline_banner_offline");
}

TEST_F(OfflineBanner, ReconnectionSaysOnlineForTwoSecondsThenShrinks) {
  auto& v = host(false);
  ASSERT_TRUE(waitUntil([&] { return stripHeight() == 56; }, 1000));
  QElapsedTimer clock;
  source_->set(true);
  clock.start();
  EXPECT_EQ(stripText(), "Back online");
  EXPECT_EQ(stripColor(), QColor(0xFF0F766E));
  v.snapshot("offline_banner_online");
  ASSERT_TRUE(waitUntil([&] { return !v.property("offlineBannerHost", "shown").toBool(); }, 3000));
  // Its two seconds are a lower bound: a busy machine may hide it late, never early (a coarse
  // timer may fire up to 5% before its time).
  EXPECT_GE(clock.elapsed(), 1900);
  ASSERT_TRUE(waitUntil([&] { return stripHeight() == 0; }, 1000));
  EXPECT_EQ(v.property("offlineBannerHost", "contentTopInset").toDouble(), 24);
}

TEST_F(OfflineBanner, ALossWithinTheOnlineMessageTurnsRedAndTheTimerNeverHidesIt) {
  auto& v = host(false);
  ASSERT_TRUE(waitUntil([&] { return stripHeight() == 56; }, 1000));
  source_->set(true);
  ASSERT_TRUE(v.property("offlineBannerTimer", "running").toBool()) << "the online message counts";
  source_->set(false);
  EXPECT_EQ(stripText(), "You are offline");
  EXPECT_EQ(stripColor(), QColor(0xFFCF2A2A));
  // The first message's two seconds no longer run: nothing is left to hide it.
  settleQueuedCalls();
  EXPECT_FALSE(v.property("offlineBannerTimer", "running").toBool());
  EXPECT_TRUE(v.property("offlineBannerHost", "shown").toBool());
  EXPECT_EQ(stripHeight(), 56);
  source_->set(false);  // a repeat changes nothing
  EXPECT_EQ(stripText(), "You are offline");
}

}  // namespace
