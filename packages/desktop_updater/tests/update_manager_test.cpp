/*
 * Drives UpdateManager through whole updates against a stub server, a temporary install folder and
 * a signing key, all held by ReleaseEnvironment. A test first publishes a release or a broken
 * variant of one, then runs checkForUpdate, startUpdate and, where it matters, restartApp, in that
 * order, since each step builds on the state the previous one left. Results are read from the
 * manager's status and message, the files on disk, the number of archive requests, and the exit
 * code and command line the environment records.
 */
#include "release_kit.h"

#include "desktop_updater/services/release_archive.h"
#include "desktop_updater/services/update_lifecycle.h"
#include "support/async.h"

#include <gtest/gtest.h>
#include <QFileInfo>

namespace {
// Records every status the manager passes through, without repeats, and every progress value.
struct Recorder {
  // The connection lasts as long as the manager and its lambda holds this, so a recorder must not
  // be moved or copied, and must outlive the last change the manager reports.
  explicit Recorder(UpdateManager& m) {
    QObject::connect(&m, &UpdateManager::changed, &m, [this, &m] {
      // Only neighbours are compared: a progress change under the same status adds no second
      // status, but a status that comes back later is recorded again.
      if (statuses.isEmpty() || statuses.back() != m.status()) statuses.append(m.status());
      if (progress.isEmpty() || progress.back() != m.progress()) progress.append(m.progress());
    });
  }
  QList<UpdateStatus> statuses;
  QList<double> progress;
};
}  // namespace

TEST(UpdateManagerFlow, ChecksDownloadsVerifiesPreparesAndRestartsIntoTheNewRelease) {
  ReleaseEnvironment env;
  env.publishSigned(QStringLiteral("1.1.0"), 7);
  UpdateManager manager(env.options());
  Recorder rec(manager);

  runTask(manager.checkForUpdate(), 10000);
  ASSERT_EQ(manager.status(), UpdateStatus::updateAvailable);
  ASSERT_TRUE(manager.updateInfo().has_value());
  EXPECT_EQ(manager.updateInfo()->buildNumber, QStringLiteral("7"));

  runTask(manager.startUpdate(), 20000);
  ASSERT_EQ(manager.status(), UpdateStatus::readyToRestart)
      << manager.errorMessage().value_or(QString()).toStdString();
  // The list begins with checking, not initial, because nothing is recorded before the first
  // change signal.
  EXPECT_EQ(rec.statuses,
            (QList<UpdateStatus>{UpdateStatus::checking, UpdateStatus::updateAvailable,
                                 UpdateStatus::updating, UpdateStatus::readyToRestart}));
  // Progress rose from 0 to 1 in steps.
  ASSERT_GE(rec.progress.size(), 2);
  EXPECT_EQ(rec.progress.back(), 1.0);
  // Progress may never fall back: 0, 0.5, 1 passes, while 0, 1, 0 would fail.
  EXPECT_TRUE(std::is_sorted(rec.progress.begin(), rec.progress.end()));

  // Everything lives in the private folder, under names nobody can guess.
  EXPECT_EQ(QFileInfo(env.workDir()).permissions() & 0x0077, 0);
  // Both are optional and are dereferenced below, so the test stops here if either is missing.
  ASSERT_TRUE(manager.zipPath() && manager.scriptPath());
  // The added slash makes this a real folder test: without it, a sibling whose name merely begins
  // with the folder's name would match too.
  EXPECT_TRUE(manager.zipPath()->startsWith(env.workDir() + '/'));
  EXPECT_TRUE(manager.scriptPath()->startsWith(env.workDir() + '/'));
  const auto cache = parseJson(readAll(manager.cacheFilePath()));
  ASSERT_TRUE(cache.has_value());
  EXPECT_EQ((*cache)["version"], "1.1.0");
  // The feed gave the build as the number 7, but the cache keeps it as text, as UpdateInfo does.
  EXPECT_EQ((*cache)["buildNumber"], "7");
  // The installed program is untouched until the restart.
  EXPECT_TRUE(readAll(env.installDir() + "/tarvo").contains("1.0.0"));

  runTask(manager.restartApp(), 5000);
  // restartApp only records its exit and launch in the environment here, so the test process lives
  // on and can run the helper itself.
  EXPECT_EQ(env.exitCode, 0);
  // The helper installed with the program is started, never anything in the member's cache.
  EXPECT_EQ(env.launched,
            (QStringList{env.helperPath(), QStringLiteral("restart"), env.launched.value(2),
                         *manager.zipPath(), *manager.zipPath() + ".sig",
                         QDir::cleanPath(env.installDir()), QStringLiteral("tarvo")}));
  // The list above compared this element with itself, so the process id is really checked only
  // here.
  EXPECT_EQ(env.launched.value(2).toLongLong(), QCoreApplication::applicationPid());
  // Read before the helper runs, because the swap replaces the whole folder and the old content is
  // needed for the comparison.
  const QByteArray settings = readAll(env.installDir() + "/tarvo-settings.json");

  // The helper, run for real against the fake install tree, checks the archive again, swaps in
  // the new release and starts it.
  const CommandRun run = runLaunched(env.launched);
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(readAll(env.installDir() + "/release.json").contains("1.1.0"));
  EXPECT_EQ(readAll(env.installDir() + "/lib/libcore.so").size(), 200000);
  EXPECT_EQ(readAll(env.installDir() + "/tarvo-settings.json"), settings)
      << "the deployment's settings are carried over";
  // Polled instead of read once, because the new program is started by the helper and may write
  // its file after the helper has ended.
  EXPECT_TRUE(
      waitUntil([&] { return readAll(env.installDir() + "/ran").contains("1.1.0"); }, 5000));
  // Only the new folder remains, nothing else of the swap.
  EXPECT_EQ(entriesOf(env.installParent()), QStringList{QStringLiteral("Tarvo")});
}

TEST(UpdateManagerFlow, ACachedPreparationGoesStraightToReadyToRestart) {
  ReleaseEnvironment env;
  env.publishSigned(QStringLiteral("1.1.0"), 7);
  {
    // The first manager is destroyed at the end of this block, so the second can learn of the
    // preparation only from what lies on disk.
    UpdateManager first(env.options());
    runTask(first.checkForUpdate(), 10000);
    runTask(first.startUpdate(), 20000);
    ASSERT_EQ(first.status(), UpdateStatus::readyToRestart);
  }
  const int downloads = env.archiveRequests();
  UpdateManager second(env.options());
  Recorder rec(second);
  runTask(second.checkForUpdate(), 10000);
  // The status updateAvailable is missing on purpose: a usable cache skips the offer, and the
  // unchanged request count below shows that nothing was fetched again.
  EXPECT_EQ(rec.statuses,
            (QList<UpdateStatus>{UpdateStatus::checking, UpdateStatus::readyToRestart}));
  EXPECT_EQ(env.archiveRequests(), downloads);

  // A vanished unpack folder makes the cache useless: it is deleted and the offer comes back.
  QDir(*second.extractPath()).removeRecursively();
  UpdateManager third(env.options());
  runTask(third.checkForUpdate(), 10000);
  EXPECT_EQ(third.status(), UpdateStatus::updateAvailable);
  // The check itself removes the stale cache file, before startUpdate is called.
  EXPECT_FALSE(QFileInfo::exists(third.cacheFilePath()));
}

struct Refusal {
  // Becomes part of the test's name, so it may hold only letters and digits.
  const char* name;
  std::function<void(ReleaseEnvironment&)> publish;
  // Only the start of the message after "Update failed: Exception: ", so a text with changing
  // numbers or details can still be matched.
  const char* message;
};

class UpdateRefusals : public ::testing::TestWithParam<Refusal> {};

// Each case must pass the check and fail only in startUpdate, which has to clean up after itself:
// no cache file, no archive path and an empty private folder.
TEST_P(UpdateRefusals, AreReportedAndLeaveTheProgramUntouchedAndARetryDownloadsAgain) {
  ReleaseEnvironment env;
  GetParam().publish(env);
  UpdateManager manager(env.options());
  runTask(manager.checkForUpdate(), 10000);
  ASSERT_EQ(manager.status(), UpdateStatus::updateAvailable);
  // Taken after the check and before the update, so that any change to the program file shows up
  // as a difference below.
  const QByteArray before = readAll(env.installDir() + "/tarvo");

  runTask(manager.startUpdate(), 20000);
  EXPECT_EQ(manager.status(), UpdateStatus::error);
  EXPECT_TRUE(manager.errorMessage().value_or(QString()).startsWith(
      QStringLiteral("Update failed: Exception: ") + QString::fromUtf8(GetParam().message)))
      << manager.errorMessage().value_or(QString()).toStdString();
  EXPECT_EQ(readAll(env.installDir() + "/tarvo"), before);
  EXPECT_FALSE(QFileInfo::exists(manager.cacheFilePath()));
  EXPECT_FALSE(manager.zipPath().has_value());
  // Nothing of the refused release is left in the private folder.
  EXPECT_EQ(QDir(env.workDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

  const int downloads = env.archiveRequests();
  runTask(manager.startUpdate(), 20000);
  EXPECT_EQ(manager.status(), UpdateStatus::error);
  // A case refused before the archive was requested counts 0 here and has no second request to
  // expect. Otherwise one attempt must add exactly one, for example from 1 to 2, which shows that
  // the refused archive is not used again.
  if (downloads > 0) {
    EXPECT_EQ(env.archiveRequests(), downloads + 1) << "a retry fetches the archive again";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateRefusals,
    ::testing::Values(
        Refusal{"BadSignature",
                [](ReleaseEnvironment& env) {
                  const QByteArray archive =
                      releaseArchive(QStringLiteral("1.1.0"), 7, env.scratch());
                  // The right key signs one byte more than is published, so the content does not
                  // match the signature.
                  env.publish(QStringLiteral("1.1.0"), 7, archive, env.key.sign(archive + "x"));
                },
                "The release signature is not valid"},
        Refusal{"SignedByAnotherKey",
                [](ReleaseEnvironment& env) {
                  SigningKey other;
                  const QByteArray archive =
                      releaseArchive(QStringLiteral("1.1.0"), 7, env.scratch());
                  // The signature fits the archive, but its key is not the one the environment is
                  // set up with.
                  env.publish(QStringLiteral("1.1.0"), 7, archive, other.sign(archive));
                },
                "The release signature is not valid"},
        Refusal{"TruncatedDownload",
                [](ReleaseEnvironment& env) {
                  const QByteArray archive =
                      releaseArchive(QStringLiteral("1.1.0"), 7, env.scratch());
                  // Half the archive is served, while the entry gives the full size and the
                  // signature covers the full archive. The expected message is about the length,
                  // so the size is checked before the signature.
                  env.publish(QStringLiteral("1.1.0"), 7, archive.left(archive.size() / 2),
                              env.key.sign(archive), nullptr, archive.size());
                },
                "The download has "},
        Refusal{"OlderReleaseInsideANewerEntry",
                [](ReleaseEnvironment& env) {
                  // A correctly signed old release offered under a newer version's entry.
                  const QByteArray archive =
                      releaseArchive(QStringLiteral("0.9.0"), 1, env.scratch());
                  // The signature is valid for these bytes, so it cannot stop the update. What
                  // gives the release away is the 0.9.0 inside the archive against the 1.1.0 of
                  // the entry.
                  env.publish(QStringLiteral("1.1.0"), 7, archive, env.key.sign(archive));
                },
                "Installation failed"},
        Refusal{"ArchiveEscapingItsFolder",
                [](ReleaseEnvironment& env) {
                  // The archive is signed correctly and its release.json fits the entry, so only
                  // the second name is wrong. extract refuses a name with a ".." part, but it
                  // writes entries as it reads them, so the first may already be on disk and has
                  // to be cleaned up.
                  const QByteArray archive =
                      makeArchive({{QStringLiteral("Tarvo/release.json"),
                                    R"({"version":"1.1.0","build_number":7})"},
                                   {QStringLiteral("../escaped"), "x"}},
                                  env.scratch());
                  env.publish(QStringLiteral("1.1.0"), 7, archive, env.key.sign(archive));
                },
                "Installation failed"},
        Refusal{"PlainHttpAddress",
                [](ReleaseEnvironment& env) {
                  env.publishSigned(QStringLiteral("1.1.0"), 7);
                  Json entry =
                      entryFor(QStringLiteral("1.1.0"), 7,
                               QStringLiteral("http://127.0.0.1:%1/files/tarvo-1.1.0.tar.gz")
                                   .arg(env.server.port()),
                               100);
                  // Replaces the feed answer that publishSigned set up. The archive and its
                  // signature stay valid, so the refusal comes from the address alone.
                  env.server.on(QStringLiteral("GET"), QStringLiteral("/api/app-releases/latest"),
                                StubResponse::json(feedWith(entry)));
                },
                "The download address is not https"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateRefusalDetails, TheTruncatedDownloadNamesBothLengths) {
  ReleaseEnvironment env;
  const QByteArray archive = releaseArchive(QStringLiteral("1.1.0"), 7, env.scratch());
  // The served part, 1000 bytes, and the size named in the entry differ, and the message must give
  // both, in that order.
  env.publish(QStringLiteral("1.1.0"), 7, archive.left(1000), env.key.sign(archive), nullptr,
              archive.size());
  UpdateManager manager(env.options());
  runTask(manager.checkForUpdate(), 10000);
  runTask(manager.startUpdate(), 20000);
  EXPECT_EQ(
      manager.errorMessage().value_or(QString()),
      QStringLiteral("Update failed: Exception: The download has 1000 bytes, the release has %1")
          .arg(archive.size()));
}

TEST(UpdateCheck, AnOlderOrEqualReleaseOffersNothingAndDownloadsNothing) {
  ReleaseEnvironment env;
  // The high build number 50 must not help: 0.9.0 is older than the running 1.0.0, and builds
  // count only between equal versions.
  env.publishSigned(QStringLiteral("0.9.0"), 50);
  UpdateManager manager(env.options());
  Recorder rec(manager);
  runTask(manager.checkForUpdate(), 10000);
  EXPECT_EQ(rec.statuses, (QList<UpdateStatus>{UpdateStatus::checking, UpdateStatus::initial}));
  EXPECT_EQ(env.archiveRequests(), 0);
  runTask(manager.startUpdate(), 5000);  // nothing is offered, so nothing starts
  EXPECT_EQ(env.archiveRequests(), 0);
}

TEST(UpdateCheck, AnEntryWithoutBuildNumberForTheRunningVersionShowsNoError) {
  ReleaseEnvironment env;
  Json entry = entryFor(QStringLiteral("1.0.0"), nullptr, QStringLiteral("https://x/a"), 10);
  // Removes the member altogether, so the entry lacks it instead of holding null. The build is
  // then "null", which counts as not newer at an equal version and must not end as a number error.
  entry.erase("build_number");
  env.server.on(QStringLiteral("GET"), QStringLiteral("/api/app-releases/latest"),
                StubResponse::json(feedWith(entry)));
  UpdateManager manager(env.options());
  runTask(manager.checkForUpdate(), 10000);
  EXPECT_EQ(manager.status(), UpdateStatus::initial);
  EXPECT_FALSE(manager.errorMessage().has_value());
}

TEST(UpdateCheck, AVersionThatIsNotNumericBecomesAnError) {
  ReleaseEnvironment env;
  env.server.on(QStringLiteral("GET"), QStringLiteral("/api/app-releases/latest"),
                StubResponse::json(feedWith(
                    entryFor(QStringLiteral("2.0.0-rc1"), 1, QStringLiteral("https://x/a"), 10))));
  UpdateManager manager(env.options());
  runTask(manager.checkForUpdate(), 10000);
  EXPECT_EQ(manager.status(), UpdateStatus::error);
  EXPECT_TRUE(manager.errorMessage().value_or(QString()).startsWith(
      QStringLiteral("Failed to process update: ")));
}

TEST(UpdateCheck, FeedProblemsLeaveTheStatusAsItWas) {
  ReleaseEnvironment env;
  UpdateManager manager(env.options());
  LogCapture log;
  // In order: a failed request, a body that is not JSON, a feed with no entry for this platform,
  // and an entry without address and size, which UpdateInfo::fromJson refuses.
  const std::pair<StubResponse, const char*> cases[] = {
      {StubResponse::json(Json::object({{"error", "x"}}), 404), "❌ Update check failed: HTTP 404"},
      {StubResponse::jsonText("{not json"), "❌ Update check failed: "},
      {StubResponse::json(Json::object({{"macos", Json::object()}})),
       "ℹ️ No update entry for linux"},
      {StubResponse::json(feedWith(Json::object({{"version", "1.2"}}))), "❌ Update check failed: "},
  };
  for (const auto& [response, line] : cases) {
    // Several cases expect the same line, so one left over from an earlier case would hide a
    // missing one.
    log.clear();
    env.server.on(QStringLiteral("GET"), QStringLiteral("/api/app-releases/latest"), response);
    runTask(manager.checkForUpdate(), 10000);
    EXPECT_EQ(manager.status(), UpdateStatus::initial);
    EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << log.text().toStdString();
  }
  // A plain-http feed address is never asked.
  const int before = env.server.requestCount();
  // Names the same server and port, so a request sent in spite of the plain address would raise
  // the count.
  UpdateConfig::instance().configure(
      QStringLiteral("http://127.0.0.1:%1/api/app-releases/latest").arg(env.server.port()));
  runTask(manager.checkForUpdate(), 10000);
  EXPECT_EQ(env.server.requestCount(), before);
  UpdateConfig::instance().reset();
  log.clear();
  // updateJsonUrl() throws while no address is set. The check must catch that and log its text
  // instead of letting it out.
  runTask(manager.checkForUpdate(), 10000);
  EXPECT_TRUE(log.contains(QStringLiteral("UpdateConfig not initialized!")));
}

TEST(UpdateCheck, DismissForgetsTheOfferUntilTheNextCheck) {
  ReleaseEnvironment env;
  env.publishSigned(QStringLiteral("1.1.0"), 7);
  UpdateManager manager(env.options());
  runTask(manager.checkForUpdate(), 10000);
  manager.dismiss();
  EXPECT_EQ(manager.status(), UpdateStatus::initial);
  EXPECT_FALSE(manager.updateInfo().has_value());
  // The argument is the time away in seconds, and the limit counts as reached: 299 is too short,
  // 300 is enough.
  EXPECT_FALSE(manager.shouldRecheckAfter(299));
  EXPECT_TRUE(manager.shouldRecheckAfter(300));
  runTask(manager.checkForUpdate(), 10000);
  // A dismissal is not remembered for the release, so the same 1.1.0 is offered again.
  EXPECT_EQ(manager.status(), UpdateStatus::updateAvailable);
}

TEST(UpdateInstall, NoKeyConfiguredMeansNoInstall) {
  ReleaseEnvironment env;
  env.publishSigned(QStringLiteral("1.1.0"), 7);
  // Works on a copy of the current settings, so that only the key changes and the rest of the
  // environment's setup stays valid.
  DeploymentSettings settings = DeploymentSettings::current();
  settings.updatePublicKey.clear();
  DeploymentSettings::setCurrent(settings);
  UpdateManager manager(env.options());
  runTask(manager.checkForUpdate(), 10000);
  runTask(manager.startUpdate(), 10000);
  EXPECT_EQ(manager.errorMessage().value_or(QString()),
            QStringLiteral("Update failed: Exception: no update key is configured"));
  // The key is looked for before the download, so no archive is requested.
  EXPECT_EQ(env.archiveRequests(), 0);
}

TEST(UpdateInstall, ThePrivateFolderRefusesALinkOrAnotherUsersFolder) {
  QTemporaryDir tmp;
  const QString real = tmp.filePath(QStringLiteral("real"));
  QDir().mkpath(real);
  const QString link = tmp.filePath(QStringLiteral("link"));
  QFile::link(real, link);
  // Refused although the link leads to an ordinary folder of the same user: the link itself is the
  // reason.
  EXPECT_FALSE(release_archive::ensurePrivateDir(link).has_value());
  const QString loose = tmp.filePath(QStringLiteral("loose"));
  QDir().mkpath(loose);
  // Opens the folder to everybody. A real folder of the user's own is accepted and tightened: the
  // mask 0x0077 below covers the group's and others' bits, which must all be gone.
  QFile::setPermissions(loose, QFileDevice::Permissions(0x7777));
  ASSERT_TRUE(release_archive::ensurePrivateDir(loose).has_value());
  EXPECT_EQ(QFileInfo(loose).permissions() & 0x0077, 0);
}

TEST(UpdateInstall, ElevationIsNeededOnlyWhenTheFolderIsNotTheUsers) {
  // No elevation takes both equal ids and a true flag. 0 against 1000 fails the first condition, a
  // false flag the second.
  EXPECT_FALSE(PlatformUpdater::needsElevation(1000, 1000, true));
  EXPECT_TRUE(PlatformUpdater::needsElevation(0, 1000, true));
  EXPECT_TRUE(PlatformUpdater::needsElevation(1000, 1000, false));
}

TEST(UpdateInstall, RestartWithoutAPreparationOrWithoutTheHelperOnlyEnds) {
  for (const bool prepared : {false, true}) {
    ReleaseEnvironment env;
    UpdateManager manager(env.options());
    if (prepared) {
      // Prepared, but no helper lies beside the program: nothing else is run in its place.
      manager.platformUpdater().preparedAppPath = env.installDir();
      manager.platformUpdater().archivePath = env.installDir() + "/release.json";
      QFile::remove(env.helperPath());
    }
    runTask(manager.restartApp(), 5000);
    EXPECT_EQ(env.exitCode, 0);
    EXPECT_TRUE(env.launched.isEmpty()) << env.launched.join(' ').toStdString();
  }
}

TEST(UpdateRecheck, RunsOnReturnAfterFiveMinutesAwayUnlessAnUpdateIsUnderWay) {
  ReleaseEnvironment env;
  env.publishSigned(QStringLiteral("1.1.0"), 7);
  UpdateManager manager(env.options());
  // The test moves this clock itself, and the lambda reads it by reference, so no real waiting is
  // needed. The starting value is arbitrary, since only differences count.
  QDateTime now = QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC);
  UpdateRecheckOnResume recheck(manager, [&] { return now; });

  EXPECT_FALSE(recheck.onStateChanged(AppLifecycleState::resumed)) << "no departure noted";
  recheck.onStateChanged(AppLifecycleState::inactive);
  now = now.addSecs(100);
  recheck.onStateChanged(AppLifecycleState::hidden);  // a later state does not move the note
  now = now.addSecs(199);
  // 100 + 199 = 299, counted from inactive. Had hidden moved the note, only 199 would be counted.
  EXPECT_FALSE(recheck.onStateChanged(AppLifecycleState::resumed)) << "299 seconds away";
  recheck.onStateChanged(AppLifecycleState::inactive);
  now = now.addSecs(300);
  EXPECT_TRUE(recheck.onStateChanged(AppLifecycleState::resumed));
  // onStateChanged returns before the check it started has finished, so the status is waited for.
  EXPECT_TRUE(waitUntil([&] { return manager.status() == UpdateStatus::updateAvailable; }, 10000));

  runTask(manager.startUpdate(), 20000);
  ASSERT_EQ(manager.status(), UpdateStatus::readyToRestart);
  const int feedAsks = env.server.requestCount();
  recheck.onStateChanged(AppLifecycleState::inactive);
  // An hour is far beyond the limit, so only the prepared update can hold the check back.
  now = now.addSecs(3600);
  EXPECT_FALSE(recheck.onStateChanged(AppLifecycleState::resumed))
      << "a prepared update is not interrupted";
  EXPECT_EQ(env.server.requestCount(), feedAsks);
}
