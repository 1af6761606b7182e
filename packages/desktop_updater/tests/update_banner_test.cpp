#include "release_kit.h"

#include "support/async.h"
#include "support/qml_view.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <QScopeGuard>

namespace {
const QUrl bannerUrl(QStringLiteral("qrc:/Tarvo/Updater/UpdateBanner.qml"));

std::unique_ptr<QmlView> bannerFor(UpdateManager& manager) {
  return QmlView::fromUrl(bannerUrl,
                          {{QStringLiteral("manager"), QVariant::fromValue<QObject*>(&manager)},
                           {QStringLiteral("width"), 1100}});
}

bool visible(QmlView& view, const char* name) {
  return view.property(QString::fromLatin1(name), "visible").toBool();
}

QStringList shownButtons(QmlView& view) {
  QStringList shown;
  for (const char* name :
       {"laterButton", "updateButton", "restartButton", "dismissButton", "tryAgainButton"})
    if (visible(view, name)) shown << QString::fromLatin1(name);
  return shown;
}

// Waits until the strip has slid to its full or empty height.
bool settled(QmlView& view, bool open) {
  return waitUntil(
      [&] {
        const double h = view.root()->property("implicitHeight").toDouble();
        return open ? std::abs(h - 52 * 0.85) < 0.01 : h == 0;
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

struct OfferCase {
  const char* name;
  Json required;
  bool tag;
  QStringList buttons;
};

class UpdateBannerOffer : public ::testing::TestWithParam<OfferCase> {};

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
  EXPECT_EQ(view->text(QStringLiteral("releaseNotes")), QStringLiteral("Faster start-up"));
  EXPECT_EQ(visible(*view, "requiredTag"), c.tag);
  EXPECT_EQ(shownButtons(*view), c.buttons);
  view->snapshot(QStringLiteral("update_banner_available_") + QString::fromLatin1(c.name));
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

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
  EXPECT_EQ(manager.status(), UpdateStatus::initial);
  EXPECT_TRUE(settled(*view, false));
}

TEST(UpdateBannerView, ShowsDownloadProgressThenTheRestartButton) {
  ReleaseEnvironment env;
  const QByteArray archive = releaseArchive(QStringLiteral("1.1.0"), 7, env.scratch());
  env.publish(QStringLiteral("1.1.0"), 7, archive, env.key.sign(archive));
  // The archive stops after a quarter of its announced length.
  env.server.on(QStringLiteral("GET"), QStringLiteral("/files/tarvo-1.1.0.tar.gz"),
                StubResponse::bytes(archive)
                    .withHeader("Content-Length", QByteArray::number(archive.size()))
                    .stallingBody(archive.size() / 4));
  UpdateManager manager(env.options());
  // Whatever happens, the download ends before the manager goes away.
  const auto finish = qScopeGuard([&] {
    env.server.abortConnections();
    waitUntil([&] { return manager.status() != UpdateStatus::updating; }, 10000);
  });
  auto view = bannerFor(manager);
  runTask(manager.checkForUpdate(), 10000);
  ASSERT_TRUE(settled(*view, true));
  ASSERT_TRUE(view->click(QStringLiteral("updateButton")));
  ASSERT_TRUE(waitUntil([&] { return manager.progress() >= 0.24; }, 10000));
  EXPECT_EQ(manager.status(), UpdateStatus::updating);
  EXPECT_EQ(view->text(QStringLiteral("updateTitle")), QStringLiteral("Downloading update"));
  EXPECT_EQ(view->text(QStringLiteral("updateDetail")),
            QStringLiteral("%1%").arg(qRound(manager.progress() * 100)));
  EXPECT_TRUE(visible(*view, "progressBar"));
  EXPECT_TRUE(shownButtons(*view).isEmpty());
  EXPECT_TRUE(waitUntil(
      [&] {
        return std::abs(view->property(QStringLiteral("progressBar"), "width").toDouble() -
                        1100 * manager.progress()) < 1;
      },
      3000));
  view->snapshot(QStringLiteral("update_banner_downloading"));

  // The stalled download is cut off: the failure line offers dismiss and try again.
  env.server.abortConnections();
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
  auto view = QmlView::fromText(R"(
import QtQuick
import Tarvo.Updater
UpdateBanner {
  width: 1000
  tr: function (key, args) { return "[" + key + (args ? ":" + args.join(",") : "") + "]" }
})",
                                {}, nullptr);
  ASSERT_TRUE(view->root());
  view->root()->setProperty("manager", QVariant::fromValue<QObject*>(&manager));
  offer(env, manager, false);
  EXPECT_EQ(view->text(QStringLiteral("updateTitle")),
            QStringLiteral("[app_update_available:1.1.0]"));
}
