// The onboarding page and the welcome view, offscreen.
#include "auth_page_fixture.h"
#include "support/dark_theme.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdlib>

namespace {

// The page has a wide and a narrow layout with different buttons, so the fixture remembers the
// size it opened and the helpers choose by it.
class OnboardingTest : public AuthPageFixture {
protected:
  // From 900 units of width on, the wide button shows its state by full opacity, the narrow one by
  // its `enabled` property. A missing button counts as not enabled.
  bool startEnabled() {
    auto* b = view->item(page.width() >= 900 ? "welcomeStartButton" : "onboardingNext");
    return b && (page.width() >= 900 ? b->opacity() == 1.0 : b->property("enabled").toBool());
  }
  // The brand's square tick: teal, with a white check mark through its middle.
  static constexpr QRgb kBrandTeal = 0xFF0F766E;
  // What the window shows inside the terms box, beside its middle (clear of the check mark's
  // stroke), read from the pixels.
  QRgb markMiddle() {
    QQuickItem* mark = view->item("checkBoxMark");
    // Zero is fully transparent black, which cannot equal the opaque brand colour.
    if (!mark) return 0;
    view->settle();
    const QImage shot = view->window()->grabWindow();
    // The grabbed picture is in device pixels and the item's position in window units: at a ratio
    // of 2, the point (10, 20) is pixel (20, 40).
    const QPointF at = mark->mapToScene(QPointF(mark->width() * 0.5, mark->height() * 0.3)) *
                       shot.devicePixelRatio();
    return shot.pixelColor(at.toPoint()).rgba();
  }
  void openPage(QSize size) {
    // Stored for `startEnabled()`, which picks the button by this width.
    page = size;
    loadPage("OnboardingPage", {}, size);
  }
  QSize page;
};

TEST_F(OnboardingTest, TheStartWaitsForTheTermsAndLeadsToASignInPageThatCanGoBack) {
  // One size on each side of the 900 limit.
  for (QSize size : {QSize(1280, 820), QSize(480, 820)}) {
    // An entry left by the first size would satisfy the wait at the end of the second.
    opened.clear();
    openPage(size);
    EXPECT_FALSE(startEnabled()) << size.width();
    EXPECT_NE(markMiddle(), kBrandTeal) << "an unticked box is filled";
    ASSERT_TRUE(view->click("checkBoxMark"));
    view->settle();
    EXPECT_TRUE(startEnabled()) << size.width();
    EXPECT_EQ(markMiddle(), kBrandTeal) << "the tick is not the brand's filled square";
    // A second click takes the tick away again, and the button has to follow in that direction
    // too.
    ASSERT_TRUE(view->click("checkBoxMark"));
    view->settle();
    EXPECT_FALSE(startEnabled());
    // A tap while disabled does nothing.
    view->click(size.width() >= 900 ? "welcomeStartButton" : "onboardingNext");
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(view->click("checkBoxMark"));
    snapshot(size.width() >= 900 ? "onboarding_wide" : "onboarding_narrow");
    ASSERT_TRUE(view->click(size.width() >= 900 ? "welcomeStartButton" : "onboardingNext"));
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.last(), "signIn|||0");
  }
  // Stored for the next start; this run's flag stays as loaded.
  EXPECT_TRUE(world().termsAccepted);
  EXPECT_FALSE(mainEntryAppController().termsAccepted());
}

TEST_F(OnboardingTest, InTheDarkThemeTheLogoAndTheEmptyTermsBoxShowOnThePage) {
  // In place before any page is loaded, and held for both sizes.
  const DarkThemeScope dark;
  for (QSize size : {QSize(1280, 820), QSize(480, 820)}) {
    openPage(size);
    view->settle();
    const QImage shot = view->window()->grabWindow();
    const qreal ratio = shot.devicePixelRatio();
    const auto at = [&](QQuickItem* item, QPointF p) {
      return shot.pixelColor((item->mapToScene(p) * ratio).toPoint());
    };
    // Whether some pixel along the line from `from` to `to` (in the item's units) stands out
    // from what lies beside the item.
    const auto standsOut = [&](QQuickItem* item, QPointF from, QPointF to) {
      // The reference colour is taken six units to the left of the item, at half its height, where
      // the bare page shows.
      const QColor page = at(item, QPointF(-6, item->height() / 2));
      // Steps of 0.02 give about fifty samples along the line, close enough to meet a thin border.
      // Lightness runs from 0 to 255, so beside a page of 20 a pixel needs more than 80.
      for (qreal t = 0; t <= 1; t += 0.02)
        if (std::abs(at(item, from + (to - from) * t).lightness() - page.lightness()) > 60)
          return true;
      return false;
    };
    QQuickItem* mark = view->item("checkBoxMark");
    QQuickItem* logo = view->item(size.width() >= 900 ? "welcomeLogo" : "onboardingLogo");
    ASSERT_TRUE(mark && logo) << size.width();
    // From the left edge inwards over 30 percent of the width: the line has to cross the box's
    // border.
    EXPECT_TRUE(standsOut(mark, QPointF(0, mark->height() / 2),
                          QPointF(mark->width() * 0.3, mark->height() / 2)))
        << "the empty box is lost on the dark page at " << size.width();
    EXPECT_TRUE(
        standsOut(logo, QPointF(logo->width() / 2, 0), QPointF(logo->width() / 2, logo->height())))
        << "the logo is lost on the dark page at " << size.width();
    snapshot(size.width() >= 900 ? "onboarding_wide_dark" : "onboarding_narrow_dark");
  }
}

TEST_F(OnboardingTest, TheMarkedPartsOfTheTermsOpenTheCookiesNoticeAndThePrivacyPolicy) {
  openPage({1280, 820});
  auto* terms = view->item("checkBoxText");
  ASSERT_NE(terms, nullptr);
  EXPECT_TRUE(terms->property("text").toString().contains("cookies notice"));
  // Called directly with the index of the marked part, 0 for the cookies notice and 1 for the
  // policy. The argument is a QVariant because that is how an untyped QML function takes its
  // parameters.
  QMetaObject::invokeMethod(terms, "tapPart", Q_ARG(QVariant, 0));
  QMetaObject::invokeMethod(terms, "tapPart", Q_ARG(QVariant, 1));
  EXPECT_EQ(opened, (QStringList{"web|https://www.example/en/cookies|cookies_notice",
                                 "web|https://www.example/en/privacy-policy|privacy_policy"}));
}

TEST_F(OnboardingTest, AfterAcceptanceTheNextStartShowsNoTermsAndAnEnabledButton) {
  world().termsAccepted = true;
  // Loads the stored answer into the controller; the page reads it from there, so this comes
  // before opening.
  runTask(mainEntryAppController().getOnboarding());
  openPage({1280, 820});
  EXPECT_EQ(view->item("termsCheckBox"), nullptr);
  EXPECT_TRUE(startEnabled());
  EXPECT_TRUE(view->item("welcomeBounce")->property("active").toBool());
  snapshot("onboarding_wide_accepted");
  // The store and the controller's loaded flag are both put back, because other tests expect the
  // terms to be shown.
  world().termsAccepted = false;
  runTask(mainEntryAppController().getOnboarding());
}

TEST_F(OnboardingTest, TheWelcomeButtonBouncesOnlyWhileItCanStart) {
  openPage({1280, 820});
  auto* bounce = view->item("welcomeBounce");
  // Long enough for a bounce to show itself if it ran without the tick.
  QTest::qWait(300);
  EXPECT_EQ(bounce->property("lift").toDouble(), 0.0);
  ASSERT_TRUE(view->click("checkBoxMark"));
  // The lift rises and falls, so the test waits for a moment when it is clearly above zero.
  ASSERT_TRUE(waitUntil([&] { return bounce->property("lift").toDouble() > 1.0; }, 1500));
  ASSERT_TRUE(view->click("checkBoxMark"));
  view->settle();
  // Taking the tick away brings the button back to rest, not just to a stop in mid-air.
  EXPECT_EQ(bounce->property("lift").toDouble(), 0.0);
}

TEST_F(OnboardingTest, TheBrandPanelShowsTheYearOfTheLocalClock) {
  load("DesktopAuthBrandPanel.qml", {}, {640, 820});
  EXPECT_EQ(view->text("brandCopyright"),
            QStringLiteral("© %1 Tarvo").arg(QDate::currentDate().year()));
  EXPECT_EQ(view->text("brandTitle"), "One workspace for your whole team");
  snapshot("brand_panel");
}

}  // namespace
