/*
 * Drives the update strip through two kinds of manager and checks what it shows. The first is a
 * real UpdateManager fed by a stub release server, so a check, a download, a failure and a retry
 * pass through real code before they reach the strip. The second is a small QML object whose
 * properties a test sets directly, which reaches one stage at once. The views load into one shared
 * engine, and items are looked up by object name. The strip slides and its marks fade, so tests
 * wait for `settled` or another condition before they read anything that moves.
 */
#include "release_kit.h"
#include "ui_kit/tests/kit_engine.h"

#include "support/async.h"
#include "support/qml_view.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <cmath>

namespace {
const QUrl bannerUrl(QStringLiteral("qrc:/Tarvo/Updater/UpdateBanner.qml"));

// The kit's engine, as the program draws the strip (its icons come from the kit). It lives as
// long as the test program, so no view outlives it.
QQmlEngine* bannerEngine() {
  // Built on the first call and then shared. `release` takes the engine away from its owning
  // pointer, so no destructor runs for it at exit, when the application object it depends on may
  // already be gone.
  static QQmlEngine* const engine = kitEngine().release();
  return engine;
}

// The view keeps a bare pointer to `manager`, so the manager has to outlive it: tests declare the
// manager first and the view after it. The width of 1100 is also the number the progress bar's
// width is measured against.
std::unique_ptr<QmlView> bannerFor(UpdateManager& manager) {
  return QmlView::fromUrl(bannerUrl,
                          {{QStringLiteral("manager"), QVariant::fromValue<QObject*>(&manager)},
                           {QStringLiteral("width"), 1100}},
                          bannerEngine());
}

// An item's `visible` property reads false while a parent is hidden, so this answers whether the
// item can be seen and not whether its own flag is set. A value that cannot be read becomes false
// as well.
bool visible(QmlView& view, const char* name) {
  return view.property(QString::fromLatin1(name), "visible").toBool();
}

// Names come back in the order of the list below, not in the order on screen, so an expected list
// must follow it: "laterButton" before "updateButton", "dismissButton" before "tryAgainButton".
QStringList shownButtons(QmlView& view) {
  QStringList shown;
  for (const char* name :
       {"laterButton", "updateButton", "restartButton", "dismissButton", "tryAgainButton"})
    if (visible(view, name)) shown << QString::fromLatin1(name);
  return shown;
}

// How many of the pixels an icon covers lie nearer `ink` than the `fill` it is drawn on.
int inkedPixels(QmlView& view, QQuickItem* icon, const QColor& ink, const QColor& fill) {
  // Sums the differences of the three channels and ignores alpha: black to white is 3 * 255 = 765,
  // and equal colours give 0.
  const auto distance = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
  };
  // The grabbed image is in device pixels while item positions are in logical ones, so each
  // position is multiplied by the image's ratio before it is looked up. At a ratio of 2 the point
  // (10, 5) reads pixel (20, 10).
  const QImage shot = view.window()->grabWindow();
  const QRectF box = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height()));
  int inked = 0;
  // Steps in logical pixels, taking one sample per step, so the count does not grow with the
  // screen's ratio. A box from 10.5 to 27.5 is walked from 10 to 26, which makes 17 columns.
  for (int y = int(box.top()); y < int(box.bottom()); ++y)
    for (int x = int(box.left()); x < int(box.right()); ++x) {
      const QColor c = shot.pixelColor(QPointF(QPointF(x, y) * shot.devicePixelRatio()).toPoint());
      // Antialiased edges blend both colours and go to the nearer one. A tie counts as fill, so an
      // ink equal to the fill gives 0 and fails the caller's threshold.
      if (distance(c, ink) < distance(c, fill)) ++inked;
    }
  return inked;
}

// Waits until the strip has slid to its full or empty height.
bool settled(QmlView& view, bool open) {
  return waitUntil(
      [&] {
        // The strip itself, or the one a staged view holds.
        QObject* strip = view.root()->property("banner").value<QObject*>();
        // A directly loaded strip has no `banner` property, which yields a null pointer and leaves
        // the root itself to be measured.
        const double h = (strip ? strip : view.root())->property("implicitHeight").toDouble();
        // The open height is 52 and is compared with a small tolerance. Closed must be exactly 0,
        // so a strip that is still a fraction of a pixel high counts as moving.
        return open ? std::abs(h - 52) < 0.01 : h == 0;
      },
      3000);
}

void offer(ReleaseEnvironment& env, UpdateManager& manager, const Json& required) {
  env.server.on(
      QStringLiteral("GET"), QStringLiteral("/api/app-releases/latest"),
      StubResponse::json(feedWith(entryFor(
          QStringLiteral("1.1.0"), 7, env.server.url(QStringLiteral("/files/a.tar.gz")).toString(),
          5 * 1024 * 1024 + 300000, required))));
  runTask(manager.checkForUpdate(), 10000);
}
}  // namespace

TEST(UpdateBannerView, IsCollapsedWhileThereIsNothingToShow) {
  ReleaseEnvironment env;
  UpdateManager manager(env.options());
  auto view = bannerFor(manager);
  ASSERT_TRUE(view->root());
  EXPECT_TRUE(settled(*view, false));
  EXPECT_FALSE(visible(*view, "updateBanner"));
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// `required` is what the feed says, while `tag` and `buttons` are what the strip must make of it.
struct OfferCase {
  const char* name;
  Json required;
  bool tag;
  QStringList buttons;
};

class UpdateBannerOffer : public ::testing::TestWithParam<OfferCase> {};

// The view exists before the offer is made, so the strip has to open by following the manager's
// change of status and not by reading a finished state on load.
TEST_P(UpdateBannerOffer, ShowsTheVersionSizeNotesAndTheAllowedButtons) {
  const auto& c = GetParam();
  ReleaseEnvironment env;
  UpdateManager manager(env.options());
  auto view = bannerFor(manager);
  offer(env, manager, c.required);
  ASSERT_EQ(manager.status(), UpdateStatus::updateAvailable);
  ASSERT_TRUE(settled(*view, true));
  EXPECT_EQ(view->text(QStringLiteral("updateTitle")),
            QStringLiteral("Version 1.1.0 is available"));
  EXPECT_EQ(view->text(QStringLiteral("updateDetail")), QStringLiteral("5.3 MB"));
  EXPECT_TRUE(visible(*view, "whatsNew"));
  EXPECT_EQ(view->root()->property("notes").toString(), QStringLiteral("Faster start-up"));
  EXPECT_EQ(visible(*view, "requiredTag"), c.tag);
  // Compares the whole list, so a "Later" button that should be withheld fails the test just as a
  // missing "Update" button does.
  EXPECT_EQ(shownButtons(*view), c.buttons);
  view->snapshot(QStringLiteral("update_banner_available_") + QString::fromLatin1(c.name));
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// A feed that does not say whether the update is required is treated strictly for the buttons,
// with no "Later", but the strip does not claim it is required, so the tag stays hidden. Only an
// explicit false brings "Later".
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateBannerOffer,
    ::testing::Values(OfferCase{"required", true, true, {QStringLiteral("updateButton")}},
                      OfferCase{"unsaid", nullptr, false, {QStringLiteral("updateButton")}},
                      OfferCase{"optional",
                                false,
                                false,
                                {QStringLiteral("laterButton"), QStringLiteral("updateButton")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateBannerView, LaterHidesTheStrip) {
  ReleaseEnvironment env;
  UpdateManager manager(env.options());
  auto view = bannerFor(manager);
  offer(env, manager, false);
  ASSERT_TRUE(settled(*view, true));
  ASSERT_TRUE(view->click(QStringLiteral("laterButton")));
  // Read straight after the click: the status changes within the click itself, and only the slide
  // that follows needs waiting for.
  EXPECT_EQ(manager.status(), UpdateStatus::initial);
  EXPECT_TRUE(settled(*view, false));
}

TEST(UpdateBannerView, ShowsDownloadProgressThenTheRestartButton) {
  ReleaseEnvironment env;
  const QByteArray archive = releaseArchive(QStringLiteral("1.1.0"), 7, env.scratch());
  // The download's path is given its own answer after this, and again before the retry. The later
  // registration is the one that must be served, so these calls have to keep their order.
  env.publish(QStringLiteral("1.1.0"), 7, archive, env.key.sign(archive));
  // The archive stops after a quarter of its announced length.
  env.server.on(QStringLiteral("GET"), QStringLiteral("/files/tarvo-1.1.0.tar.gz"),
                StubResponse::bytes(archive)
                    .withHeader("Content-Length", QByteArray::number(archive.size()))
                    .stallingBody(archive.size() / 4));
  UpdateManager manager(env.options());
  // Whatever happens, the download ends before the manager goes away.
  const auto finish = qScopeGuard([&] {
    // A failed ASSERT leaves the test early with the download still stalled. Locals are destroyed
    // in reverse order, so the view goes first, then this guard runs, and the manager and the
    // server it needs are still alive.
    env.server.abortConnections();
    waitUntil([&] { return manager.status() != UpdateStatus::updating; }, 10000);
  });
  auto view = bannerFor(manager);
  runTask(manager.checkForUpdate(), 10000);
  ASSERT_TRUE(settled(*view, true));
  ASSERT_TRUE(view->click(QStringLiteral("updateButton")));
  // The quarter is an integer division, so progress can stop just under 0.25: of 1001 bytes 250
  // arrive, which is 0.2498. Waiting for 0.24 leaves room for that and still proves that nearly
  // all the served bytes were counted.
  ASSERT_TRUE(waitUntil([&] { return manager.progress() >= 0.24; }, 10000));
  EXPECT_EQ(manager.status(), UpdateStatus::updating);
  EXPECT_EQ(view->text(QStringLiteral("updateTitle")), QStringLiteral("Downloading update"));
  EXPECT_EQ(view->text(QStringLiteral("updateDetail")),
            QStringLiteral("%1%").arg(qRound(manager.progress() * 100)));
  EXPECT_TRUE(visible(*view, "progressBar"));
  EXPECT_TRUE(shownButtons(*view).isEmpty());
  // The bar may still be moving towards its width, so this polls until it is within one pixel of
  // its share: about 275 of 1100 at a quarter.
  EXPECT_TRUE(waitUntil(
      [&] {
        return std::abs(view->property(QStringLiteral("progressBar"), "width").toDouble() -
                        1100 * manager.progress()) < 1;
      },
      3000));
  view->snapshot(QStringLiteral("update_banner_downloading"));

  // The stalled download is cut off: the failure line offers dismiss and try again.
  env.server.abortConnections();
  // Closing the connection is what ends the stall. The manager notices it in its own time, so the
  // texts below are read after the status has become an error.
  ASSERT_TRUE(waitUntil([&] { return manager.status() == UpdateStatus::error; }, 10000));
  EXPECT_EQ(view->text(QStringLiteral("updateTitle")), QStringLiteral("Update failed"));
  // The connection closed early: the short download is caught by its length.
  EXPECT_EQ(
      view->text(QStringLiteral("updateDetail")),
      QStringLiteral("Update failed: Exception: The download has %1 bytes, the release has %2")
          .arg(archive.size() / 4)
          .arg(archive.size()));
  EXPECT_EQ(shownButtons(*view),
            (QStringList{QStringLiteral("dismissButton"), QStringLiteral("tryAgainButton")}));
  view->snapshot(QStringLiteral("update_banner_failed"));

  // Try again, now served whole.
  env.server.on(QStringLiteral("GET"), QStringLiteral("/files/tarvo-1.1.0.tar.gz"),
                StubResponse::bytes(archive));
  // The same manager and view carry on from the failure, which shows that an error leaves nothing
  // behind that blocks a second download.
  ASSERT_TRUE(view->click(QStringLiteral("tryAgainButton")));
  ASSERT_TRUE(waitUntil([&] { return manager.status() == UpdateStatus::readyToRestart; }, 15000))
      << manager.errorMessage().value_or(QString()).toStdString();
  EXPECT_EQ(view->text(QStringLiteral("updateTitle")), QStringLiteral("Update ready"));
  EXPECT_EQ(view->text(QStringLiteral("updateDetail")),
            QStringLiteral("Restart to finish installing"));
  EXPECT_EQ(shownButtons(*view), QStringList{QStringLiteral("restartButton")});
  view->snapshot(QStringLiteral("update_banner_ready"));
}

TEST(UpdateBannerView, UsesTheTranslatorItIsGiven) {
  ReleaseEnvironment env;
  UpdateManager manager(env.options());
  // This translator returns the key and its arguments in brackets instead of a sentence, so the
  // title reveals which key was asked for and what was passed: key "app_update_available" with
  // "1.1.0" gives "[app_update_available:1.1.0]".
  auto view = QmlView::fromText(R"(
import QtQuick
import Tarvo.Updater
UpdateBanner {
  width: 1000
  tr: function (key, args) { return "[" + key + (args ? ":" + args.join(",") : "") + "]" }
})",
                                {}, bannerEngine());
  ASSERT_TRUE(view->root());
  // The manager arrives after loading here, so the strip also has to cope with having none at
  // first. The title is read without waiting for the slide because the text does not depend on the
  // height.
  view->root()->setProperty("manager", QVariant::fromValue<QObject*>(&manager));
  offer(env, manager, false);
  EXPECT_EQ(view->text(QStringLiteral("updateTitle")),
            QStringLiteral("[app_update_available:1.1.0]"));
}

namespace {

// The banner driven by a stand-in for the manager, one stage at a time.
std::unique_ptr<QmlView> stagedBanner() {
  return QmlView::fromText(R"(
import QtQuick
import Tarvo.Updater
Item {
    width: 1100; height: 60
    property alias manager: fake
    property alias banner: strip
    QtObject {
        id: fake
        property int status: 0
        property string version: "2.4.0"
        property real fileSize: 0
        property string releaseNotes: ""
        property var updateRequired: false
        property real progress: 0
        property string errorMessage: ""
        function requestUpdate() {}
        function requestDismiss() {}
        function requestRestart() {}
    }
    UpdateBanner { id: strip; width: parent.width; manager: fake }
}
)",
                           {}, bannerEngine());
}

struct StageCase {
  const char* name;
  QVariantMap manager;
  QString title;
  QString detail;
  const char* mark;
  QStringList buttons;
  bool tag = false;
  bool whatsNew = false;
};

class UpdateBannerStage : public ::testing::TestWithParam<StageCase> {};

TEST_P(UpdateBannerStage, ShowsItsMarkTextsAndButtons) {
  const StageCase& c = GetParam();
  auto view = stagedBanner();
  ASSERT_TRUE(view->root());
  QObject* fake = view->root()->property("manager").value<QObject*>();
  // The map is walked in key order, not in the order a case lists its entries, so "errorMessage"
  // is set before "status" but "updateRequired" after it. The strip has to end up the same either
  // way.
  for (auto it = c.manager.begin(); it != c.manager.end(); ++it)
    fake->setProperty(it.key().toLatin1(), it.value());
  ASSERT_TRUE(settled(*view, true));
  // The old mark has faded out and the new one in.
  ASSERT_TRUE(waitUntil(
      [&] {
        // During the fade two marks can be visible together. Requiring exactly one, at full
        // opacity, rules out both the middle of the fade and a wrong mark that has already
        // settled.
        int shown = 0;
        for (const char* m : {"markArrow", "markRing", "markCheck", "markExclamation"})
          shown += visible(*view, m) ? 1 : 0;
        return shown == 1 && view->property(QString::fromLatin1(c.mark), "opacity") == 1.0;
      },
      2000));
  EXPECT_EQ(view->text(QStringLiteral("updateTitle")), c.title);
  EXPECT_EQ(view->text(QStringLiteral("updateDetail")), c.detail);
  // With no detail the item itself must be hidden, not merely blank.
  EXPECT_EQ(visible(*view, "updateDetail"), !c.detail.isEmpty());
  EXPECT_EQ(shownButtons(*view), c.buttons);
  EXPECT_EQ(visible(*view, "requiredTag"), c.tag);
  EXPECT_EQ(visible(*view, "whatsNew"), c.whatsNew);
  view->settle();
  // Every mark but the ring is an icon of the set, drawn in the mark's ink over its disc.
  if (QString::fromLatin1(c.mark) != QStringLiteral("markRing")) {
    QQuickItem* icon = view->item(QString::fromLatin1(c.mark));
    ASSERT_TRUE(icon);
    // Status 1 is Image.Ready. Before that the icon has no pixels to count, and the settling after
    // it lets the loaded icon reach the window before the grab.
    ASSERT_TRUE(waitUntil([&] { return icon->property("status").toInt() == 1; }));
    view->settle();
    QQuickItem* mark = icon->parentItem();
    // The disc as drawn (its pale fill lies over the white strip), just inside its left edge.
    const QImage shot = view->window()->grabWindow();
    // Samples 4 logical pixels in from the left edge at half height, where the disc is drawn but
    // the icon is not. The sampled colour then serves as the fill the ink is told apart from.
    const QColor disc = shot.pixelColor(
        (mark->mapToScene(QPointF(4, mark->height() / 2)) * shot.devicePixelRatio()).toPoint());
    const int inked = inkedPixels(*view, icon, mark->property("ink").value<QColor>(), disc);
    EXPECT_GT(inked, 10) << "the mark shows " << inked << " pixels in its ink";
  }
  view->snapshot(QStringLiteral("update_banner_stage_") + QString::fromLatin1(c.name));
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// The numbers show the formatting: 1572864 / 1048576 is "1.5 MB", 0.456 rounds to "46%", and a
// progress of 0 still reads "0%". A file size left at 0 gives no detail text. Notes made of spaces
// alone count as none, so "whatsNew" stays hidden there, while notes with text between the blanks
// show it.
INSTANTIATE_TEST_SUITE_P(
    Stages, UpdateBannerStage,
    ::testing::Values(
        StageCase{"available",
                  {{"status", 2}, {"fileSize", 1572864}, {"releaseNotes", "  Faster sync \n"}},
                  "Version 2.4.0 is available",
                  "1.5 MB",
                  "markArrow",
                  {"laterButton", "updateButton"},
                  false,
                  true},
        StageCase{"available_required",
                  {{"status", 2}, {"updateRequired", true}, {"releaseNotes", "   "}},
                  "Version 2.4.0 is available",
                  "",
                  "markArrow",
                  {"updateButton"},
                  true,
                  false},
        StageCase{"downloading",
                  {{"status", 3}, {"progress", 0.456}},
                  "Downloading update",
                  "46%",
                  "markRing",
                  {}},
        StageCase{"downloading_starting",
                  {{"status", 3}, {"progress", 0}},
                  "Downloading update",
                  "0%",
                  "markRing",
                  {}},
        StageCase{"ready",
                  {{"status", 4}},
                  "Update ready",
                  "Restart to finish installing",
                  "markCheck",
                  {"restartButton"}},
        StageCase{"failed",
                  {{"status", 5}, {"errorMessage", "Disk full"}},
                  "Update failed",
                  "Disk full",
                  "markExclamation",
                  {"dismissButton", "tryAgainButton"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateBannerView, TheRestartButtonLeadsWithTheRestartIconInItsLabelsColour) {
  auto view = stagedBanner();
  ASSERT_TRUE(view->root());
  view->root()->property("manager").value<QObject*>()->setProperty("status", 4);
  ASSERT_TRUE(settled(*view, true));
  QQuickItem* icon = view->item(QStringLiteral("restartButtonIcon"));
  QQuickItem* label = nullptr;
  ASSERT_TRUE(icon);
  // Image.Ready: the catalogue knows the name.
  ASSERT_TRUE(
      waitUntil([&] { return icon->property("status").toInt() == 1 && icon->isVisible(); }));
  view->settle();
  // The label is found as the icon's sibling, and the last one found wins. This relies on the icon
  // and the label being the only items in their parent; another child there could be taken for the
  // label.
  for (QQuickItem* sibling : icon->parentItem()->childItems())
    if (sibling != icon) label = sibling;
  ASSERT_TRUE(label);
  // Both edges are mapped to the scene, so the comparison holds however the two are nested: the
  // icon must end before the label begins.
  EXPECT_LT(icon->mapToScene(QPointF(icon->width(), 0)).x(), label->mapToScene(QPointF()).x());
  EXPECT_EQ(icon->width(), 17);

  // The icon's strokes take the label's colour over the button's green: more of its pixels lie
  // nearer the label's colour than the button's than a stray edge could give.
  const QColor ink = label->property("color").value<QColor>();
  const QColor fill = view->property(QStringLiteral("restartButton"), "color").value<QColor>();
  const int inked = inkedPixels(*view, icon, ink, fill);
  EXPECT_GT(inked, 30) << "the icon shows " << inked << " pixels in the label's colour";
}

TEST(UpdateBannerView, ProgressBeyondTheEndFillsTheBarAndRipplesStandStillWhenMotionIsReduced) {
  auto view = stagedBanner();
  QObject* fake = view->root()->property("manager").value<QObject*>();
  fake->setProperty("status", 3);
  fake->setProperty("progress", 1.2);
  // Unclamped, a progress of 1.2 would make the bar 1.2 * 1100 = 1320 wide and run past the strip.
  // It must stop at exactly 1100.
  ASSERT_TRUE(waitUntil(
      [&] { return view->property(QStringLiteral("progressBar"), "width").toDouble() == 1100; },
      2000));
  EXPECT_FALSE(view->property(QStringLiteral("markRing"), "spinning").toBool());

  fake->setProperty("status", 2);
  ASSERT_TRUE(settled(*view, true));
  QObject* ripples = view->find(QStringLiteral("updateRipples"));
  ASSERT_TRUE(ripples);
  EXPECT_TRUE(ripples->property("running").toBool());
  // `running` is read at once after each change, with no wait, so it must follow `reduceMotion`
  // directly. Setting it back to false shows that the ripples resume and were not stopped for
  // good.
  view->root()->property("banner").value<QObject*>()->setProperty("reduceMotion", true);
  EXPECT_FALSE(ripples->property("running").toBool());
  view->root()->property("banner").value<QObject*>()->setProperty("reduceMotion", false);
  EXPECT_TRUE(ripples->property("running").toBool());
}

}  // namespace
