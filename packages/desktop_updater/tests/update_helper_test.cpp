// The update helper run for real, its install step under the elevation stand-in, against an
// installation the member may not change.
#include "release_kit.h"

#include "desktop_updater/services/release_archive.h"
#include "support/async.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <cstring>

namespace {
// Holds an installation that belongs to someone else, a cache the member can write to, and the
// steps the tests share. A test either calls the helper's install step directly, or lets a manager
// prepare an update and then runs the command it launched.
class OthersInstallation : public ::testing::Test {
public:
  void SetUp() override {
    if (!namespacesAvailable())
      GTEST_SKIP() << "this machine does not let a test make a user namespace";
    QDir().mkpath(cache());
  }

  // The member's cache, where downloads wait.
  QString cache() const { return env.tmp.filePath(QStringLiteral("cache")); }

  // Puts an archive and its signature into the member's cache; the archive's path.
  QString put(const QString& name, const QByteArray& archive, const QByteArray& signature) {
    // The signature lies beside the archive under the same name plus ".sig", the pair of paths the
    // helper is handed. Nothing checks here that the two match, so refusal cases can store a wrong
    // signature.
    QString path = QDir(cache()).filePath(name);
    ReleaseEnvironment::writeFile(path, archive, 0644);
    ReleaseEnvironment::writeFile(path + ".sig", signature, 0644);
    return path;
  }
  // Signs with the environment's own key, so a refusal of such an archive has to come from
  // something other than its signature.
  QString putSigned(const QString& version, const Json& build) {
    const QByteArray archive = releaseArchive(version, build, env.scratch());
    return put(QStringLiteral("tarvo-%1.tar.gz").arg(version), archive, env.key.sign(archive));
  }

  // The helper's install step through the elevation stand-in, as the restart step runs it.
  CommandRun installElevated(const QString& archive, const QString& installDir) {
    // The elevation command comes first and the helper's own command line follows as its
    // arguments. The helper used is the environment's, which matters because it compares the
    // folder it is given with the one it is installed in.
    return runCommand(namespaceElevation() + QStringList{env.helperPath(),
                                                         QStringLiteral("install"), archive,
                                                         archive + ".sig", installDir});
  }

  // Prepares 1.1.0+7 through the manager and restarts; what the manager launched.
  QStringList prepareAndRestart() {
    env.publishSigned(QStringLiteral("1.1.0"), 7);
    // Kept in the fixture so that a test can still ask the manager for its downloaded file after
    // this method has returned.
    manager = std::make_unique<UpdateManager>(env.options());
    runTask(manager->checkForUpdate(), 10000);
    runTask(manager->startUpdate(), 20000);
    // An ASSERT cannot be used in a function that returns a value, so a failed preparation is
    // recorded here and the method goes on.
    EXPECT_EQ(manager->status(), UpdateStatus::readyToRestart);
    // The launch is recorded, not carried out. Callers run it later with `runLaunched`, which
    // gives them a gap to tamper with files between the app's checks and the helper's.
    runTask(manager->restartApp(), 5000);
    return env.launched;
  }

  // Runs the restart the manager launched and checks that it was refused for `reason`: the
  // installation is as it was, and its program was started again.
  void expectRefusedRestart(const QStringList& launched, const QString& reason) {
    // Taken before the launched command runs, so whatever a test changed earlier belongs to the
    // state that must be preserved.
    const auto before = snapshot(env.installDir());
    const CommandRun run = runLaunched(launched);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(reason)) << run.output.toStdString();
    // The restarted program leaves a file "ran" holding its version, and 1.0.0 proves that the old
    // program came back. It starts on its own time, hence the wait.
    EXPECT_TRUE(
        waitUntil([&] { return readAll(env.installDir() + "/ran").contains("1.0.0"); }, 5000));
    // The "ran" file was not there when the first snapshot was taken, so it has to go before the
    // comparison or an untouched installation would look changed.
    QFile::remove(env.installDir() + "/ran");
    EXPECT_EQ(snapshot(env.installDir()), before);
  }

  // Declared before the manager, so the manager is destroyed first, while the server and folders
  // it works with still exist.
  ReleaseEnvironment env{Installation::Others};
  std::unique_ptr<UpdateManager> manager;
};

TEST_F(OthersInstallation, ASignedNewerReleaseIsInstalledWithTheInstallationsOwnerAndSafeModes) {
  // Owner and mode are recorded before the install, since the release's files are to take over the
  // owner of the folder they replace.
  struct stat before {};
  ::stat(QFile::encodeName(env.installDir()).constData(), &before);
  const QByteArray settings = readAll(env.installDir() + "/tarvo-settings.json");
  // The extra entries carry modes that must not survive. 04775 loses its set-user bit and the
  // group's write bit and becomes 0755; 0666 loses the write bits of group and others and becomes
  // 0644. The link has no mode of its own to check.
  const QByteArray archive = makeArchive(
      releaseEntries(QStringLiteral("1.1.0"), 7,
                     {{QStringLiteral("Tarvo/tool"), "#!/bin/sh\n", 04775},
                      {QStringLiteral("Tarvo/notes.txt"), "notes", 0666},
                      {QStringLiteral("Tarvo/lib/current"), {}, 0, QStringLiteral("libcore.so")}}),
      env.scratch());
  const CommandRun run = installElevated(
      put(QStringLiteral("a.tar.gz"), archive, env.key.sign(archive)), env.installDir());
  // Stops here on failure, because the checks below would only describe the old installation.
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

  EXPECT_TRUE(readAll(env.installDir() + "/release.json").contains("1.1.0"));
  // The settings file is not one of the extra entries above. Its content has to come through the
  // replacement unchanged.
  EXPECT_EQ(readAll(env.installDir() + "/tarvo-settings.json"), settings);
  // Every entry belongs to the installation's owner; no set-user bit, nothing others may write.
  const QMap<QString, mode_t> modes{{QStringLiteral("."), before.st_mode & 07777},
                                    {QStringLiteral("release.json"), 0644},
                                    {QStringLiteral("tarvo"), 0755},
                                    {QStringLiteral("tool"), 0755},
                                    {QStringLiteral("notes.txt"), 0644},
                                    {QStringLiteral("tarvo-settings.json"), 0644},
                                    {QStringLiteral("lib"), 0755},
                                    {QStringLiteral("lib/libcore.so"), 0644},
                                    {QStringLiteral("lib/current"), 0}};
  QStringList seen;
  QDirIterator it(env.installDir(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  // The iterator does not yield the folder it starts from, so the walk begins with that path by
  // hand; its relative name is ".", the first key of the map. The empty string ends the loop.
  for (QString path = env.installDir(); !path.isEmpty(); path = it.hasNext() ? it.next() : "") {
    const QString name = QDir(env.installDir()).relativeFilePath(path);
    seen.append(name);
    struct stat st {};
    // `lstat` looks at a link itself. With `stat` the entry "lib/current" would report its target,
    // and a link with the wrong owner would go unnoticed.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, before.st_uid) << name.toStdString();
    EXPECT_EQ(st.st_gid, before.st_gid) << name.toStdString();
    if (!S_ISLNK(st.st_mode)) {
      EXPECT_EQ(st.st_mode & 07777, modes.value(name)) << name.toStdString();
    }
  }
  seen.sort();
  QStringList expected = modes.keys();
  expected.sort();
  // Comparing the full lists catches a missing entry as well as one that should not be there. An
  // unexpected name would also have been held to mode 0, the map's default.
  EXPECT_EQ(seen, expected);
  // Nothing but the installation may remain in the parent folder, so a working or backup folder
  // left behind fails the test.
  EXPECT_EQ(entriesOf(env.installParent()), QStringList{QStringLiteral("Tarvo")});
}

// `arrange` returns exactly two paths in a fixed order, the archive and then the install folder.
// `reason` needs to be just a part of the helper's output.
struct InstallRefusal {
  const char* name;
  // Arranges the case; gives the archive and the install folder the helper is handed.
  std::function<QStringList(OthersInstallation&, ReleaseEnvironment&)> arrange;
  const char* reason;
};

// The fixture already derives from the test class, so the parameter comes through the interface
// class; deriving from TestWithParam as well would bring in a second test base.
class OthersInstallationRefusals : public OthersInstallation,
                                   public ::testing::WithParamInterface<InstallRefusal> {};

TEST_P(OthersInstallationRefusals, LeaveEverythingAsItWas) {
  // Arranging comes before the snapshot, so the changes a case makes are part of the starting
  // state and not counted as the helper's doing.
  const QStringList handed = GetParam().arrange(*this, env);
  const auto before = snapshot(env.tmp.path());
  const CommandRun run = installElevated(handed[0], handed[1]);
  EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(QString::fromUtf8(GetParam().reason)))
      << run.output.toStdString();
  // Covers the whole temporary folder and not just the installation, so a file unpacked elsewhere
  // in it or a changed download is noticed too.
  EXPECT_EQ(snapshot(env.tmp.path()), before);
}

// Signs with a key made on the spot, which gives a proper signature over the right bytes from a
// key the helper does not know.
QByteArray otherKeySignature(const QByteArray& archive) { return SigningKey().sign(archive); }

INSTANTIATE_TEST_SUITE_P(
    Cases, OthersInstallationRefusals,
    ::testing::Values(
        InstallRefusal{
            "BadSignature",
            [](auto& t, auto& env) {
              // The key is the right one, but the signature covers the archive plus one more byte,
              // so it fails on content alone.
              const QByteArray a = releaseArchive(QStringLiteral("1.1.0"), 7, env.scratch());
              return QStringList{t.put("a.tar.gz", a, env.key.sign(a + "x")), env.installDir()};
            },
            "the release signature is not valid"},
        InstallRefusal{
            "SignedWithAnotherKey",
            [](auto& t, auto& env) {
              const QByteArray a = releaseArchive(QStringLiteral("1.1.0"), 7, env.scratch());
              return QStringList{t.put("a.tar.gz", a, otherKeySignature(a)), env.installDir()};
            },
            "the release signature is not valid"},
        InstallRefusal{"AnOlderRelease",
                       [](auto& t, auto& env) {
                         // The build number 50 is far above the installed 1, yet 0.9.0 is below
                         // 1.0.0: the version decides before the build does.
                         return QStringList{t.putSigned("0.9.0", 50), env.installDir()};
                       },
                       "is not newer than the installed 1.0.0+1"},
        InstallRefusal{"TheInstalledRelease",
                       [](auto& t, auto& env) {
                         // An equal release is refused as well; the helper asks for a strictly
                         // newer one.
                         return QStringList{t.putSigned("1.0.0", 1), env.installDir()};
                       },
                       "is not newer than the installed 1.0.0+1"},
        InstallRefusal{
            "AnEntryEscapingTheFolder",
            [](auto& t, auto& env) {
              // The archive is signed correctly after the escaping entry is added, so the
              // signature cannot be what stops it and the check of entry paths has to.
              const QByteArray a = makeArchive(
                  releaseEntries(QStringLiteral("1.1.0"), 7, {{QStringLiteral("../escaped"), "x"}}),
                  env.scratch());
              return QStringList{t.put("a.tar.gz", a, env.key.sign(a)), env.installDir()};
            },
            "unsafe path"},
        InstallRefusal{"AnArchivePathThatIsALink",
                       [](auto& t, auto& env) {
                         const QString real = t.putSigned("1.1.0", 7);
                         const QString link = real + ".link.tar.gz";
                         QFile::link(real, link);
                         // The link gets a signature of its own name, so everything the helper
                         // needs is in place and the link itself is the one thing left to refuse.
                         QFile::copy(real + ".sig", link + ".sig");
                         return QStringList{link, env.installDir()};
                       },
                       "cannot open"},
        InstallRefusal{"AFolderThatIsNotTheHelpersOwn",
                       [](auto& t, auto& env) {
                         // A copy of the installation elsewhere, settings and all.
                         const QString other = env.tmp.filePath(QStringLiteral("elsewhere"));
                         QDir().mkpath(other);
                         for (const QString& name : entriesOf(env.installDir()))
                           QFile::copy(QDir(env.installDir()).filePath(name),
                                       QDir(other).filePath(name));
                         // The release is valid and newer, which leaves the folder as the reason
                         // for the refusal.
                         return QStringList{t.putSigned("1.1.0", 7), other};
                       },
                       "is not the folder this helper is installed in"},
        InstallRefusal{
            "SettingsOthersMayWrite",
            [](auto& t, auto& env) {
              ::chmod(QFile::encodeName(env.installDir() + "/tarvo-settings.json").constData(),
                      0666);
              // The content of the settings is untouched; mode 0666 alone is enough for a refusal,
              // since anyone could have written to the file.
              return QStringList{t.putSigned("1.1.0", 7), env.installDir()};
            },
            "may have been written by someone else"},
        InstallRefusal{"AFolderWithoutAnInstalledRelease",
                       [](auto& t, auto& env) {
                         QFile::remove(env.installDir() + "/release.json");
                         // Without release.json there is no installed version to compare with, and
                         // the helper refuses instead of treating the folder as older than
                         // everything.
                         return QStringList{t.putSigned("1.1.0", 7), env.installDir()};
                       },
                       "the installed release"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only root can give the installation to another user; an installation of the member's own has a
// helper the member could change, which is never run with raised rights (see below).
#define SKIP_UNLESS_ROOT()                                                                   \
  if (::geteuid() != 0)                                                                      \
  GTEST_SKIP() << "only root can make an installation of another user, whose helper may be " \
                  "run with raised rights"

TEST_F(OthersInstallation, TheRestartInstallsThroughTheElevationCommand) {
  SKIP_UNLESS_ROOT();
  const QStringList launched = prepareAndRestart();
  // The installation is not the member's to change, so the install step is elevated.
  ASSERT_GE(launched.size(), 2);
  // The elevation command is two words long and ends the launched command line, so the last two
  // arguments are compared with it.
  EXPECT_EQ(launched.mid(launched.size() - 2), namespaceElevation());
  const uid_t owner = env.installOwner();

  const CommandRun run = runLaunched(launched);
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(readAll(env.installDir() + "/release.json").contains("1.1.0"));
  // The owner was read before the run. An install with raised rights could easily leave the files
  // to the user it runs as.
  EXPECT_EQ(env.installOwner(), owner);
  // Here the file must name 1.1.0: the program started after the install is the new one.
  EXPECT_TRUE(
      waitUntil([&] { return readAll(env.installDir() + "/ran").contains("1.1.0"); }, 5000));
  EXPECT_EQ(entriesOf(env.installParent()), QStringList{QStringLiteral("Tarvo")});
}

TEST_F(OthersInstallation, AHelperTheMemberCouldChangeIsNeverRunWithRaisedRights) {
  // Writable by others (and, run by anyone but root, the member's own).
  ::chmod(QFile::encodeName(env.helperPath()).constData(), 0777);
  // The helper's mode was changed before the app prepared the update. The elevation command is
  // passed along all the same, and the refusal comes when the launched restart runs.
  const QStringList launched = prepareAndRestart();
  ASSERT_EQ(launched.mid(launched.size() - 2), namespaceElevation());
  expectRefusedRestart(launched, QStringLiteral("it is not run with raised rights"));
}

TEST_F(OthersInstallation, AnArchiveSwappedInAfterTheAppsCheckIsRefusedByTheHelper) {
  SKIP_UNLESS_ROOT();
  const QStringList launched = prepareAndRestart();
  ASSERT_TRUE(manager->zipPath().has_value());
  // Anything running as the member replaces the checked download with its own release.
  const QByteArray evil =
      makeArchive(releaseEntries(QStringLiteral("9.0.0"), 1, {{QStringLiteral("Tarvo/evil"), "x"}}),
                  env.scratch());
  QFile::remove(*manager->zipPath());
  ReleaseEnvironment::writeFile(*manager->zipPath(), evil, 0644);
  expectRefusedRestart(launched, QStringLiteral("the release signature is not valid"));
}

TEST_F(OthersInstallation, WhatLandsAtTheArchivesPathAfterTheHelperOpenedItIsNeverInstalled) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "holding the helper at its open of the archive (fanotify permission events) "
                    "needs root";
  // Permission events need a content class group. The second argument sets how the descriptors
  // delivered with the events are opened.
  const release_archive::Fd watch(
      ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC));
  if (!watch)
    GTEST_SKIP() << "fanotify permission events are unavailable: " << std::strerror(errno);
  const QString archive = putSigned(QStringLiteral("1.1.0"), 7);
  const QString evil = QDir(cache()).filePath(QStringLiteral("evil.tar.gz"));
  ReleaseEnvironment::writeFile(
      evil,
      makeArchive(releaseEntries(QStringLiteral("9.0.0"), 1, {{QStringLiteral("Tarvo/evil"), "x"}}),
                  env.scratch()),
      0644);
  // The mark goes on the file now at this path, not on the path itself. It is set after the
  // archive was written and before the helper starts, because an open of a marked file blocks
  // until this test answers it, even one made by the test.
  ASSERT_EQ(::fanotify_mark(watch.get(), FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD,
                            QFile::encodeName(archive).constData()),
            0);

  // Started by hand because the test has to answer events while the helper is running; waiting for
  // it to finish first would leave both waiting for each other.
  QProcess helper;
  helper.setProcessChannelMode(QProcess::MergedChannels);
  const QStringList command =
      namespaceElevation() + QStringList{env.helperPath(), QStringLiteral("install"), archive,
                                         archive + ".sig", env.installDir()};
  helper.start(command.first(), command.mid(1));
  // Each open of the archive waits for this test's answer. At the first, the evil archive is
  // renamed over the path before the open may go on: a helper that opened the path again to
  // check or to unpack would meet the evil archive.
  int opens = 0;
  // A round waits up to 20 ms for the helper and up to 20 ms for an event, so it counts as 40. The
  // limit of 30000 allows 750 rounds, and a helper that hangs cannot hold the test forever.
  for (int waited = 0; !helper.waitForFinished(20) && waited < 30000; waited += 40) {
    pollfd ready{watch.get(), POLLIN, 0};
    if (::poll(&ready, 1, 20) <= 0) continue;
    alignas(fanotify_event_metadata) char buffer[4096];
    const ssize_t length = ::read(watch.get(), buffer, sizeof buffer);
    auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
    // FAN_EVENT_OK is false when fewer bytes are left than one event needs, so a failed read with
    // length -1 skips the loop. One read can deliver several events.
    for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
      if ((event->mask & FAN_OPEN_PERM) != 0) {
        // The counter is raised after the comparison, so the swap happens at the first open alone.
        // The event's descriptor and the helper's pending open already refer to the original file,
        // which the rename does not change.
        if (opens++ == 0)
          ::rename(QFile::encodeName(evil).constData(), QFile::encodeName(archive).constData());
        // The helper stays blocked in its open until this answer is written, so the rename above
        // is certain to be finished before it goes on.
        const fanotify_response allow{event->fd, FAN_ALLOW};
        ASSERT_EQ(::write(watch.get(), &allow, sizeof allow), ssize_t(sizeof allow));
      }
      ::close(event->fd);
    }
  }
  // The count covers the marked original. A second open by path would reach the evil file, which
  // carries no mark, and would show in the checks below instead: as a failed signature, or as the
  // wrong content installed.
  EXPECT_EQ(opens, 1) << "the helper opens the archive once";
  EXPECT_EQ(helper.exitCode(), 0) << helper.readAll().toStdString();
  EXPECT_TRUE(readAll(env.installDir() + "/release.json").contains("1.1.0"));
  EXPECT_FALSE(QFileInfo::exists(env.installDir() + "/evil"));
}
}  // namespace
