// The sound player against short wave files written here, played into the test's own sound
// server: to the end, from a seek, paused and on, looping, failing, destroyed while it plays, and
// many fresh sources loaded in a row on the main thread.
#include "ui_kit/util/sound_player.h"

#include <gtest/gtest.h>
#include <QDataStream>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "support/async.h"
#include "support/pulse_null_sink.h"

namespace {

// Drives the player through its public calls on generated tones. A test writes a wave into the
// fixture's temporary folder, sets it as source, plays it, and waits for a signal or a state,
// because reading and playing go on after those calls return. Lambdas connected to the player's
// signals record what happened in local variables that the waits then check. Timing checks leave
// some slack and the waits are long, so a slow machine delays a test rather than failing it.
constexpr int kRate = 16000;
// An upper limit only: a wait ends as soon as its condition holds.
constexpr int kLongWait = 30000;

// `ms` of a 440 Hz tone as 16-bit mono PCM in a RIFF wave.
QByteArray toneWave(int ms) {
  // Multiplying before dividing keeps the count exact: 700 ms gives 16000 * 700 / 1000 = 11200
  // samples. The product must fit an int, which holds up to about 134 seconds.
  const int samples = kRate * ms / 1000;
  QByteArray out;
  QDataStream data(&out, QIODevice::WriteOnly);
  // RIFF numbers are little-endian, while QDataStream writes big-endian by default.
  data.setByteOrder(QDataStream::LittleEndian);
  // Raw writing puts down just the four letters; streaming a C string with << would add a length
  // in front.
  const auto tag = [&](const char* four) { data.writeRawData(four, 4); };
  tag("RIFF");
  // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36, plus two bytes a sample. For 700 ms that is 22436.
  data << quint32(36 + samples * 2);
  tag("WAVE");
  tag("fmt ");
  // In order: chunk length, PCM format, one channel, sample rate, bytes per second, bytes per
  // frame and bits per sample. The last four must agree with each other.
  data << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2)
       << quint16(2) << quint16(16);
  tag("data");
  data << quint32(samples * 2);
  // The peak of 12000 stays well inside the 16-bit range, so the cast cannot overflow.
  for (int i = 0; i < samples; ++i)
    data << qint16(12000 * std::sin(2 * std::numbers::pi * 440 * i / kRate));
  return out;
}

class SoundPlayerTest : public ::testing::Test {
protected:
  // Runs once before the suite's tests, so they share one sound server; the result is kept for
  // SetUp to check.
  static void SetUpTestSuite() { sound = PulseNullSink::use(); }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a missing sound server is
    // reported by its own error and not by a long wait.
    ASSERT_TRUE(sound) << PulseNullSink::startError().toStdString();
    ASSERT_TRUE(folder.isValid());
  }

  // The file is closed when this returns, so its bytes are written out before a player opens the
  // URL.
  QUrl write(const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return QUrl::fromLocalFile(file.fileName());
  }
  QUrl tone(const QString& name, int ms) { return write(name, toneWave(ms)); }

  static inline bool sound = false;
  QTemporaryDir folder;
};

// Every position the player reports, in order.
struct Positions {
  // The lambda holds this object's address, so the recorder must stay where it was created while
  // the player reports.
  explicit Positions(SoundPlayer& player) {
    QObject::connect(&player, &SoundPlayer::positionChanged, &player,
                     [this](qint64 ms) { seen.push_back(ms); });
  }
  std::vector<qint64> seen;
};

}  // namespace

TEST_F(SoundPlayerTest, PlaysToItsEndWhileThePositionAdvances) {
  SoundPlayer player;
  int ended = 0;
  QObject::connect(&player, &SoundPlayer::ended, [&] { ++ended; });
  player.setSource(tone("short.wav", 700));
  ASSERT_TRUE(waitUntil([&] { return player.isLoaded(); }, kLongWait))
      << player.errorText().toStdString();
  EXPECT_NEAR(double(player.duration()), 700, 30);
  EXPECT_EQ(player.state(), SoundPlayer::State::stopped);
  player.play();
  EXPECT_EQ(player.state(), SoundPlayer::State::playing);
  // Has to come before the wait for the end, since the position is back at 0 by then.
  ASSERT_TRUE(waitUntil([&] { return player.position() > 0; }, kLongWait));
  ASSERT_TRUE(waitUntil([&] { return ended == 1; }, kLongWait));
  EXPECT_EQ(player.state(), SoundPlayer::State::stopped);
  EXPECT_EQ(player.position(), 0);
  EXPECT_TRUE(player.errorText().isEmpty());
  // Played again from its start, without reading it anew.
  player.play();
  ASSERT_TRUE(waitUntil([&] { return ended == 2; }, kLongWait));
}

TEST_F(SoundPlayerTest, ASeekBeforeTheSoundIsReadStartsItThere) {
  SoundPlayer player;
  Positions positions(player);
  bool ended = false;
  QObject::connect(&player, &SoundPlayer::ended, [&] { ended = true; });
  player.setSource(tone("seek.wav", 3000));
  // There is no wait for loading before this, so the player has to remember the position and apply
  // it once the sound is read.
  player.setPosition(2000);
  player.play();
  ASSERT_TRUE(waitUntil([&] { return ended; }, kLongWait)) << player.errorText().toStdString();
  // From the seek to the end nothing before 2 s was played.
  std::vector<qint64> played;
  // Zeros are left out because the position returns to 0 at the end, which says nothing about
  // where playing began.
  for (qint64 ms : positions.seen)
    if (ms > 0) played.push_back(ms);
  ASSERT_FALSE(played.empty());
  for (qint64 ms : played) EXPECT_GE(ms, 1990);
}

TEST_F(SoundPlayerTest, APausedSoundGoesOnWhereItStopped) {
  SoundPlayer player;
  player.setSource(tone("pause.wav", 4000));
  player.play();
  ASSERT_TRUE(waitUntil([&] { return player.position() >= 300; }, kLongWait));
  player.pause();
  EXPECT_EQ(player.state(), SoundPlayer::State::paused);
  const qint64 paused = player.position();
  // Attached only after the pause, so it records just the resumed part.
  Positions positions(player);
  player.play();
  ASSERT_TRUE(waitUntil([&] { return player.position() > paused + 200; }, kLongWait));
  // A restart from the beginning would show up here: paused at 320, a report below 270 fails.
  for (qint64 ms : positions.seen) EXPECT_GE(ms, paused - 50);
  // A seek while paused moves it, and it goes on from there.
  player.pause();
  player.setPosition(3500);
  // The new position can be read back at once, without waiting, even though the player is paused.
  EXPECT_EQ(player.position(), 3500);
  player.play();
  bool ended = false;
  QObject::connect(&player, &SoundPlayer::ended, [&] { ended = true; });
  ASSERT_TRUE(waitUntil([&] { return ended; }, kLongWait));
}

TEST_F(SoundPlayerTest, ALoopingSoundStartsAgainUntilStopped) {
  SoundPlayer player;
  player.setLooping(true);
  bool ended = false;
  QObject::connect(&player, &SoundPlayer::ended, [&] { ended = true; });
  int rounds = 0;
  qint64 last = 0;
  QObject::connect(&player, &SoundPlayer::positionChanged, [&](qint64 ms) {
    // A position lower than the last one means a new round: 380 followed by 0 counts one.
    if (ms < last) ++rounds;
    last = ms;
  });
  player.setSource(tone("loop.wav", 400));
  player.play();
  ASSERT_TRUE(waitUntil([&] { return rounds >= 3; }, kLongWait))
      << player.errorText().toStdString();
  EXPECT_FALSE(ended);
  EXPECT_EQ(player.state(), SoundPlayer::State::playing);
  player.stop();
  EXPECT_EQ(player.state(), SoundPlayer::State::stopped);
  EXPECT_EQ(player.position(), 0);
}

TEST_F(SoundPlayerTest, AResourceOfTheProgramPlays) {
  SoundPlayer player;
  player.setSource(QUrl(QStringLiteral("qrc:/packages/ui_kit/res/assets/sounds/ringtone.wav")));
  ASSERT_TRUE(waitUntil([&] { return player.isLoaded(); }, kLongWait))
      << player.errorText().toStdString();
  EXPECT_GT(player.duration(), 0);
  player.play();
  ASSERT_TRUE(waitUntil([&] { return player.position() > 0; }, kLongWait));
}

TEST_F(SoundPlayerTest, WhatCannotBePlayedReportsAnError) {
  // The files are written while this table is built. The cut wave keeps 30 bytes, which ends it 10
  // bytes into the 16-byte format block, before any samples.
  const struct {
    const char* name;
    QUrl source;
  } cases[] = {
      {"not a sound", write("garbage.wav", QByteArray(4096, 'x'))},
      {"a cut wave", write("cut.wav", toneWave(500).left(30))},
      {"a missing file", QUrl::fromLocalFile(folder.filePath("missing.wav"))},
      {"a missing resource", QUrl(QStringLiteral("qrc:/no/such/sound.wav"))},
      {"a web address", QUrl(QStringLiteral("https://127.0.0.1/sound.wav"))},
  };
  for (const auto& c : cases) {
    SoundPlayer player;
    QStringList errors;
    QObject::connect(&player, &SoundPlayer::errorOccurred,
                     [&](const QString& text) { errors << text; });
    player.setSource(c.source);
    player.play();
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }, kLongWait)) << c.name;
    // play() was called before the failure was known, so the player must fall back to stopped by
    // itself.
    EXPECT_EQ(player.state(), SoundPlayer::State::stopped) << c.name;
    EXPECT_FALSE(player.isLoaded()) << c.name;
    EXPECT_FALSE(errors.first().isEmpty()) << c.name;
    EXPECT_EQ(player.errorText(), errors.first()) << c.name;
  }
  // After a failure a good source plays in the same player.
  SoundPlayer player;
  // Never played: loading alone has to report the error.
  player.setSource(write("bad.wav", QByteArray(4096, 'x')));
  ASSERT_TRUE(waitUntil([&] { return !player.errorText().isEmpty(); }, kLongWait));
  player.setSource(tone("good.wav", 300));
  ASSERT_TRUE(waitUntil([&] { return player.isLoaded(); }, kLongWait))
      << player.errorText().toStdString();
  EXPECT_TRUE(player.errorText().isEmpty());
}

TEST_F(SoundPlayerTest, DestroyedWhilePlayingItEndsCleanly) {
  const QUrl source = tone("destroy.wav", 5000);
  for (int i = 0; i < 5; ++i) {
    auto player = std::make_unique<SoundPlayer>();
    // Becomes null when the object is deleted, which shows that reset() destroys the player at
    // once and not later from the event loop.
    QPointer<SoundPlayer> watched = player.get();
    player->setSource(source);
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->position() > 50; }, kLongWait)) << i;
    player.reset();
    EXPECT_TRUE(watched.isNull());
  }
  // Destroyed before its sound was even read, then the event loop runs what was left queued.
  for (int i = 0; i < 5; ++i) {
    // Goes out of scope at the end of each pass without the event loop having run in between.
    auto player = std::make_unique<SoundPlayer>();
    player->setSource(source);
    player->play();
  }
  // Waiting on this player runs the event loop, and with it whatever the destroyed ones left
  // queued.
  SoundPlayer after;
  bool ended = false;
  QObject::connect(&after, &SoundPlayer::ended, [&] { ended = true; });
  after.setSource(tone("after.wav", 300));
  after.play();
  ASSERT_TRUE(waitUntil([&] { return ended; }, kLongWait)) << after.errorText().toStdString();
}

// Each fresh source is read on the pipeline's threads while the main thread goes on at once: many
// in a row, in fresh players and in one player, all come through.
TEST_F(SoundPlayerTest, ManyFreshSourcesLoadedInARowAllComeThrough) {
  const QByteArray wave = toneWave(200);
  constexpr int count = 30;
  std::vector<std::unique_ptr<SoundPlayer>> players;
  for (int i = 0; i < count; ++i) {
    players.push_back(std::make_unique<SoundPlayer>());
    players.back()->setSource(write(QStringLiteral("fresh_%1.wav").arg(i), wave));
    players.back()->play();
  }
  ASSERT_TRUE(waitUntil(
      [&] {
        return std::all_of(players.begin(), players.end(),
                           [](const auto& p) { return p->isLoaded(); });
      },
      60000));
  for (const auto& p : players) EXPECT_TRUE(p->errorText().isEmpty());
  players.clear();

  SoundPlayer one;
  // Each source replaces the one before without a wait; the player must still reach an end and
  // name again_29.wav as its source.
  for (int i = 0; i < count; ++i) {
    one.setSource(write(QStringLiteral("again_%1.wav").arg(i), wave));
    one.play();
  }
  bool ended = false;
  QObject::connect(&one, &SoundPlayer::ended, [&] { ended = true; });
  ASSERT_TRUE(waitUntil([&] { return ended; }, 60000)) << one.errorText().toStdString();
  EXPECT_EQ(one.source().fileName(), QStringLiteral("again_%1.wav").arg(count - 1));
}
