// The call page's arithmetic: grid columns, the picture-in-picture box and the duration.
#include "call/call_layout.h"
#include "call/call_live_kit_controller.h"
#include "call/call_page_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace calls;

// Tiles are 16:9 with gaps of 8, and either the width or the height limits them. For 4 tiles in
// 1280 x 720, 2 columns allow (1280 - 8) / 2 = 636 by width and about 632.9 by height, so the
// height decides.
TEST(CallGrid, TheColumnCountGivesTheWidestTilesAndATieKeepsFewer) {
  struct Case {
    int count;
    double width;
    double height;
    int columns;
  };
  // For the tie, 188 high in two rows gives (188 - 8) / 2 = 90, thus 160 wide. By width 3 columns
  // would allow 228 and 4 would allow 169, so both end at 160. Five columns in one row reach only
  // 133.6.
  const Case cases[] = {
      {4, 1280, 720, 2},  // 2 x 2 beats 4 x 1 (tiles 314 wide) and 3 x 2
      {4, 720, 1280, 1},  // a tall window stacks them
      {1, 1280, 720, 1}, {9, 1280, 720, 3}, {3, 1280, 720, 2},
      {5, 700, 188, 3},  // 3 and 4 columns both give two rows of 160: the tie keeps 3
      {0, 1280, 720, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gridColumns(c.count, c.width, c.height), c.columns)
        << c.count << " tiles in " << c.width << "x" << c.height;
  // 2 columns in 1280 x 720: rows limit the tile to (720 - 8) / 2 * 16/9, less half a unit.
  EXPECT_NEAR(gridTileWidth(4, 1280, 720), 356 * 16.0 / 9.0 - 0.5, 1e-9);
  // An area of zero must give exactly 0; taking off the half unit alone would leave -0.5.
  EXPECT_EQ(gridTileWidth(1, 0, 0), 0);
}

// The arguments are the area's width, the top bar's height and the choice of the larger box. The
// top edge is 60 + 12 = 72 in both cases, while the left edge moves from 848 to 668 so that the
// right margin stays 12.
TEST(CallSpeakerLayout, ThePictureInPictureSits12FromTheCornerBelowTheTopBar) {
  EXPECT_EQ(pictureInPicture(960, 60, false), QRectF(960 - 12 - 100, 72, 100, 140));
  EXPECT_EQ(pictureInPicture(960, 60, true), QRectF(960 - 12 - 280, 72, 280, 175));
}

// Input is in milliseconds and fractions of a second are cut off, not rounded: the 999 extra ones
// leave "1:02:09" as it is. Hours carry no leading zero, and negative spans count as zero.
TEST(CallDuration, UnderAnHourMinutesAndSecondsElseHoursToo) {
  const std::pair<qint64, QString> cases[] = {
      {(4 * 60 + 7) * 1000, "04:07"},
      {(59 * 60 + 59) * 1000, "59:59"},
      {3600 * 1000, "1:00:00"},
      {(3600 + 2 * 60 + 9) * 1000 + 999, "1:02:09"},
      {0, "00:00"},
      {-5000, "00:00"},  // an answer ahead of this clock
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(callDuration(ms), text) << ms;
}

TEST(CallFailureKey, TheMicrophoneThenTheCallersWordingThenTheKnownCodes) {
  const CallLiveKitController::FailureText none;
  // Stands for a caller with words for a single code. For any other code it returns nullopt, which
  // hands the choice on to the known codes.
  const CallLiveKitController::FailureText roomWords = [](const std::optional<QString>& code) {
    return code == QStringLiteral("room_closed") ? std::optional<QString>("room_closed_text")
                                                 : std::nullopt;
  };
  struct Case {
    bool companion;
    bool microphone;
    bool withWords;
    std::optional<QString> code;
    QString key;
  };
  // The order of the checks matters. In the first row the missing microphone wins over
  // "call_full"; in the fourth the caller has no words for "call_not_live", so the general key is
  // used. Unknown codes and no code both end at "call_failed".
  const Case cases[] = {
      {false, false, false, "call_full", "call_microphone_required"},
      {true, false, false, "call_full", "call_full"},  // a companion asks for no microphone
      {false, true, true, "room_closed", "room_closed_text"},
      {false, true, true, "call_not_live", "call_not_live"},
      {false, true, false, "calls_not_supported", "calls_not_supported"},
      {false, true, false, "calls_unavailable", "calls_unavailable"},
      {false, true, false, "something_else", "call_failed"},
      {false, true, false, std::nullopt, "call_failed"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(callFailureKey(c.companion, c.microphone, c.withWords ? roomWords : none, c.code),
              c.key)
        << c.code.value_or("none").toStdString();
}

// Names are compared trimmed, so "a" and "b" are twins, and so are the two blank ones, "c" and
// "e".
TEST(CallDevices, OneMicrophonePerNameShowingTheChosenOne) {
  const QList<MediaDevice> inputs{{"a", "Headset", "audioinput"},
                                  {"b", " Headset ", "audioinput"},
                                  {"c", "", "audioinput"},
                                  {"d", "Laptop", "audioinput"},
                                  {"e", "", "audioinput"}};
  auto ids = [](const QList<MediaDevice>& list) {
    QStringList out;
    for (const auto& d : list) out << d.deviceId;
    return out;
  };
  EXPECT_EQ(ids(distinctByName(inputs, "a")), QStringList({"a", "c", "d"}));
  EXPECT_EQ(ids(distinctByName(inputs, "b")), QStringList({"b", "c", "d"})) << "the chosen twin";
  // The chosen twin takes the place of the first of its name: "e" stands second, where "c" was,
  // and not at the end of the list.
  EXPECT_EQ(ids(distinctByName(inputs, "e")), QStringList({"a", "e", "d"}));
  EXPECT_EQ(pickDevice(inputs, "d"), QString("d"));
  EXPECT_EQ(pickDevice(inputs, "gone"), QString("a")) << "a vanished device falls back";
  // With no devices there is nothing to fall back to, so the result is empty instead of a made-up
  // id.
  EXPECT_EQ(pickDevice({}, "a"), std::nullopt);
}

// Either sign is enough: a role of "transcriber" or "scribe", or an identity that begins in a
// known way. "my-transcriber" shows that the word must stand at the start.
TEST(CallParticipants, TranscribersAreKnownByRoleOrIdentity) {
  const std::pair<CallParticipant, bool> cases[] = {
      {CallParticipant{.identity = "u1~x", .attributes = {{"tarvo.role", "transcriber"}}}, true},
      {CallParticipant{.identity = "u1~x", .attributes = {{"tarvo.role", "scribe"}}}, true},
      {CallParticipant{.identity = "transcriber-7"}, true},
      {CallParticipant{.identity = "agent-notes"}, true},
      {CallParticipant{.identity = "u1~x", .attributes = {{"tarvo.role", "host"}}}, false},
      {CallParticipant{.identity = "my-transcriber"}, false},
  };
  for (const auto& [p, scribe] : cases) EXPECT_EQ(isScribe(p), scribe) << p.identity.toStdString();
}

TEST(CallPanelPlace, TheFirstPanelSitsInTheCornerAndADraggedOneStays24Inside) {
  const QRectF window(0, 0, 1280, 800);
  EXPECT_EQ(panelPlace(std::nullopt, window), QPointF(1280 - 300 - 24, 800 - 233 - 24));
  struct Case {
    QPointF dragged;
    QRectF area;
    QPointF kept;
  };
  // The panel is 300 x 233 with a margin of 24, so x may run from 24 to width - 324 and y from 24
  // to height - 257. At width 340 the upper limit is 16, below the lower one; then the lower limit
  // of 24 wins.
  const Case cases[] = {
      {{-500, -40}, window, {24, 24}},                  // past the top-left corner
      {{5000, 5000}, window, {1280 - 324, 800 - 257}},  // past the bottom-right corner
      {{400, 300}, window, {400, 300}},                 // inside: kept as dropped
      {{200, 100}, QRectF(0, 0, 340, 600), {24, 100}},  // narrower than 348: 24 from the left
      {{200, 400}, QRectF(0, 0, 340, 200), {24, 24}},   // too low as well: 24 from the top
  };
  for (const auto& c : cases) EXPECT_EQ(clampPanel(c.dragged, c.area), c.kept) << c.dragged.x();
  // A later panel starts where the last one was left.
  EXPECT_EQ(panelPlace(QPointF(400, 300), window), QPointF(400, 300));
}

TEST(CallTranscriptionMark, SilenceIdlesLowAndAFullVoiceLiftsTheMiddleBarToTheTop) {
  // Silence for a long while: every bar idles between 0.2 and 0.26 of its height.
  TranscriptionPulse silent;
  double lowest = 1, highest = 0;
  for (int frame = 0; frame < 600; ++frame) {
    // A step returns a new pulse and leaves its argument alone, so the result must be fed back for
    // the phase to advance. 600 frames of 1/60 make ten seconds.
    silent = stepTranscription(silent, 0, 1.0 / 60);
    for (int i = 0; i < 5; ++i) {
      lowest = std::min(lowest, transcriptionBar(i, silent));
      highest = std::max(highest, transcriptionBar(i, silent));
    }
  }
  EXPECT_GE(lowest, 0.2);
  EXPECT_LE(highest, 0.26 + 1e-9);
  // Bars frozen at 0.2 would pass both bounds above; this check is what demands movement.
  EXPECT_GT(highest, 0.25) << "the bars still move in silence";

  // A full voice: the middle bar reaches the whole height at the top of its wave; the outer ones
  // never do.
  TranscriptionPulse loud;
  double middle = 0, outer = 0;
  for (int frame = 0; frame < 600; ++frame) {
    loud = stepTranscription(loud, 1, 1.0 / 60);
    // Index 2 is the middle of the five bars and 0 an outer one. The maximum over all frames is
    // taken because a bar touches its peak only at certain phases.
    middle = std::max(middle, transcriptionBar(2, loud));
    outer = std::max(outer, transcriptionBar(0, loud));
  }
  EXPECT_DOUBLE_EQ(middle, 1.0);
  EXPECT_LT(outer, 1.0);
}

TEST(CallTranscriptionMark, TheLevelRisesFastFallsSlowlyAndIsClamped) {
  // The root of 0.25 is 0.5, and one step of 0.1 at rate 14 covers 1 - exp(-1.4), about 75 percent
  // of the way, giving roughly 0.377. The exponential form makes two steps of 0.05 end where one
  // of 0.1 does.
  const TranscriptionPulse rising = stepTranscription({}, 0.25, 0.1);
  // Square root of the level (0.5), approached at rate 14.
  EXPECT_NEAR(rising.smoothed, 0.5 * (1 - std::exp(-1.4)), 1e-12);
  EXPECT_NEAR(rising.phase, 0.1, 1e-12);
  // The pulse starts at phase 0 with a smoothed level of 0.5. The same 0.1 at rate 4 leaves about
  // 0.335, so a third is lost where the rise covered three quarters.
  const TranscriptionPulse falling = stepTranscription({0, 0.5}, 0, 0.1);
  EXPECT_NEAR(falling.smoothed, 0.5 * std::exp(-0.4), 1e-12) << "rate 4 on the way down";
  // A level of 7 acts like 1 and -3 like 0. The lower clamp has to come before the square root,
  // which would give NaN for a negative number.
  EXPECT_DOUBLE_EQ(stepTranscription({}, 7, 10).smoothed, stepTranscription({}, 1, 10).smoothed);
  EXPECT_DOUBLE_EQ(stepTranscription({}, -3, 1).smoothed, 0);
}

TEST(CallRefusals, LobbyAndInvitationRefusalsHaveTheirOwnWords) {
  struct Case {
    std::optional<QString> code;
    const char* lobby;
    const char* invite;
  };
  // Only "not_in_call" has separate words for each place. A full or ended call reads the same in
  // both, and "guest_not_in_lobby" falls to each place's general failure, just as a missing code
  // does.
  const Case cases[] = {{"call_full", "call_full", "call_full"},
                        {"not_in_call", "call_lobby_not_in_call", "call_not_in_call"},
                        {"call_not_live", "call_not_live", "call_not_live"},
                        {"guest_not_in_lobby", "call_lobby_failed", "call_invite_failed"},
                        {std::nullopt, "call_lobby_failed", "call_invite_failed"}};
  for (const auto& c : cases) {
    EXPECT_EQ(lobbyFailureKey(c.code), c.lobby) << c.code.value_or("none").toStdString();
    EXPECT_EQ(inviteFailureKey(c.code), c.invite) << c.code.value_or("none").toStdString();
  }
}
