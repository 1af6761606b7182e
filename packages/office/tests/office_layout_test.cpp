// The office page's measures and card rules.
#include "office/office_layout.h"
#include "office/office_dashed_outline.h"
#include "office/office_rows.h"

#include <gtest/gtest.h>

using namespace office_layout;

namespace {
// The fields are filled by position, so the order here must match the entity's. Both strings are
// read as Latin-1: a non-ASCII name written as UTF-8 would come out garbled.
OfficePersonEntity someone(const char* id, const char* name) {
  return OfficePersonEntity{QString::fromLatin1(id), QString::fromLatin1(name), std::nullopt,
                            false};
}
// Status and ownership are set apart, because an office can stay the member's own while its status
// changes, as when they are away. No knocker or occupant is set; a test that needs one adds it.
OfficeEntity officeWith(OfficeStatus status, bool mine = false) {
  OfficeEntity o;
  o.id = QStringLiteral("p");
  o.title = QStringLiteral("Bo");
  o.status = status;
  o.mine = mine;
  return o;
}
}  // namespace

// Each break is checked on both of its sides, so a comparison that slips from "at least" to "more
// than" fails here.
TEST(OfficeLayout, MarginsAsideAndColumnsBreakAtTheirWidths) {
  EXPECT_EQ(sideMargin(599), 16);
  EXPECT_EQ(sideMargin(600), 32);
  EXPECT_EQ(contentWidth(2000), 1216);
  EXPECT_FALSE(asideBeside(967));
  EXPECT_TRUE(asideBeside(968));
  const std::vector<std::pair<double, int>> offices{{361, 1}, {362, 2}, {548, 3}};
  for (const auto& [w, c] : offices) EXPECT_EQ(officeColumns(w), c) << w;
  // Two columns of 280 with a gap of 10 need 570, and three need 860. With two or more columns the
  // box keeps exactly that width, so 859 still gives 570; a single column takes the whole width.
  const std::vector<std::tuple<double, int, double>> rooms{
      {569, 1, 569}, {570, 2, 570}, {859, 2, 570}, {860, 3, 860}, {1216, 3, 860}};
  for (const auto& [w, c, box] : rooms) {
    EXPECT_EQ(roomColumns(w), c) << w;
    EXPECT_EQ(roomBoxWidth(w), box) << w;
  }
}

TEST(OfficeLayout, MasonryPlacesEachChildOnTheLowestColumnLeftFirst) {
  // With no children there is no gap to count either, so the height is 0.
  EXPECT_EQ(masonry({}, 3, 860).height, 0);
  const auto stacked = masonry({50, 60}, 1, 300);
  // The gap of 10 stands only between children: the second starts at 50 + 10 = 60, and the height
  // is 60 + 60 = 120, with nothing added below the last.
  EXPECT_EQ(stacked.offsets, (QList<QPointF>{{0, 0}, {0, 60}}));
  EXPECT_EQ(stacked.height, 120);
  const auto equal = masonry({40, 40, 40, 40}, 3, 860);
  // Two gaps leave 860 - 20 = 840 for three columns, 280 each, so the columns start 290 apart. The
  // fourth child finds all three equally high and goes back to the left one.
  EXPECT_EQ(equal.childWidth, 280);
  EXPECT_EQ(equal.offsets, (QList<QPointF>{{0, 0}, {290, 0}, {580, 0}, {0, 50}}));
  // Column heights 100, 99.7, 120 (children 90, 89.7, 110 plus the gap): the first wins; with
  // 99.4 the second does.
  EXPECT_EQ(masonry({90, 89.7, 110, 10}, 3, 860).offsets.last(), QPointF(0, 100));
  // A column further right must be lower by more than a small tolerance to win: 0.3 lower is not
  // enough, 0.6 is. Without it, tiny differences in measured height would move cards between
  // columns.
  EXPECT_EQ(masonry({90, 89.4, 110, 10}, 3, 860).offsets.last(), QPointF(290, 99.4));
  // The two gaps alone need 20, more than the 15 given, so the width is held at 0 instead of going
  // negative.
  EXPECT_EQ(masonry({10}, 3, 15).childWidth, 0);
}

TEST(OfficeLayout, DeskMapsKeepRowsOfSixAndCountTheRest) {
  auto describe = [](int desks) {
    QStringList out;
    // The overflow text is looked at first; a cell with neither that text nor a desk index is
    // padding and prints as "_".
    for (const auto& cell : deskCells(desks))
      out << (!cell.overflow.isEmpty() ? cell.overflow
              : cell.desk >= 0         ? QString::number(cell.desk)
                                       : "_");
    return out.join(' ');
  };
  EXPECT_EQ(describe(0), "");
  EXPECT_EQ(describe(7), "0 1 2 3 4 5 6 _ _ _ _ _");
  EXPECT_EQ(describe(12), "0 1 2 3 4 5 6 7 8 9 10 11");
  // The count takes the twelfth cell, so one desk more than fits hides two: 13 - 11 = 2.
  EXPECT_EQ(describe(13), "0 1 2 3 4 5 6 7 8 9 10 +2");
  EXPECT_EQ(describe(30), "0 1 2 3 4 5 6 7 8 9 10 +19");
}

TEST(OfficeLayout, ClockInitialsAndTints) {
  EXPECT_EQ(clockText(7), "00:07");
  // Minutes are not carried into hours: 3725 is 62 * 60 + 5.
  EXPECT_EQ(clockText(3725), "62:05");
  EXPECT_EQ(clockText(-5), "00:55");
  // Only the first two words count, runs of spaces are skipped, and a name without letters still
  // gets a sign to show.
  const std::vector<std::pair<const char*, const char*>> initialsCases{
      {"  ana   maria pop ", "AM"}, {"bo", "B"}, {"", "?"}, {"   ", "?"}};
  for (const auto& [name, expected] : initialsCases)
    EXPECT_EQ(initials(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
  // A tint depends on the name alone, so a person keeps the same colour wherever it is worked out;
  // the empty name has one too. Values are 0xAARRGGBB, fully opaque.
  const std::vector<std::pair<const char*, QRgb>> tints{
      {"Bo Brown", 0xFFDC2626}, {"Mia Member", 0xFF2563EB}, {"", 0xFF0F766E}, {"x", 0xFF7C3AED}};
  for (const auto& [name, rgb] : tints)
    EXPECT_EQ(tintOf(QString::fromUtf8(name)).rgba(), rgb) << name;
}

TEST(OfficeLayout, EasingClampsAndFollowsItsCurve) {
  // The inputs below 0 and above 1 check that the progress is clamped before the curve is applied.
  const std::vector<std::tuple<double, double, double>> cases{// x, ease(x), easeOut(x)
                                                              {-1, 0, 0},
                                                              {0, 0, 0},
                                                              {0.5, 0.5, 0.685},
                                                              {1, 1, 1},
                                                              {1 / 0.7, 1, 1}};
  for (const auto& [x, inOut, out] : cases) {
    EXPECT_NEAR(ease(x), inOut, 0.01) << x;
    EXPECT_NEAR(easeOut(x), out, 0.01) << x;
  }
  // Ease-in-out starts slowly; ease-out starts fast.
  EXPECT_LT(ease(0.2), 0.2);
  EXPECT_GT(easeOut(0.2), 0.28);
}

TEST(OfficeLayout, ReceptionPlacesShowSixAndCountTheRest) {
  struct Case {
    int people, capacity, shown, free, remaining;
  };
  // At most six places are drawn. Free places fill up what the capacity allows of those six, and
  // the remainder is the capacity less everything drawn: 2 of 10 gives 10 - 2 - 4 = 4, and 8 of 10
  // gives 10 - 6 = 4. With 5 people for 3 places, free stops at 0 while the remainder goes to -2.
  const std::vector<Case> cases{
      {2, 10, 2, 4, 4}, {8, 10, 6, 0, 4}, {9, 7, 6, 0, 1}, {5, 3, 5, 0, -2}, {0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    const auto p = receptionPlaces(c.people, c.capacity);
    EXPECT_EQ(std::tuple(p.shown, p.free, p.remaining), std::tuple(c.shown, c.free, c.remaining))
        << c.people << "/" << c.capacity;
  }
}

TEST(OfficeRows, DoorCardsFrameAndSayWhatTheStatusMeans) {
  // This office is both the member's own and knocked on, which shows that the knock frame wins
  // over the "self" one.
  OfficeEntity mineKnocked = officeWith(OfficeStatus::mine, true);
  mineKnocked.knocker = someone("bo", "Bo Brown");
  struct Case {
    OfficeEntity office;
    bool knockingHere;
    const char* frame;
    const char* text;
    const char* control;
  };
  const std::vector<Case> cases{
      {mineKnocked, false, "knock", "Bo Brown is knocking", ""},
      {officeWith(OfficeStatus::mine, true), false, "self", "Door closed", ""},
      {officeWith(OfficeStatus::inOffice), false, "none", "Knock to enter", "knock"},
      {officeWith(OfficeStatus::inOffice), true, "none", "Knocking…", "cancel"},
      {officeWith(OfficeStatus::focus), false, "focus", "Focus · knocks held", ""},
      {officeWith(OfficeStatus::talking), false, "voice", "In conversation", ""},
      {officeWith(OfficeStatus::idle), false, "none", "Away", ""},
      {officeWith(OfficeStatus::offline), false, "none", "Offline", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(office_rows::officeFrame(c.office), QString::fromUtf8(c.frame)) << c.text;
    // Whether the member is knocking here is not part of the office, so it is passed in beside it.
    // It turns "knock" into "cancel" while the frame stays the same.
    const QVariantMap line = office_rows::officeStatusLine(c.office, c.knockingHere);
    EXPECT_EQ(line.value("text").toString(), QString::fromUtf8(c.text));
    EXPECT_EQ(line.value("control").toString(), QString::fromUtf8(c.control)) << c.text;
  }
}

TEST(OfficeRows, TheMembersOfficeShowsThemAwayWhileTheySitInARoom) {
  OfficeLobbyEntity lobby;
  OfficeRoomEntity focus;
  focus.id = QStringLiteral("meet");
  focus.name = QStringLiteral("Focus room");
  lobby.rooms = QList{focus};
  OfficeEntity mine = officeWith(OfficeStatus::mine, true);
  mine.occupant = someone("me", "Mia");
  // The room id is looked up in the lobby for its name. The occupant is cleared as well, or the
  // card would show the member in two places.
  const OfficeEntity here = withMeAway(mine, QStringLiteral("meet"), lobby);
  EXPECT_EQ(here.status, OfficeStatus::away);
  EXPECT_EQ(here.where, "In Focus room");
  EXPECT_FALSE(here.occupant.has_value());
  // An id the lobby doesn't list still counts as away, only without a room name.
  EXPECT_EQ(withMeAway(mine, QStringLiteral("elsewhere"), lobby).where, "Elsewhere");
  // With no room, or for an office that isn't the member's, the entity comes back unchanged.
  EXPECT_EQ(withMeAway(mine, std::nullopt, lobby), mine);
  EXPECT_EQ(withMeAway(officeWith(OfficeStatus::inOffice), QStringLiteral("meet"), lobby),
            officeWith(OfficeStatus::inOffice));
}

TEST(OfficeRows, MeetingStatusAndFacesFromHttpsOnly) {
  OfficeRoomEntity room;
  room.speakerId = QStringLiteral("b");
  // The ids are given as c, a while the expected text names Ana before Cy, so the line doesn't
  // follow the order of this list.
  room.raisedHandIds = QList<QString>{QStringLiteral("c"), QStringLiteral("a")};
  const QList<OfficePersonEntity> people{someone("a", "Ana"), someone("b", "Bo"),
                                         someone("c", "Cy")};
  EXPECT_EQ(office_rows::meetingStatus(room, people),
            "Bo is speaking · Ana raised a hand · Cy raised a hand");
  // A speaker id that matches nobody among the people adds no text, so neither a raw id nor an
  // empty name appears.
  room.speakerId = QStringLiteral("nobody");
  room.raisedHandIds = {};
  EXPECT_EQ(office_rows::meetingStatus(room, people), "");
  OfficePersonEntity withPhoto = someone("a", "Ana");
  // An address that is not https is dropped to an empty string, while the person's row is still
  // built.
  withPhoto.photo = QStringLiteral("http://faces.example/a.png");
  EXPECT_EQ(office_rows::person(withPhoto).value("photo").toString(), "");
  withPhoto.photo = QStringLiteral("https://faces.example/a.png");
  EXPECT_EQ(office_rows::person(withPhoto).value("photo").toString(),
            "https://faces.example/a.png");
  EXPECT_EQ(office_rows::liveRoomsText(0), "No live rooms");
  EXPECT_EQ(office_rows::liveRoomsText(1), "1 live room");
  EXPECT_EQ(office_rows::liveRoomsText(3), "3 live rooms");
}

TEST(OfficeDashes, DashesOfThreeStartEverySixAndTheLastIsCutAtTheEnd) {
  using Dashes = QList<std::pair<double, double>>;
  // A dash that would start right at the end is left out, so 6 gives one dash and not an empty
  // second. At 7.5 the second starts at 6 and is cut from 9 to 7.5.
  const QList<std::pair<double, Dashes>> cases{
      {0, {}},
      {2, {{0, 2}}},
      {6, {{0, 3}}},
      {7.5, {{0, 3}, {6, 7.5}}},
      {20, {{0, 3}, {6, 9}, {12, 15}, {18, 20}}},
  };
  for (const auto& [length, dashes] : cases) EXPECT_EQ(officeDashes(length), dashes) << length;
}
