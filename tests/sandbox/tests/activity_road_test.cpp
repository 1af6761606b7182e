// The activity section and the notifications list as a member reaches them, end to end: signed
// in, the rail's Activity tile carries the feed's unread count; opening the section and choosing
// an entry reads it (the count drops); the section's bell opens the notifications list, which
// shows member A's seeded notifications from the notifications service, and tapping an unread one
// reads it.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"

// Named, so that its names stay its own beside the other roads in one unity build.
namespace activity_road {
namespace {

using sign_in_road::translated;

QString en(const char* key) { return translated(QStringLiteral("en"), QLatin1String(key)); }

class ActivityRoadTest : public RoadFixture {
protected:
  bool clickOn(const QString& role, const QString& name) {
    const auto control = tree->waitFor(role, name, kPatienceMs);
    return control && desktop->click(control->centre());
  }
  // The description a control carries now (an unread count, an unread mark), or nothing when
  // it is not shown.
  std::optional<QString> descriptionOf(const QString& role, const QString& name) {
    const auto control = tree->find(role, name);
    if (!control) return std::nullopt;
    return tree->description(*control);
  }
  bool descriptionBecomes(const QString& role, const QString& name, const QString& expected) {
    return waitUntil([&] { return descriptionOf(role, name) == expected; }, kPatienceMs);
  }
};

TEST_F(ActivityRoadTest, TheFeedAndTheSeededNotificationsAreReadFromTheShell) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("activity-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // ---- The rail's Activity tile counts the feed's six unread entries.
  const QString tab = QStringLiteral("page tab");
  const QString activity = en("activity");
  ASSERT_TRUE(tree->waitFor(tab, activity, kPatienceMs)) << context();
  EXPECT_TRUE(descriptionBecomes(tab, activity, QStringLiteral("6"))) << context();
  ASSERT_TRUE(clickOn(tab, activity)) << context();

  // ---- Choosing the mention reads it: its detail offers "mark unread" and the tile says 5.
  const QString listItem = QStringLiteral("list item");
  ASSERT_TRUE(clickOn(listItem, QStringLiteral("Andrei mentioned you"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, en("activity_mark_unread"), kPatienceMs))
      << "the entry's detail did not open\n"
      << context();
  EXPECT_TRUE(descriptionBecomes(tab, activity, QStringLiteral("5"))) << context();
  desktop->saveScreenshot(QStringLiteral("activity-2-feed"));

  // ---- The bell opens the notifications list on A's seeded feed.
  ASSERT_TRUE(clickOn(atspi_role::button, en("notifications"))) << context();
  const QString won = QLatin1String(Sandbox::kFeedWonSubject);
  ASSERT_TRUE(tree->waitFor(listItem, won, kPatienceMs))
      << "the seeded notifications never showed\n"
      << context();
  ASSERT_TRUE(tree->waitFor(listItem, QLatin1String(Sandbox::kFeedMentionSubject), kPatienceMs))
      << context();
  // The third one comes with the next page, which the list asks for by itself.
  ASSERT_TRUE(tree->waitFor(listItem, QLatin1String(Sandbox::kFeedTaskSubject), kPatienceMs))
      << context();
  EXPECT_EQ(descriptionOf(listItem, won), en("notifications_unread")) << context();
  EXPECT_EQ(descriptionOf(listItem, QLatin1String(Sandbox::kFeedTaskSubject)), QString())
      << context();
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("notifications"), QStringLiteral("GET"),
                                 QStringLiteral("/notification/items/")))
      << context();
  desktop->saveScreenshot(QStringLiteral("activity-3-notifications"));

  // ---- Tapping the won deal reads it.
  ASSERT_TRUE(clickOn(listItem, won)) << context();
  EXPECT_TRUE(descriptionBecomes(listItem, won, QString())) << context();
  EXPECT_EQ(descriptionOf(listItem, QLatin1String(Sandbox::kFeedMentionSubject)),
            en("notifications_unread"))
      << context();
  desktop->saveScreenshot(QStringLiteral("activity-4-read"));
}

}  // namespace
}  // namespace activity_road
