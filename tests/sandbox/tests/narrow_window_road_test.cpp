// The main window at the sizes a tiling desktop gives it, end to end. At 420 x 760 the member
// signs in through the narrow sign-in page (its organisation sheet included), works in the five
// tabs of the compact workspace (each tab's bar cross-fading in over the one before, a conversation
// pushed over the chats tab and a message sent, a task's status changed, a knock from the office
// tab, a device paired through the settings page's scanner from a picture of its code) and then
// widens the window: the desktop shell shows with the same conversation open. The open task, the
// office and the settings likewise stay shown across a widening and a narrowing. Resized to 1500 x
// 950 the pages fill the window, twenty resizes across the layouts' threshold leave the log quiet
// and the pages whole, and at 899 and 900 wide the compact workspace and the desktop shell each
// have every tab reachable. The home tab's latest messages follow a message B posts.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"
#include "support/fake_core_service.h"
#include "support/fake_relationship_service.h"
#include "support/fake_tasks_service.h"
#include "support/png_picture.h"
#include "support/qr_picture.h"
#include "support/stub_http_server.h"

#include <QFile>
#include <QRegularExpression>

namespace narrow_window_road {
namespace {

using atspi_role::button;
using atspi_role::checkBox;
using atspi_role::comboBox;
using atspi_role::textField;
using sign_in_road::typeInto;

const QString kPageTab = QStringLiteral("page tab");
const QString kListItem = QStringLiteral("list item");
// The conversation page, named by its conversation's title.
const QString kPane = QStringLiteral("panel");
const QString kSentText = QStringLiteral("Sent from a narrow window");

QString en(const char* key) { return sign_in_road::translated(QStringLiteral("en"), key); }

// The pages' white, which is also the main window's own background.
constexpr QRgb kWindowBackground = 0xFFFFFFFF;

// How many pixels of `area` differ from the window's background.
int drawnPixels(const QImage& screen, const QRect& area) {
  int drawn = 0;
  for (int y = area.top(); y <= area.bottom(); y += 2)
    for (int x = area.left(); x <= area.right(); x += 2)
      drawn += screen.pixel(x, y) != kWindowBackground;
  return drawn;
}

// A line of the program's output that reports something wrong in a page (QML's own warnings name
// the page's file) or a warning of Qt's. The sandbox has no sound server: the players a
// conversation page makes say so, at any size.
bool isWarning(const QString& line) {
  if (line.startsWith(QLatin1String("qt.multimedia.player: Warning: \"Failed to connect")))
    return false;
  static const QRegularExpression wrong(
      QStringLiteral("qrc:/|warning|TypeError|ReferenceError|binding loop|Cannot read"),
      QRegularExpression::CaseInsensitiveOption);
  return wrong.match(line).hasMatch();
}

// What the roads at other window sizes share.
class WindowRoad : public RoadFixture {
protected:
  bool clickOn(const QString& role, const QString& name) {
    const auto control = tree->waitFor(role, name, kPatienceMs);
    return control && desktop->click(control->centre());
  }
  // Waits until nothing shown has that role and name.
  bool isGone(const QString& role, const QString& name) {
    return waitUntil([&] { return !tree->find(role, name); }, kPatienceMs);
  }
  // The desktop shell's rail shows (its chat tile), or the compact tab bar's conversations tab.
  bool showsShell() {
    return tree->waitFor(kPageTab, QStringLiteral("Chat"), kPatienceMs).has_value();
  }
  bool showsTabs() { return tree->waitFor(kPageTab, en("conversations"), kPatienceMs).has_value(); }
  // Waits until the tab or rail tile of that name shows as the selected one.
  bool isSelected(const QString& name) {
    return waitUntil(
        [&] {
          const auto now = tree->find(kPageTab, name);
          return now && now->has(AccessibleTree::Selected);
        },
        kPatienceMs);
  }
  // Back to the tabs through the pushed pages, one press of their "Back" each, until the tab of
  // that name shows: each press must take its own page away.
  bool backToTabs(const QString& tab) {
    for (int page = 0; page < 5 && !tree->find(kPageTab, tab); ++page) {
      const auto back = tree->waitFor(button, QStringLiteral("Back"), kPatienceMs);
      if (!back || !desktop->click(back->centre())) return false;
      const bool gone = waitUntil(
          [&] {
            for (const auto& now : tree->findAll(button, QStringLiteral("Back")))
              if (now.service == back->service && now.path == back->path) return false;
            return true;
          },
          kPatienceMs);
      if (!gone) return false;
    }
    return tree->waitFor(kPageTab, tab, kPatienceMs).has_value();
  }
  // Clicks the tab or rail tile of that name once, where it has come to rest, and waits until it
  // is the selected one.
  bool selectTab(const QString& name) { return clickOn(kPageTab, name) && isSelected(name); }
};

class NarrowWindowRoadTest : public WindowRoad {
protected:
  NarrowWindowRoadTest() { windowSize = QSize(420, 760); }

  // The colour of the member's photo, which the profile names on the file host.
  const QColor kPhotoColour = QColor(0xd9, 0x4a, 0x1f);
  void givePhotoToA() {
    StubHttpServer& files = sandbox->relationship().uploads();
    files.on("GET", "/files/ana-photo.png",
             StubResponse::bytes(solidPng({120, 96}, kPhotoColour), "image/png"));
    sandbox->core().profiles[QLatin1String(Sandbox::kDomain)]["user"]["photo"] =
        Json{{"id", 9001},
             {"file", files.url(QStringLiteral("/files/ana-photo.png")).toString().toStdString()}};
  }
  // Whether the button of that name shows the member's photo in its middle and, in the corners
  // of the photo's square, what lies behind it: the photo cut to its circle.
  ::testing::AssertionResult showsRoundPhoto(const QString& name) {
    const auto owner = tree->waitFor(button, name, kPatienceMs);
    if (!owner) return ::testing::AssertionFailure() << "no button " << name.toStdString();
    const QRect box = owner->extents;
    if (!waitUntil([&] { return desktop->screenshot().pixelColor(box.center()) == kPhotoColour; },
                   kPatienceMs))
      return ::testing::AssertionFailure() << "the photo never showed on " << name.toStdString();
    // The photo's square: the largest centred in the button.
    const int side = std::min(box.width(), box.height()) - 6;
    const QRect square(box.center() - QPoint(side / 2, side / 2), QSize(side, side));
    const QImage screen = desktop->screenshot();
    for (const QPoint corner :
         {square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight()})
      if (screen.pixelColor(corner) == kPhotoColour)
        return ::testing::AssertionFailure() << "the photo fills its corner at " << corner.x()
                                             << "," << corner.y() << " on " << name.toStdString();
    return ::testing::AssertionSuccess();
  }

  // The onboarding and the narrow sign-in page: e-mail, the organisation chosen in its sheet,
  // password.
  void signInNarrow() {
    const QString failed = sign_in_road::signInNarrow(
        *desktop, QLatin1String(Sandbox::kMemberA.email), QLatin1String(Sandbox::kPasswordA),
        QLatin1String(Sandbox::kOrganizationName), QLatin1String(Sandbox::kSecondOrganizationName),
        QStringLiteral("narrow-1-"));
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  }
};

TEST_F(NarrowWindowRoadTest, TheCompactWorkspaceWorksAndWideningKeepsTheConversation) {
  givePhotoToA();
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_EQ(desktop->windowGeometry(QStringLiteral("Tarvo")).size(), QSize(420, 760)) << context();
  ASSERT_NO_FATAL_FAILURE(signInNarrow());

  // ---- The compact workspace: its tab bar, each tab shown in turn.
  ASSERT_TRUE(showsTabs()) << "no compact tabs after the sign-in\n" << context();
  EXPECT_FALSE(tree->find(kPageTab, QStringLiteral("Chat"))) << "the desktop rail shows";
  // Each tab's bar shows in the top bar above it, the one before fading out as it fades in: a
  // few pictures are taken straight after the press, then one once the fade is over, when the
  // chats' bar (its "Conversations" heading) has gone.
  const QString headingRole = QStringLiteral("heading");
  const QString conversationsHeading = en("conversations");
  ASSERT_TRUE(tree->waitFor(headingRole, conversationsHeading, kPatienceMs)) << context();
  for (const char* tab : {"tasks", "office", "calendar", "home", "conversations"}) {
    const QString shot = QStringLiteral("narrow-4-tab-") + QLatin1String(tab);
    ASSERT_TRUE(clickOn(kPageTab, en(tab))) << tab << "\n" << context();
    for (int i = 1; i <= 3; ++i)
      desktop->saveScreenshot(shot + QStringLiteral("-fading-%1").arg(i));
    ASSERT_TRUE(isSelected(en(tab))) << tab << " was not selected\n" << context();
    if (QLatin1String(tab) == QLatin1String("conversations")) {
      EXPECT_TRUE(tree->waitFor(headingRole, conversationsHeading, kPatienceMs)) << context();
    } else {
      EXPECT_TRUE(isGone(headingRole, conversationsHeading)) << tab << "\n" << context();
    }
    // The home bar's button to the settings is the member's photo, cut to its circle.
    if (QLatin1String(tab) == QLatin1String("home")) {
      EXPECT_TRUE(showsRoundPhoto(en("settings"))) << context();
    }
    waitUntil([] { return false; }, 500);
    desktop->saveScreenshot(shot);
  }

  // ---- The tasks tab: a list, a task pushed over it, its status changed.
  ASSERT_TRUE(clickOn(kPageTab, en("tasks"))) << context();
  ASSERT_TRUE(clickOn(button, QStringLiteral("Website launch"))) << "no lists\n" << context();
  const QString title = QLatin1String(Sandbox::kTmsTaskLaunchPostTitle);
  ASSERT_TRUE(clickOn(button, title)) << "the list's tasks never showed\n" << context();
  ASSERT_TRUE(clickOn(button, QStringLiteral("To do"))) << "no status to change\n" << context();
  const auto inProgress = tree->waitFor(button, QStringLiteral("In progress"), kPatienceMs);
  ASSERT_TRUE(inProgress) << "the statuses never showed\n" << context();
  desktop->saveScreenshot(QStringLiteral("narrow-5-task-statuses"));
  ASSERT_TRUE(desktop->click(inProgress->centre()));
  const QString taskPath = QStringLiteral("/tasks/tasks/%1/").arg(Sandbox::kTmsTaskLaunchPost);
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("tasks"), QStringLiteral("PATCH"), taskPath))
      << context();
  EXPECT_EQ(sandbox->tasks().tasks[Sandbox::kTmsTaskLaunchPost]["status"]["id"],
            Json(Sandbox::kTmsStatusInProgress));
  desktop->saveScreenshot(QStringLiteral("narrow-6-task-changed"));
  // Wider with the task open: the desktop tasks section shows it in its detail column, with the
  // status it was given; narrower again, it is pushed over the tasks tab.
  const QString details = QStringLiteral("Details");
  ASSERT_TRUE(resizeTo(QSize(1280, 800))) << context();
  ASSERT_TRUE(showsShell()) << context();
  ASSERT_TRUE(isSelected(en("tasks"))) << "the tasks section is not shown\n" << context();
  ASSERT_TRUE(tree->waitFor(kPageTab, details, kPatienceMs)) << "the task did not stay open\n"
                                                             << context();
  EXPECT_TRUE(tree->waitFor(button, QStringLiteral("In progress"), kPatienceMs))
      << "the task's new status did not go with it";
  waitUntil([] { return false; }, 500);
  desktop->saveScreenshot(QStringLiteral("narrow-6a-task-widened"));
  // The rail's account button is the member's photo, cut to its circle.
  EXPECT_TRUE(showsRoundPhoto(en("account_settings"))) << context();
  ASSERT_TRUE(resizeTo(QSize(420, 760))) << context();
  ASSERT_TRUE(isGone(kPageTab, en("chat"))) << context();
  ASSERT_TRUE(tree->waitFor(kPageTab, details, kPatienceMs)) << "the task did not stay open\n"
                                                             << context();
  EXPECT_TRUE(tree->waitFor(button, QStringLiteral("In progress"), kPatienceMs))
      << "the task's new status did not go with it";
  EXPECT_TRUE(isGone(kPageTab, en("office"))) << "the task is not pushed over the tabs";
  desktop->saveScreenshot(QStringLiteral("narrow-6b-task-narrowed"));
  // Back to the tabs through the pushed pages' back buttons.
  ASSERT_TRUE(backToTabs(en("office"))) << context();
  ASSERT_TRUE(showsTabs()) << context();
  EXPECT_TRUE(isSelected(en("tasks"))) << context();

  // ---- The office tab: a knock on Bogdan's door.
  ASSERT_TRUE(clickOn(kPageTab, en("office"))) << context();
  ASSERT_TRUE(clickOn(button, QStringLiteral("Knock on Bogdan Barbu's door"))) << context();
  ASSERT_TRUE(sandbox->waitForServed(
      QStringLiteral("chat"), QStringLiteral("POST"),
      QStringLiteral("/api/rooms/") + QLatin1String(Sandbox::kOfficeRoomB) + "/knocks/"))
      << context();
  desktop->saveScreenshot(QStringLiteral("narrow-7-office-knock"));
  if (tree->find(button, QStringLiteral("Cancel"))) {
    ASSERT_TRUE(clickOn(button, QStringLiteral("Cancel")));
  }
  // Wider on the office tab: the desktop shell's office section on the same floor; there the
  // member goes to the other floor, and narrower again the office tab shows that floor.
  const QString knock = QStringLiteral("Knock on Bogdan Barbu's door");
  const QString heading = QStringLiteral("heading");
  const QString studio = QStringLiteral("Studio");
  ASSERT_TRUE(resizeTo(QSize(1280, 800))) << context();
  ASSERT_TRUE(showsShell()) << context();
  ASSERT_TRUE(isSelected(en("office"))) << "the office section is not shown\n" << context();
  ASSERT_TRUE(tree->waitFor(button, knock, kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("narrow-7a-office-widened"));
  ASSERT_TRUE(clickOn(button, studio)) << "no other floor\n" << context();
  ASSERT_TRUE(tree->waitFor(heading, studio, kPatienceMs)) << context();
  ASSERT_TRUE(resizeTo(QSize(420, 760))) << context();
  ASSERT_TRUE(showsTabs()) << context();
  ASSERT_TRUE(isSelected(en("office"))) << "the office tab is not shown\n" << context();
  ASSERT_TRUE(tree->waitFor(heading, studio, kPatienceMs)) << "the floor did not stay\n"
                                                           << context();
  desktop->saveScreenshot(QStringLiteral("narrow-7b-office-narrowed"));

  // ---- The settings from the home tab's bar, as a page: the devices and their scanner.
  ASSERT_TRUE(clickOn(kPageTab, en("home"))) << context();
  ASSERT_TRUE(clickOn(button, en("settings"))) << context();
  ASSERT_TRUE(tree->waitFor(button, en("devices"), kPatienceMs)) << "no settings\n" << context();
  EXPECT_FALSE(tree->find(atspi_role::dialog)) << "the settings are not a page";
  EXPECT_FALSE(tree->find(kPageTab, en("home"))) << "the settings page is not pushed";
  desktop->saveScreenshot(QStringLiteral("narrow-8-settings-page"));
  // Wider with the settings open: they show as the desktop's dialog over the shell; narrower, as
  // the page again.
  ASSERT_TRUE(resizeTo(QSize(1280, 800))) << context();
  ASSERT_TRUE(showsShell()) << context();
  ASSERT_TRUE(tree->waitFor(button, en("close"), kPatienceMs)) << "the settings are not a dialog\n"
                                                               << context();
  ASSERT_TRUE(tree->waitFor(button, en("devices"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("narrow-8a-settings-widened"));
  ASSERT_TRUE(resizeTo(QSize(420, 760))) << context();
  ASSERT_TRUE(isGone(kPageTab, en("chat"))) << context();
  ASSERT_TRUE(tree->waitFor(button, en("devices"), kPatienceMs)) << context();
  ASSERT_TRUE(isGone(button, en("close"))) << "the settings are still a dialog\n" << context();
  EXPECT_FALSE(tree->find(kPageTab, en("home"))) << "the settings page is not pushed";
  ASSERT_TRUE(clickOn(button, en("devices"))) << context();
  // The scanner: with no camera here, it offers to read a picture of the code.
  ASSERT_TRUE(clickOn(button, en("open_scanner"))) << "no scanner offered\n" << context();
  const bool scanner = tree->waitFor(button, en("scan_pick_image"), kPatienceMs).has_value();
  waitUntil([] { return false; }, 500);
  desktop->saveScreenshot(QStringLiteral("narrow-9-scanner"));
  ASSERT_TRUE(scanner) << "the scanner never showed\n" << context();
  // A picture of a browser's sign-in code, picked in the file dialog by its path.
  const QString picture = dir.filePath(QStringLiteral("pairing-code.png"));
  QFile file(picture);
  ASSERT_TRUE(
      file.open(QIODevice::WriteOnly) &&
      file.write(qrCodePicture(QStringLiteral("tarvo://qr-login?sid=web-76&n=nonce-76"), 480)) > 0);
  file.close();
  ASSERT_TRUE(clickOn(button, en("scan_pick_image"))) << context();
  const auto openButton = tree->waitFor(button, QStringLiteral("Open"), kPatienceMs);
  ASSERT_TRUE(openButton) << "no file dialog\n" << context();
  const QRect window = desktop->windowGeometry(QStringLiteral("Tarvo"));
  EXPECT_TRUE(window.contains(openButton->centre())) << "the file dialog's Open is off the window";
  desktop->saveScreenshot(QStringLiteral("narrow-9a-file-dialog"));
  ASSERT_TRUE(desktop->key(QStringLiteral("ctrl+l")));
  waitUntil([] { return false; }, 300);
  ASSERT_TRUE(desktop->key(QStringLiteral("ctrl+a")) && desktop->type(picture) &&
              desktop->key(QStringLiteral("Return")));
  // Read after the scanner's sweep, told to the service, and the device asked about.
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("core"), QStringLiteral("POST"),
                                     QStringLiteral("/authorization/qr/scan/")))
      << context();
  EXPECT_EQ(sandbox->core().qrScans.value(0),
            (Json{{"session_id", "web-76"}, {"nonce", "nonce-76"}}));
  const auto allow = tree->waitFor(button, en("allow"), kPatienceMs);
  ASSERT_TRUE(allow) << "no pairing question\n" << context();
  EXPECT_TRUE(window.contains(allow->centre())) << "the pairing question's Allow is off the window";
  desktop->saveScreenshot(QStringLiteral("narrow-9b-pairing-question"));
  ASSERT_TRUE(desktop->click(allow->centre()));
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("core"), QStringLiteral("POST"),
                                     QStringLiteral("/authorization/qr/approve/")))
      << context();
  ASSERT_EQ(sandbox->core().qrApprovals.size(), 1);
  EXPECT_EQ(sandbox->core().qrApprovals[0].value("session_id", std::string()), "web-76");
  ASSERT_TRUE(isGone(button, en("allow"))) << context();
  // The browser just allowed is one of the member's devices now.
  EXPECT_TRUE(tree->waitFor(button, QStringLiteral("Firefox on Linux"), kPatienceMs))
      << "the paired browser is not listed\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("narrow-9c-paired"));
  ASSERT_TRUE(backToTabs(en("home"))) << context();
  ASSERT_TRUE(showsTabs()) << context();
  // The tabs take presses again only once the last page above them has slid away and the pairing's
  // snack bar, which covers them in a narrow window, has gone.
  ASSERT_TRUE(isGone(button, QStringLiteral("Back"))) << context();
  ASSERT_TRUE(isGone(atspi_role::alert, en("device_pair_success"))) << context();

  // ---- The chats tab: a conversation pushed over it, a message sent from its composer.
  ASSERT_TRUE(selectTab(en("conversations"))) << context();
  ASSERT_TRUE(clickOn(kListItem, QStringLiteral("Design review, 1"))) << context();
  ASSERT_TRUE(sandbox->realtime().waitFor([&] {
    return !sandbox->realtime()
                .subscribers(QStringLiteral("chat:") + QLatin1String(Sandbox::kGroupConversation))
                .isEmpty();
  })) << context();
  EXPECT_TRUE(isGone(kPageTab, en("conversations"))) << "the conversation is not pushed";
  // The phone composer's Return starts a new line; its send button sends.
  const auto composer = tree->waitFor(textField, {}, kPatienceMs);
  ASSERT_TRUE(composer && desktop->click(composer->centre()) && desktop->type(kSentText))
      << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto now = tree->find(textField, {});
        return now && tree->text(*now) == kSentText;
      },
      kPatienceMs))
      << "the composer did not take the typing\n"
      << context();
  ASSERT_TRUE(press(button, en("send"))) << context();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/conversations/conv-design/messages/")))
      << context();
  EXPECT_TRUE(chatStored(Sandbox::kGroupConversation, kSentText)) << context();
  ASSERT_TRUE(tree->waitFor(kPane, QStringLiteral("Design review"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("narrow-10-conversation"));

  // ---- Wider: the desktop shell, its chat pane on the same conversation beside the list.
  ASSERT_TRUE(resizeTo(QSize(1280, 800))) << context();
  ASSERT_TRUE(showsShell()) << "no desktop shell at 1280 wide\n" << context();
  ASSERT_TRUE(tree->waitFor(kPane, QStringLiteral("Design review"), kPatienceMs))
      << "the conversation did not stay open\n"
      << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Design review"), kPatienceMs)) << context();
  EXPECT_FALSE(tree->find(kPageTab, en("conversations"))) << "the compact tabs still show";
  desktop->saveScreenshot(QStringLiteral("narrow-11-widened"));

  // ---- And narrow again: the conversation pushed over the chats tab, its back button returning
  // to the tabs.
  ASSERT_TRUE(resizeTo(QSize(420, 760))) << context();
  ASSERT_TRUE(tree->waitFor(kPane, QStringLiteral("Design review"), kPatienceMs)) << context();
  ASSERT_TRUE(isGone(kPageTab, QStringLiteral("Chat"))) << context();
  desktop->saveScreenshot(QStringLiteral("narrow-12-narrowed-again"));
  ASSERT_TRUE(press(button, QStringLiteral("Back"))) << context();
  ASSERT_TRUE(showsTabs()) << context();
}

// The home tab's latest messages are the member's conversation list, live: a message B posts
// while A looks at the home tab comes to the top of the card with its sender, without a refresh.
TEST_F(NarrowWindowRoadTest, TheHomeTabsLatestMessagesFollowANewMessage) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signInNarrow());
  ASSERT_TRUE(showsTabs()) << "no compact tabs after the sign-in\n" << context();
  ASSERT_TRUE(selectTab(en("home"))) << context();
  // The card's rows, each named by its conversation and telling its last message.
  const QString launch = QStringLiteral("Launch plan");
  const QString news = QStringLiteral("Northwind news");
  const auto rowText = [&](const QString& title) {
    const auto row = tree->find(button, title);
    return row ? tree->description(*row) : QStringLiteral("(not shown)");
  };
  ASSERT_TRUE(tree->waitFor(button, news, kPatienceMs)) << "no latest messages\n" << context();
  ASSERT_TRUE(tree->waitFor(button, launch, kPatienceMs)) << context();
  EXPECT_EQ(rowText(launch), QStringLiteral("Launch moved to Monday."));
  ASSERT_LT(tree->find(button, news)->centre().y(), tree->find(button, launch)->centre().y());
  desktop->saveScreenshot(QStringLiteral("narrow-home-1-before"));

  const QString posted = QStringLiteral("The home card shows this at once");
  ASSERT_TRUE(sandbox->postAsB(QLatin1String(Sandbox::kReadConversation), posted)) << context();
  // (The sandbox's messages name no sender in the list, whose rows then show the text alone.)
  EXPECT_TRUE(waitUntil([&] { return rowText(launch).endsWith(posted); }, kPatienceMs))
      << "the home card did not follow the new message: " << rowText(launch).toStdString() << "\n"
      << context();
  // The newest activity first: the conversation B wrote in is now at the top of the card.
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto top = tree->find(button, launch), other = tree->find(button, news);
        return top && other && top->centre().y() < other->centre().y();
      },
      kPatienceMs))
      << context();
  EXPECT_TRUE(isSelected(en("home"))) << "the home tab is no longer shown\n" << context();
  desktop->saveScreenshot(QStringLiteral("narrow-home-2-after"));
}

// A's AI agents application is granted while A works in the compact workspace: once the home
// tab is pulled to refresh, the chats tab's list offers the agents tab, with no restart.
TEST_F(NarrowWindowRoadTest, TheAgentsTabAppearsWhenTheAgentsApplicationIsGranted) {
  Json& pinned = sandbox->core().profiles[QLatin1String(Sandbox::kDomain)]["pinned_applications"];
  Json withAgents = pinned;
  Json withoutAgents = Json::array();
  for (const Json& app : pinned)
    if (app.value("name", std::string()) != "AI agents") withoutAgents.push_back(app);
  pinned = withoutAgents;
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(signInNarrow());
  ASSERT_TRUE(showsTabs()) << "no compact tabs after the sign-in\n" << context();
  const QString agents = en("ai_agents");
  ASSERT_TRUE(tree->waitFor(kPageTab, en("all_key"), kPatienceMs)) << context();
  EXPECT_FALSE(tree->find(kPageTab, agents)) << "an agents tab without the application";
  desktop->saveScreenshot(QStringLiteral("agents-tab-1-without"));

  sandbox->core().profiles[QLatin1String(Sandbox::kDomain)]["pinned_applications"] = withAgents;
  ASSERT_TRUE(selectTab(en("home"))) << context();
  const auto bar = tree->waitFor(button, en("settings"), kPatienceMs);
  ASSERT_TRUE(bar) << "no home bar\n" << context();
  // Pulled down by the "Apps" heading, which takes no press of its own.
  const QPoint from(bar->centre().x() - windowSize.width() + 100, bar->centre().y() + 255);
  desktop->saveScreenshot(QStringLiteral("agents-tab-2-home"));
  ASSERT_TRUE(desktop->drag(from, from + QPoint(0, 220), 0)) << context();
  ASSERT_TRUE(selectTab(en("conversations"))) << context();
  EXPECT_TRUE(tree->waitFor(kPageTab, agents, kPatienceMs))
      << "the agents tab did not come with the application\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("agents-tab-3-granted"));
}

class WindowSizeRoadTest : public WindowRoad {
protected:
  WindowSizeRoadTest() { screen = QStringLiteral("1600x1000x24"); }
};

TEST_F(WindowSizeRoadTest, PagesFillAResizedWindowAndTwentyResizesLeaveThemWhole) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("resize-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  ASSERT_TRUE(tree->waitFor(kPageTab, QStringLiteral("Chat"), kPatienceMs)) << context();

  // ---- 1500 x 950 in the screen's corner: the shell reaches the window's right and bottom edges.
  ASSERT_TRUE(resizeTo(QSize(1500, 950))) << context();
  const auto rail = tree->waitFor(kPageTab, QStringLiteral("Chat"), kPatienceMs);
  ASSERT_TRUE(rail);
  waitUntil([] { return false; }, 800);
  const QRect window = desktop->windowGeometry(QStringLiteral("Tarvo"));
  const QImage screen = desktop->screenshot();
  desktop->saveScreenshot(QStringLiteral("resize-2-1500x950"));
  // Beyond the opening size's 1280 x 820: the pages draw there, no band of bare window.
  const QRect right(window.left() + 1290, window.top(), window.width() - 1290, window.height());
  const QRect bottom(window.left(), window.top() + 830, window.width(), window.height() - 830);
  EXPECT_GT(drawnPixels(screen, right), 0) << "a bare band right of the pages";
  EXPECT_GT(drawnPixels(screen, bottom), 0) << "a bare band below the pages";

  // ---- A conversation open in the chat pane, then twenty resizes across the threshold.
  ASSERT_TRUE(press(kPageTab, QStringLiteral("Chat"))) << context();
  ASSERT_TRUE(press(kListItem, QStringLiteral("Design review, 1"))) << context();
  ASSERT_TRUE(tree->waitFor(textField, {}, kPatienceMs)) << context();
  const qsizetype before = desktop->output().size();
  for (int i = 0; i < 20; ++i) {
    const bool narrow = i % 2 == 0;
    ASSERT_TRUE(resizeTo(narrow ? QSize(420, 760) : QSize(1400, 900))) << i << "\n" << context();
    // Narrow: the conversation pushed over the tabs; wide: in the shell's pane.
    if (narrow) {
      ASSERT_TRUE(isGone(kPageTab, QStringLiteral("Chat"))) << i << "\n" << context();
    } else {
      ASSERT_TRUE(showsShell()) << i << "\n" << context();
    }
    ASSERT_TRUE(tree->waitFor(textField, {}, kPatienceMs)) << i << "\n" << context();
  }
  // Ends wide: the shell with the conversation open in its pane, one composer, nothing pushed
  // over the shell.
  ASSERT_TRUE(tree->waitFor(kPageTab, QStringLiteral("Chat"), kPatienceMs)) << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Design review"), kPatienceMs)) << context();
  EXPECT_EQ(tree->findAll(textField, {}).size(), 1) << context();
  desktop->saveScreenshot(QStringLiteral("resize-3-after-twenty"));
  // Narrow once more: the conversation over the chats tab, whose back button returns to the tabs.
  ASSERT_TRUE(resizeTo(QSize(420, 760))) << context();
  ASSERT_TRUE(tree->waitFor(textField, {}, kPatienceMs)) << context();
  ASSERT_TRUE(press(button, QStringLiteral("Back"))) << context();
  ASSERT_TRUE(tree->waitFor(kPageTab, en("conversations"), kPatienceMs)) << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Design review"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("resize-4-tabs"));

  // ---- At the threshold: 899 wide is the compact workspace with each tab reachable, 900 the
  // desktop shell with each section of its rail reachable.
  ASSERT_TRUE(resizeTo(QSize(899, 700))) << context();
  ASSERT_TRUE(showsTabs()) << "no compact tabs at 899 wide\n" << context();
  EXPECT_TRUE(isGone(kPageTab, en("chat"))) << "the desktop rail shows at 899 wide";
  for (const char* tab : {"tasks", "office", "calendar", "home", "conversations"})
    ASSERT_TRUE(selectTab(en(tab))) << tab << " at 899 wide\n" << context();
  desktop->saveScreenshot(QStringLiteral("resize-5-899x700"));
  ASSERT_TRUE(resizeTo(QSize(900, 700))) << context();
  ASSERT_TRUE(showsShell()) << "no desktop shell at 900 wide\n" << context();
  EXPECT_TRUE(isGone(kPageTab, en("conversations"))) << "the compact tabs show at 900 wide";
  for (const char* tile : {"office", "tasks", "calendar", "activity", "mail", "apps", "chat"})
    ASSERT_TRUE(selectTab(en(tile))) << tile << " at 900 wide\n" << context();
  ASSERT_TRUE(tree->waitFor(button, en("account_settings"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("resize-6-900x700"));

  QStringList warnings;
  for (const QString& line : desktop->output().mid(before).split(QLatin1Char('\n')))
    if (isWarning(line)) warnings << line;
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace narrow_window_road
