// The virtual office as a member reaches it, end to end: signed in, the desktop shell's first
// section shows the office's default floor with its rooms and colleagues' offices; the member
// knocks on Bogdan's door, and when Bogdan knocks on the member's own door the popup asks them to
// let him in.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_chat_service.h"

namespace {

class OfficeRoadTest : public RoadFixture {
protected:
  bool clickButton(const QString& name) {
    const auto button = tree->waitFor(atspi_role::button, name, kPatienceMs);
    return button && desktop->click(button->centre());
  }
};

TEST_F(OfficeRoadTest, TheFloorShowsRoomsAndColleaguesAndKnocksGoBothWays) {
  // The floor's first read waits, so the member sees the placeholder while it loads.
  const QString office = QLatin1String(Sandbox::kOffice);
  const QString presencePath = QStringLiteral("/api/offices/") + office + "/presence/";
  sandbox->chat().holdIf = [presencePath](const RecordedRequest& r) {
    return r.path == presencePath;
  };
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("office-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  ASSERT_TRUE(waitUntil([&] { return sandbox->chat().heldCount() > 0; }, kPatienceMs)) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::panel, QStringLiteral("Loading the office"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("office-1b-loading"));
  sandbox->chat().holdIf = nullptr;
  sandbox->chat().releaseHeld();

  // The shell opens on the office: the main office's default floor, read from the chat service.
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("GET"), presencePath))
      << context();
  // The lobby's free seats, the other floor and Bogdan's door, found as a person finds them.
  ASSERT_TRUE(
      tree->waitFor(atspi_role::button, QStringLiteral("Take a seat in Lobby"), kPatienceMs))
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Studio"), kPatienceMs))
      << context();
  waitUntil([] { return false; }, 800);  // faces and cards settle
  desktop->saveScreenshot(QStringLiteral("office-2-floor"));
  // Resting on a free seat says what a click does.
  const auto seat =
      tree->waitFor(atspi_role::button, QStringLiteral("Take a seat in Lobby"), kPatienceMs);
  ASSERT_TRUE(seat) << context();
  ASSERT_TRUE(desktop->hover(seat->centre()));
  ASSERT_TRUE(tree->waitFor(QStringLiteral("tool tip"), QStringLiteral("Take a seat in Lobby"),
                            kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("office-2b-seat-tooltip"));

  // The header counts the default floor's private offices, and those with their owner online
  // (the member's own always is).
  int offices = 0, online = 0;
  const Json presence = sandbox->chat().officePresence.value(office);
  const Json detail = sandbox->chat().officeDetails.value(office);
  for (const Json& floor : detail["floors"]) {
    if (!floor.value("is_default", false)) continue;
    for (const Json& room : floor["rooms"]) {
      if (room.value("room_type", std::string()) != "private_office") continue;
      ++offices;
      const std::string owner = room.value("owner_sso_id", std::string());
      bool in = owner == Sandbox::kMemberA.ssoId;
      for (const Json& m : presence["members"])
        in = in || (m.value("sso_id", std::string()) == owner &&
                    m.value("level", std::string()) != "offline");
      online += in ? 1 : 0;
    }
  }
  ASSERT_EQ(offices, 4) << "the seed changed: " << offices << " offices";
  const QString summary = QStringLiteral("%1 of %2 online").arg(online).arg(offices);
  EXPECT_TRUE(tree->waitFor(QStringLiteral("label"), summary, kPatienceMs))
      << "the header does not read " << summary.toStdString() << "\n"
      << context();
  // The floor key beneath the floors.
  for (const char* swatch : {"Online", "Offline", "Live room"})
    EXPECT_TRUE(tree->find(QStringLiteral("label"), QLatin1String(swatch))) << swatch << "\n"
                                                                            << context();

  // Knocking on Bogdan's door: the knock goes out and the card says so.
  ASSERT_TRUE(clickButton(QStringLiteral("Knock on Bogdan Barbu's door"))) << context();
  ASSERT_TRUE(sandbox->waitForServed(
      QStringLiteral("chat"), QStringLiteral("POST"),
      QStringLiteral("/api/rooms/") + QLatin1String(Sandbox::kOfficeRoomB) + "/knocks/"))
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Cancel"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("office-3-knocking"));

  // Bogdan knocks on the member's own door: the popup asks, "Let in" admits him.
  const Json bogdan{{"sso_id", Sandbox::kMemberB.ssoId},
                    {"first_name", Sandbox::kMemberB.firstName},
                    {"last_name", Sandbox::kMemberB.lastName}};
  const Json knock = sandbox->chat().knockAs(bogdan, QLatin1String(Sandbox::kOfficeRoomA));
  const QString knockId = QString::fromStdString(knock["id"].get<std::string>());
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Let in"), kPatienceMs))
      << context();
  waitUntil([] { return false; }, 500);
  desktop->saveScreenshot(QStringLiteral("office-4-knock-popup"));
  ASSERT_TRUE(clickButton(QStringLiteral("Let in"))) << context();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/rooms/") +
                                         QLatin1String(Sandbox::kOfficeRoomA) + "/knocks/" +
                                         knockId + "/admit/"))
      << context();
  // The member goes into their office's call.
  ASSERT_TRUE(sandbox->waitForServed(
      QStringLiteral("chat"), QStringLiteral("POST"),
      QStringLiteral("/api/rooms/") + QLatin1String(Sandbox::kOfficeRoomA) + "/join/"))
      << context();
  waitUntil([] { return false; }, 1000);
  desktop->saveScreenshot(QStringLiteral("office-5-admitted"));
}

// Colleagues' faces show their photos, cut to their circles, in the wide window's office section
// and in the narrow window's office tab: Elena's photo is in the storage, and Filip's face, whose
// photo is gone, is left an empty circle.
TEST_F(OfficeRoadTest, FacesShowTheirPhotosInTheWideAndTheNarrowWindow) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("office-photos-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  // Elena's photo colour, wherever the window draws it.
  const auto showsElena = [&] {
    const QImage screen = desktop->screenshot();
    for (int y = 0; y < screen.height(); y += 2)
      for (int x = 0; x < screen.width(); x += 2)
        if (screen.pixel(x, y) == 0xFFDB2777) return true;
    return false;
  };
  ASSERT_TRUE(
      tree->waitFor(atspi_role::button, QStringLiteral("Take a seat in Lobby"), kPatienceMs))
      << context();
  EXPECT_TRUE(waitUntil(showsElena, kPatienceMs)) << "Elena's photo never showed";
  desktop->saveScreenshot(QStringLiteral("office-photos-1-wide"));

  ASSERT_TRUE(resizeTo(QSize(600, 780))) << context();
  const QString officeTab =
      sign_in_road::translated(QStringLiteral("en"), QStringLiteral("office"));
  const auto tab = tree->waitFor(QStringLiteral("page tab"), officeTab, kPatienceMs);
  ASSERT_TRUE(tab && desktop->click(tab->centre())) << context();
  ASSERT_TRUE(
      tree->waitFor(atspi_role::button, QStringLiteral("Take a seat in Lobby"), kPatienceMs))
      << context();
  EXPECT_TRUE(waitUntil(showsElena, kPatienceMs)) << "Elena's photo never showed";
  desktop->saveScreenshot(QStringLiteral("office-photos-2-narrow"));
}

}  // namespace
