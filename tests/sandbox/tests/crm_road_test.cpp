// The CRM as a member reaches it, end to end: signed in, the Apps section's CRM tile opens the CRM
// main page on its overview of the day; the Opportunities tab lists the sales pipeline; More's
// "Opportunities" comes back to that tab; Create → Deal opens the board, where a card dragged to
// the next column moves there without a request to the CRM service. A card of the list opens its
// opportunity: the next-stage button moves it, the lost stage asks why (dismissing leaves it where
// it was), and the notes edited in place are saved alone. More's Contacts row, below the page's
// fold, lists the people; a contact opens on its own page, where the position edited in place and
// the responsible picked on its sheet are each saved alone, and a task is added from its Tasks tab.
// More's Companies row opens a company whose city is saved alone and whose Tasks tab reads its
// tasks once and again after a task is added. A contact not informed under GDPR says so, a phone
// is added through the phone sheet, and a lead's contact is linked through the record picker and
// then detached.
// Create → Task opens the task board: a card dropped on the next column sends its status and stays,
// a refused one comes back and says so; a card's detail changes the priority and the responsible
// and adds a subtask. The Chats badge counts the inbox's unread messages, and a conversation opens
// with its history, view-only while the AI answers it; taking it over brings the composer, whose
// send empties the input and says nothing. Create → Meeting lays out a meeting, and "Schedule
// meeting" closes the form without a word or a change sent.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_crm_service.h"

#include <QTest>

namespace {

class CrmRoadTest : public RoadFixture {
protected:
  bool clickOn(const QString& role, const QString& name) {
    const auto control = tree->waitFor(role, name, kPatienceMs);
    return control && desktop->click(control->centre());
  }
  // Turns the wheel over `over` until the element is on the screen, as a person scrolls a page to
  // a row below its fold; then clicks it.
  bool scrollToAndClick(const QString& role, const QString& name, const QPoint& over) {
    const QRect screen(QPoint(0, 0), desktop->screenshot().size());
    for (int turn = 0; turn < 12; ++turn) {
      for (const auto& element : tree->findAll(role, name))
        if (screen.contains(element.extents)) {
          // The page coasts a moment after the last notch; a press on a moving list stops it.
          const auto settled = atRest(element);
          return settled && desktop->click(settled->centre());
        }
      if (!desktop->scroll(over, 3)) return false;
      QTest::qWait(250);
    }
    return false;
  }
  // Opens the CRM, then the More page's row `row`, which sits below the page's fold.
  void openMoreRow(const QString& shots, const QString& row) {
    ASSERT_NO_FATAL_FAILURE(openCrm(shots));
    ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("More"))) << context();
    const auto sales =
        tree->waitFor(atspi_role::button, QStringLiteral("Opportunities"), kPatienceMs);
    ASSERT_TRUE(sales) << context();
    ASSERT_TRUE(scrollToAndClick(atspi_role::button, row, sales->centre()))
        << "the More page's " << row.toStdString() << " row could not be reached\n"
        << context();
  }
  // "+ Add task" on a record's Tasks tab, a title typed in the new task sheet, and Create: the
  // task must show in the tab. `created` gets the one body the service was sent.
  void addTask(const QString& title, const QString& shot, Json& created) {
    ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("+ Add task"))) << context();
    const auto field =
        tree->waitFor(atspi_role::textField, QStringLiteral("Task title"), kPatienceMs);
    ASSERT_TRUE(field) << "no new task sheet\n" << context();
    ASSERT_TRUE(desktop->click(field->centre())) << context();
    ASSERT_TRUE(desktop->type(title)) << context();
    ASSERT_TRUE(waitUntil([&] { return tree->text(*field) == title; }, kPatienceMs)) << context();
    desktop->saveScreenshot(shot);
    ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Create"))) << context();
    ASSERT_TRUE(tree->waitFor(atspi_role::button, title, kPatienceMs))
        << "the new task did not show in the tab\n"
        << context();
    const auto bodies = bodiesTo("POST", QStringLiteral("tasks"));
    ASSERT_EQ(bodies.size(), 1) << context();
    created = bodies[0];
  }
  // Types `text` over the field `label` and leaves it, as a person edits a row in place: it must
  // go alone as `body` to `path`, and the record there be read again after it.
  ::testing::AssertionResult editedInPlace(const QString& label, const QString& text,
                                           const QString& path, const char* body) {
    const auto field = tree->waitFor(atspi_role::textField, label, kPatienceMs);
    if (!field) return ::testing::AssertionFailure() << "no field " << label.toStdString();
    const int readsBefore = int(sandbox->crm().requestsTo(path).size());
    const int patchesBefore = int(bodiesTo("PATCH", path).size());
    // Leaving the field (Escape ends the editing) saves it.
    if (!desktop->click(field->centre()) || !desktop->key(QStringLiteral("ctrl+a")) ||
        !desktop->type(text) || !desktop->key(QStringLiteral("Escape")))
      return ::testing::AssertionFailure() << "could not type into " << label.toStdString();
    if (!waitUntil([&] { return int(bodiesTo("PATCH", path).size()) > patchesBefore; },
                   kPatienceMs))
      return ::testing::AssertionFailure() << label.toStdString() << " was not saved";
    const std::string sent = bodiesTo("PATCH", path).last().dump();
    if (sent != body) return ::testing::AssertionFailure() << "sent " << sent;
    const bool reread = waitUntil(
        [&] {
          return int(sandbox->crm().requestsTo(path).size()) >= readsBefore + 2 &&
                 sandbox->crm().requestsTo(path).last().method == QLatin1String("GET");
        },
        kPatienceMs);
    if (!reread)
      return ::testing::AssertionFailure() << path.toStdString() << " was not read again";
    return ::testing::AssertionSuccess();
  }
  int crmRequests() const { return int(sandbox->crm().requests().size()); }
  QList<Json> bodiesTo(const QString& method, const QString& path) const {
    QList<Json> out;
    for (const auto& r : sandbox->crm().requestsTo(path))
      if (r.method == method) out << r.json();
    return out;
  }
  void openCrm(const QString& shots) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const QString failed = sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                                                QLatin1String(Sandbox::kPasswordA), shots);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
    ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Apps"))) << context();
    ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Relationships"), kPatienceMs))
        << context();
    ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("CRM"))) << context();
  }
  void openCrmOpportunities() {
    ASSERT_NO_FATAL_FAILURE(openCrm(QStringLiteral("crm-o1-")));
    ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Opportunities"))) << context();
  }
  // Holds a board card and drops it on the next column, which peeks in at the window's right.
  bool dragToNextColumn(const AccessibleTree::Element& card) {
    const QImage screen = desktop->screenshot();
    return desktop->drag(card.centre(), QPoint(screen.width() - 90, card.centre().y() + 40), 800);
  }
};

TEST_F(CrmRoadTest, TheTileOpensTheCrmAndACardMovesOnTheBoardOnly) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("crm-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // The Apps section's CRM tile opens the main page on the overview.
  const QString tab = QStringLiteral("page tab");
  ASSERT_TRUE(clickOn(tab, QStringLiteral("Apps"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Relationships"), kPatienceMs))
      << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("CRM"))) << context();
  ASSERT_TRUE(
      tree->waitFor(atspi_role::button, QStringLiteral("Follow up with Globex"), kPatienceMs))
      << "the CRM opened on no overview of the day\n"
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Acme renewal review"), kPatienceMs))
      << context();
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("crm"), QStringLiteral("GET"),
                                 QStringLiteral("/logs/inbox/feed")))
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-2-overview"));

  // The Opportunities tab lists the sales pipeline.
  ASSERT_TRUE(clickOn(tab, QStringLiteral("Opportunities"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Acme renewal"), kPatienceMs))
      << "the Opportunities tab listed nothing\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-3-opportunities"));

  // More → Opportunities switches back to that tab.
  ASSERT_TRUE(clickOn(tab, QStringLiteral("More"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Opportunities"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Acme renewal"), kPatienceMs))
      << "More's Opportunities did not switch the tab\n"
      << context();

  // Create → Deal opens the board.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Create"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Deal"), kPatienceMs)) << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Deal"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-4-create"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Deal"))) << context();
  // The board: the first two stages' cards side by side. (Each column's "Add deal" sits below its
  // cards, out of sight once they have loaded.)
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto first = tree->find(atspi_role::button, QStringLiteral("Globex pilot"));
        const auto second = tree->find(atspi_role::button, QStringLiteral("Acme renewal"));
        return first && second && second->extents.left() > first->extents.right();
      },
      kPatienceMs))
      << "Deal opened no board\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Globex pilot"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-5-board"));

  // A card held and dragged onto the next column, which shows at the board's right edge.
  const auto before =
      tree->waitFor(atspi_role::button, QStringLiteral("Globex pilot"), kPatienceMs);
  ASSERT_TRUE(before) << context();
  const int requests = crmRequests();
  const QImage screen = desktop->screenshot();
  const QPoint drop(screen.width() - 90, before->centre().y() + 40);
  ASSERT_TRUE(desktop->drag(before->centre(), drop, 800)) << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto moved = tree->find(atspi_role::button, QStringLiteral("Globex pilot"));
        return moved && moved->centre().x() > before->centre().x() + 200;
      },
      kPatienceMs))
      << "the dropped card did not move to the next column\n"
      << context();
  // The card has landed: whatever the drop would send has gone by now.
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Globex pilot"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-6-moved"));
  EXPECT_EQ(crmRequests(), requests) << "the drop reached the CRM service\n" << context();

  // The column the card entered kept its own card, which still opens at the first tap (on its
  // part in sight: the column runs on past the window's edge).
  const auto kept = tree->waitFor(atspi_role::button, QStringLiteral("Acme renewal"), kPatienceMs);
  ASSERT_TRUE(kept) << context();
  ASSERT_TRUE(desktop->click(QPoint(kept->extents.left() + 60, kept->centre().y()))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Move to Won"), kPatienceMs))
      << "a card of the column a drop touched opened nothing\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Move to Won"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-7-opened-after-drop"));
}

// Pulled down, a contact's page opens the kit's refresh header above its content for as long as
// its read is held at the service (the page's fields stand lower by the header's height), and
// closes it once the read is in: at the desktop's width and at a phone's.
class CrmRefreshRoadTest : public CrmRoadTest, public ::testing::WithParamInterface<QSize> {
protected:
  QString shot(const char* name) const {
    return QStringLiteral("crm-r-%1-%2").arg(QLatin1String(name)).arg(GetParam().width());
  }
  // Drags from `from` `distance` px down and lets go there, the service holding the next read of
  // `path`: the element `role` `name` must stand lower while the read is held and back where it
  // was once the read is let go.
  void pullWhileHeld(const QPoint& from, const QString& path, const QString& role,
                     const QString& name, const char* shotName, int distance = 220) {
    const auto before = tree->waitFor(role, name, kPatienceMs);
    ASSERT_TRUE(before) << context();
    const int top = before->extents.top();
    auto gate = std::make_shared<StubGate>();
    sandbox->crm().hold(QStringLiteral("GET"), path, gate, 1);
    ASSERT_TRUE(desktop->drag(from, from + QPoint(0, distance), 0)) << context();
    ASSERT_TRUE(waitUntil([&] { return gate->heldCount() == 1; }, kPatienceMs))
        << "the pull read nothing again\n"
        << context();
    ASSERT_TRUE(waitUntil(
        [&] {
          const auto now = tree->find(role, name);
          return now && now->extents.top() > top + 40;
        },
        kPatienceMs))
        << "no header stayed open while the read was held\n"
        << context();
    ASSERT_TRUE(atRest(role, name)) << context();
    desktop->saveScreenshot(shot(shotName));
    gate->open();
    ASSERT_TRUE(waitUntil(
        [&] {
          const auto now = tree->find(role, name);
          return now && now->extents.top() == top;
        },
        kPatienceMs))
        << "the header stayed open once the read was in\n"
        << context();
    ASSERT_TRUE(atRest(role, name)) << context();
    desktop->saveScreenshot(shot(shotName) + QStringLiteral("-closed"));
  }
};

TEST_P(CrmRefreshRoadTest, APulledContactPageRefreshesUntilItsReadIsIn) {
  ASSERT_NO_FATAL_FAILURE(openCrm(shot("contact-")));
  ASSERT_TRUE(resizeTo(GetParam())) << context();
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("More"))) << context();
  const auto sales =
      tree->waitFor(atspi_role::button, QStringLiteral("Opportunities"), kPatienceMs);
  ASSERT_TRUE(sales) << context();
  ASSERT_TRUE(scrollToAndClick(atspi_role::button, QStringLiteral("Contacts"), sales->centre()))
      << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Irina Pop"))) << context();
  const auto position =
      tree->waitFor(atspi_role::textField, QStringLiteral("Position"), kPatienceMs);
  ASSERT_TRUE(position) << "the contact page showed no Position field\n" << context();
  // A pull on a page still sliding in would not start at its header.
  ASSERT_TRUE(atRest(*position)) << context();
  // From the page's header, above its fields.
  const QRect window = desktop->windowGeometry(QStringLiteral("Tarvo"));
  const QPoint from(window.left() + window.width() / 2, window.top() + 120);
  ASSERT_NO_FATAL_FAILURE(pullWhileHeld(from, QStringLiteral("contacts/41"), atspi_role::textField,
                                        QStringLiteral("Position"), "contact-refreshing"));
}

// A board column pulled down from the gap under one of its cards (a card held half a second starts
// a drag instead, so a person pulls from between them) shows the header above its cards while the
// pipeline's read is held. A list pulled past its top lags behind the pointer (220 px brought
// it short of the header's trigger), so the pull goes 320 px.
TEST_P(CrmRefreshRoadTest, APulledBoardColumnRefreshesUntilItsReadIsIn) {
  ASSERT_NO_FATAL_FAILURE(openCrm(shot("board-")));
  ASSERT_TRUE(resizeTo(GetParam())) << context();
  ASSERT_TRUE(
      tree->waitFor(atspi_role::button, QStringLiteral("Follow up with Globex"), kPatienceMs))
      << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Create"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Deal"))) << context();
  const auto card = atRest(atspi_role::button, QStringLiteral("Globex pilot"));
  ASSERT_TRUE(card) << "Deal opened no board\n" << context();
  // The card below it in its column, and the gap between the two.
  std::optional<AccessibleTree::Element> below;
  for (const auto& other : tree->findAll(atspi_role::button))
    if (other.extents.left() == card->extents.left() &&
        other.extents.width() == card->extents.width() &&
        other.extents.top() > card->extents.bottom() &&
        (!below || other.extents.top() < below->extents.top()))
      below = other;
  ASSERT_TRUE(below) << "no card under Globex pilot in its column\n" << context();
  const int gapTop = card->extents.bottom() + 1, gapBottom = below->extents.top() - 1;
  ASSERT_GE(gapBottom, gapTop) << context();
  const QPoint from(card->centre().x(), (gapTop + gapBottom) / 2);
  ASSERT_NO_FATAL_FAILURE(pullWhileHeld(from, QStringLiteral("opportunities"), atspi_role::button,
                                        QStringLiteral("Globex pilot"), "board-refreshing", 320));
  EXPECT_FALSE(tree->find(atspi_role::button, QStringLiteral("Move to Won")))
      << "the pull opened a card\n"
      << context();
}

// The opportunity page, pulled from its header, holds the header while the opportunity's read is
// held.
TEST_P(CrmRefreshRoadTest, APulledOpportunityPageRefreshesUntilItsReadIsIn) {
  ASSERT_NO_FATAL_FAILURE(openCrm(shot("opportunity-")));
  ASSERT_TRUE(resizeTo(GetParam())) << context();
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Opportunities"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Acme renewal"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Move to Won"), kPatienceMs))
      << "the card opened no opportunity page\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Move to Won"))) << context();
  const QRect window = desktop->windowGeometry(QStringLiteral("Tarvo"));
  const QPoint from(window.left() + window.width() / 2, window.top() + 120);
  ASSERT_NO_FATAL_FAILURE(
      pullWhileHeld(from, QStringLiteral("opportunities/%1").arg(Sandbox::kCrmOpportunityAcme),
                    atspi_role::button, QStringLiteral("Move to Won"), "opportunity-refreshing"));
}

INSTANTIATE_TEST_SUITE_P(Widths, CrmRefreshRoadTest,
                         ::testing::Values(QSize(1280, 820), QSize(600, 760)),
                         [](const auto& info) { return "w" + std::to_string(info.param.width()); });

TEST_F(CrmRoadTest, ACardOpensItsOpportunityWhichMovesThroughItsStages) {
  ASSERT_NO_FATAL_FAILURE(openCrmOpportunities());
  const QString move = QStringLiteral("opportunities/%1/move").arg(Sandbox::kCrmOpportunityAcme);
  const QString detail = QStringLiteral("opportunities/%1").arg(Sandbox::kCrmOpportunityAcme);
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Acme renewal"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Move to Won"), kPatienceMs))
      << "the card opened no opportunity page\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Move to Won"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-o2-opportunity"));

  // The next-stage button: one move request, and the bar follows.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Move to Won"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Move to Lost"), kPatienceMs))
      << context();
  ASSERT_EQ(bodiesTo("POST", move).size(), 1) << context();
  EXPECT_EQ(bodiesTo("POST", move)[0].dump(), R"({"status":213})");
  desktop->saveScreenshot(QStringLiteral("crm-o3-moved"));

  // Into the lost stage: "Why was it lost?"; dismissing it leaves the stage.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Move to Lost"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Price"), kPatienceMs))
      << "no lost reason was asked for\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Price"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-o4-why-lost"));
  ASSERT_TRUE(desktop->click(40, 40)) << context();
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, QStringLiteral("Price")); },
                        kPatienceMs))
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Move to Lost"))) << context();
  EXPECT_EQ(bodiesTo("POST", move).size(), 1) << "a dismissed question moved it\n" << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Move to Lost"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Price"))) << context();
  ASSERT_TRUE(waitUntil([&] { return bodiesTo("POST", move).size() == 2; }, kPatienceMs))
      << context();
  EXPECT_EQ(bodiesTo("POST", move)[1].dump(), R"({"status":214,"reason":1})");
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Next stage"), kPatienceMs))
      << "the last stage still offers a next one\n"
      << context();
  EXPECT_EQ(bodiesTo("POST", move).size(), 2) << "a dismissed question moved it\n" << context();

  // The notes, edited in place, go alone and the re-read text shows.
  const auto notes = tree->waitFor(atspi_role::textField, QStringLiteral("Notes"), kPatienceMs);
  ASSERT_TRUE(notes) << context();
  ASSERT_TRUE(desktop->click(notes->centre())) << context();
  ASSERT_TRUE(desktop->key(QStringLiteral("ctrl+a"))) << context();
  ASSERT_TRUE(desktop->type(QStringLiteral("Call on Monday"))) << context();
  // Leaving the field (Escape ends the editing) saves it.
  ASSERT_TRUE(desktop->key(QStringLiteral("Escape"))) << context();
  ASSERT_TRUE(waitUntil([&] { return !bodiesTo("PATCH", detail).isEmpty(); }, kPatienceMs))
      << "the notes were not saved\n"
      << context();
  EXPECT_EQ(bodiesTo("PATCH", detail)[0].dump(), R"({"notes":"Call on Monday"})");
  // The opportunity read again after the save shows the notes.
  ASSERT_TRUE(waitUntil(
      [&] { return sandbox->crm().requestsTo(detail).last().method == QLatin1String("GET"); },
      kPatienceMs))
      << "the opportunity was not read again\n"
      << context();
  const auto saved = atRest(atspi_role::textField, QStringLiteral("Notes"));
  ASSERT_TRUE(saved) << context();
  EXPECT_EQ(tree->text(*saved), QStringLiteral("Call on Monday"));
  desktop->saveScreenshot(QStringLiteral("crm-o5-notes"));
}

TEST_F(CrmRoadTest, ThePeopleListOpensAContactWhoseFieldIsSavedInPlace) {
  // More → Contacts lists the people, grouped by letter.
  ASSERT_NO_FATAL_FAILURE(openMoreRow(QStringLiteral("crm-p1-"), QStringLiteral("Contacts")));
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Irina Pop"), kPatienceMs))
      << "the people list showed no Irina Pop\n"
      << context();
  EXPECT_TRUE(
      sandbox->hasServed(QStringLiteral("crm"), QStringLiteral("GET"), QStringLiteral("/contacts")))
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Irina Pop"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-p2-people"));

  // The contact opens on its own page.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Irina Pop"))) << context();
  const auto position =
      tree->waitFor(atspi_role::textField, QStringLiteral("Position"), kPatienceMs);
  ASSERT_TRUE(position) << "the contact page showed no Position field\n" << context();
  ASSERT_TRUE(atRest(atspi_role::textField, QStringLiteral("Position"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-p3-contact"));

  // The position, edited in place, goes alone and the contact is read again.
  const QString detail = QStringLiteral("contacts/41");
  ASSERT_TRUE(editedInPlace(QStringLiteral("Position"), QStringLiteral("Head of buying"), detail,
                            R"({"job_title":"Head of buying"})"))
      << context();
  const auto edited = atRest(atspi_role::textField, QStringLiteral("Position"));
  ASSERT_TRUE(edited) << context();
  EXPECT_EQ(tree->text(*edited), QStringLiteral("Head of buying"));
  desktop->saveScreenshot(QStringLiteral("crm-p4-saved"));

  // The Responsible row opens the responsible sheet; the user picked there is saved alone.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Responsible"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Bogdan Barbu"), kPatienceMs))
      << "no responsible sheet\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Bogdan Barbu"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-p4b-responsible"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Bogdan Barbu"))) << context();
  ASSERT_TRUE(waitUntil([&] { return bodiesTo("PATCH", detail).size() == 2; }, kPatienceMs))
      << "the responsible was not saved\n"
      << context();
  EXPECT_EQ(bodiesTo("PATCH", detail)[1],
            (Json{{"responsible", toStd(QString::number(Sandbox::kMemberB.id))}}));

  // Its Tasks tab loads once and "+ Add task" opens the new task sheet.
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Tasks"))) << context();
  Json created;
  ASSERT_NO_FATAL_FAILURE(
      addTask(QStringLiteral("Send the offer"), QStringLiteral("crm-p5-new-task"), created));
  EXPECT_EQ(created.value("contact", Json()), Json(41));
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Send the offer"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-p6-task-added"));
}

TEST_F(CrmRoadTest, ACompanyIsEditedInPlaceAndATaskIsAddedFromItsPage) {
  ASSERT_NO_FATAL_FAILURE(openMoreRow(QStringLiteral("crm-c1-"), QStringLiteral("Companies")));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Acme"))) << context();
  const auto city = tree->waitFor(atspi_role::textField, QStringLiteral("City"), kPatienceMs);
  ASSERT_TRUE(city) << "the company page showed no City field\n" << context();
  ASSERT_TRUE(atRest(atspi_role::textField, QStringLiteral("City"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-c2-company"));

  // The city, edited in place, goes alone and the company is read again.
  ASSERT_TRUE(editedInPlace(QStringLiteral("City"), QStringLiteral("Brasov"),
                            QStringLiteral("companies/31"), R"({"city":"Brasov"})"))
      << context();
  const auto saved = atRest(atspi_role::textField, QStringLiteral("City"));
  ASSERT_TRUE(saved) << context();
  EXPECT_EQ(tree->text(*saved), QStringLiteral("Brasov"));
  desktop->saveScreenshot(QStringLiteral("crm-c3-city-saved"));

  // Its Tasks tab reads the company's tasks once; a task added there reads them again.
  auto taskReads = [&] {
    int n = 0;
    for (const auto& r : sandbox->crm().requestsTo(QStringLiteral("tasks")))
      n += r.method == QLatin1String("GET") && r.queryValue("company") == QLatin1String("31");
    return n;
  };
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Tasks"))) << context();
  ASSERT_TRUE(waitUntil([&] { return taskReads() == 1; }, kPatienceMs)) << context();
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Details"))) << context();
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Tasks"))) << context();
  // The tab is on show again, at rest, without a second read.
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("+ Add task"))) << context();
  EXPECT_EQ(taskReads(), 1) << "the tab read its tasks again\n" << context();
  Json created;
  ASSERT_NO_FATAL_FAILURE(
      addTask(QStringLiteral("Call Acme back"), QStringLiteral("crm-c4-new-task"), created));
  EXPECT_EQ(created.value("company", Json()), Json(31));
  EXPECT_EQ(taskReads(), 2) << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Call Acme back"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-c4-company-task"));
}

TEST_F(CrmRoadTest, ABlockedContactWarnsAPhoneIsAddedAndALeadLinksThenRemovesItsContact) {
  ASSERT_NO_FATAL_FAILURE(openMoreRow(QStringLiteral("crm-l1-"), QStringLiteral("Contacts")));

  // Dan was not informed under GDPR in time: his page says so.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Dan Rusu"))) << context();
  ASSERT_TRUE(tree->waitFor(QStringLiteral("label"),
                            QStringLiteral("Not informed under GDPR in time: they can't be "
                                           "contacted."),
                            kPatienceMs))
      << "no GDPR banner\n"
      << context();
  ASSERT_TRUE(atRest(QStringLiteral("label"),
                     QStringLiteral("Not informed under GDPR in time: they can't be contacted.")))
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-l2-gdpr"));

  // A phone added through the phone sheet is saved with the contact's numbers.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Add phone"))) << context();
  const auto number =
      tree->waitFor(atspi_role::textField, QStringLiteral("Phone number"), kPatienceMs);
  ASSERT_TRUE(number) << "no phone sheet\n" << context();
  ASSERT_TRUE(desktop->click(number->centre())) << context();
  ASSERT_TRUE(desktop->type(QStringLiteral("(+40) 722-000-111"))) << context();
  ASSERT_TRUE(
      waitUntil([&] { return tree->text(*number).endsWith(QLatin1String("(+40) 722-000-111")); },
                kPatienceMs))
      << "the number field holds \"" << tree->text(*number).toStdString() << "\"\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-l3-phone-sheet"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Add"))) << context();
  const QString dan = QStringLiteral("contacts/42");
  ASSERT_TRUE(waitUntil([&] { return !bodiesTo("PATCH", dan).isEmpty(); }, kPatienceMs))
      << "the phone was not saved\n"
      << context();
  // The service keeps a number as the integer of its digits.
  EXPECT_EQ(bodiesTo("PATCH", dan)[0].dump(),
            R"({"phone_numbers":[{"number":40722000111,"is_primary":true}]})");
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Call +40722000111"), kPatienceMs))
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Call +40722000111"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-l4-phone-added"));

  // Back on the list, the Leads tab: a lead's contact is linked through the record picker, then
  // removed through the same picker, opened at the contact linked.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Back"))) << context();
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Leads"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Website enquiry"))) << context();
  // The contact row is at the end of the Details tab, below the page's fold.
  const auto general = tree->waitFor(atspi_role::button, QStringLiteral("General"), kPatienceMs);
  ASSERT_TRUE(general) << context();
  ASSERT_TRUE(
      scrollToAndClick(atspi_role::button, QStringLiteral("Add contact"), general->centre()))
      << "the lead page's empty contact row could not be reached\n"
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Irina Pop"), kPatienceMs))
      << "no record picker\n"
      << context();
  // The picker is the newest of the windows' Irina Pop rows.
  const auto irina = tree->findAll(atspi_role::button, QStringLiteral("Irina Pop"));
  ASSERT_FALSE(irina.isEmpty()) << context();
  const auto picked = atRest(irina.last());
  ASSERT_TRUE(picked) << context();
  desktop->saveScreenshot(QStringLiteral("crm-l5-picker"));
  ASSERT_TRUE(desktop->click(picked->centre())) << context();
  const QString lead = QStringLiteral("leads/61");
  ASSERT_TRUE(waitUntil([&] { return !bodiesTo("PATCH", lead).isEmpty(); }, kPatienceMs))
      << "the contact was not linked\n"
      << context();
  EXPECT_EQ(bodiesTo("PATCH", lead)[0].dump(), R"({"contact":{"id":41}})");
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Change contact")))
      << "the linked contact offers no picker\n"
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Remove"), kPatienceMs))
      << "the picker opened at the linked contact offers no Remove\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Remove"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-l6-picker-current"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Remove"))) << context();
  const QString detach = QStringLiteral("leads/61/detach-contact");
  ASSERT_TRUE(waitUntil([&] { return !bodiesTo("POST", detach).isEmpty(); }, kPatienceMs))
      << context();
  EXPECT_EQ(bodiesTo("POST", detach)[0].dump(), R"({"contact_id":41})");
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Add contact"), kPatienceMs))
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Add contact"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-l7-removed"));
}

}  // namespace

// A converted lead shows every row of its page, and a task added from it carries the description
// and the due day and time chosen on the sheet.
TEST_F(CrmRoadTest, AConvertedLeadShowsEveryRowAndATaskGetsItsDescriptionAndTime) {
  ASSERT_NO_FATAL_FAILURE(openMoreRow(QStringLiteral("crm-f1-"), QStringLiteral("Contacts")));
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Leads"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Fair visitor"))) << context();
  const QString label = QStringLiteral("label");
  // The header: the lead type under the name, the status chip that picks the status, and the
  // "Converted" chip.
  ASSERT_TRUE(tree->waitFor(label, QStringLiteral("Inbound"), kPatienceMs))
      << "no lead type under the name\n"
      << context();
  EXPECT_TRUE(tree->find(atspi_role::button, QStringLiteral("Qualified"))) << context();
  EXPECT_TRUE(tree->find(label, QStringLiteral("Converted"))) << context();
  ASSERT_TRUE(atRest(label, QStringLiteral("Inbound"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-f2-lead"));
  // The Tasks tab's "+ Add task": a title, a description, a day and then its time.
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Tasks"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("+ Add task"))) << context();
  const auto title =
      tree->waitFor(atspi_role::textField, QStringLiteral("Task title"), kPatienceMs);
  ASSERT_TRUE(title) << "no new task sheet\n" << context();
  ASSERT_TRUE(desktop->click(title->centre())) << context();
  ASSERT_TRUE(desktop->type(QStringLiteral("Send the contract"))) << context();
  const auto description =
      tree->waitFor(atspi_role::textField, QStringLiteral("Description (optional)"), kPatienceMs);
  ASSERT_TRUE(description) << context();
  ASSERT_TRUE(desktop->click(description->centre())) << context();
  ASSERT_TRUE(desktop->type(QStringLiteral("Both copies, signed"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Due"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("20"))) << "no day sheet\n" << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Done"), kPatienceMs))
      << "the day led to no time sheet\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Done"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-f4-time"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Done"))) << context();
  const QDate today = QDate::currentDate();
  const QDateTime due(QDate(today.year(), today.month(), 20), QTime(12, 0));
  ASSERT_TRUE(tree->waitFor(label, due.toString(QStringLiteral("dd.MM.yyyy · HH:mm")), kPatienceMs))
      << "the sheet does not show the day and time chosen\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-f5-new-task"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Create"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Send the contract"), kPatienceMs))
      << "the new task did not show in the tab\n"
      << context();
  const auto bodies = bodiesTo("POST", QStringLiteral("tasks"));
  ASSERT_EQ(bodies.size(), 1) << context();
  EXPECT_EQ(bodies[0].value("title", Json()), Json("Send the contract"));
  EXPECT_EQ(bodies[0].value("description", Json()), Json("Both copies, signed"));
  EXPECT_EQ(bodies[0].value("lead", Json()), Json(62));
  ASSERT_TRUE(bodies[0].contains("deadline")) << bodies[0].dump();
  EXPECT_EQ(QDateTime::fromString(fromStd(bodies[0]["deadline"].get<std::string>()), Qt::ISODate),
            due)
      << bodies[0].dump();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Send the contract"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-f6-task-added"));

  // Back on Details, every row.
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Details"))) << context();
  // Sixteen rows: the last one shows after "Show more".
  const auto general = tree->waitFor(atspi_role::button, QStringLiteral("General"), kPatienceMs);
  ASSERT_TRUE(general) << context();
  ASSERT_TRUE(scrollToAndClick(atspi_role::button, QStringLiteral("Show more"), general->centre()))
      << context();
  // The section has opened out: its switch reads the other way.
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Show less"))) << context();
  for (const char* row : {"Responsible", "Status", "Source", "Country", "Industry", "Size"})
    EXPECT_TRUE(tree->find(atspi_role::button, QLatin1String(row))) << row << "\n" << context();
  // The demo and the conversion, read only, in the rows' own format.
  for (const char* at : {"2026-03-02T10:30:00Z", "2026-03-09T14:00:00Z"}) {
    const QString shown = QDateTime::fromString(QLatin1String(at), Qt::ISODate)
                              .toLocalTime()
                              .toString(QStringLiteral("d MMM yyyy, HH:mm"));
    EXPECT_TRUE(tree->find(label, shown)) << shown.toStdString() << "\n" << context();
  }
  for (const char* row : {"Email", "Website", "LinkedIn", "Address", "City", "Comment"})
    EXPECT_TRUE(tree->find(atspi_role::textField, QLatin1String(row))) << row << "\n" << context();
  for (const char* text : {"Romania", "Retail", "Groceries", "11-50", "Signed", "Website"})
    EXPECT_TRUE(tree->find(label, QLatin1String(text))) << text << "\n" << context();
  desktop->saveScreenshot(QStringLiteral("crm-f3-lead-rows"));
}

// The board's "+" proposes the column on show; the deal created there is announced.
TEST_F(CrmRoadTest, TheBoardsAddProposesTheColumnOnShowAndAnnouncesTheDeal) {
  ASSERT_NO_FATAL_FAILURE(openCrm(QStringLiteral("crm-n1-")));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Create"))) << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Deal"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Deal"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Globex pilot"), kPatienceMs))
      << "Deal opened no board\n"
      << context();
  // The strip's second segment slides the board to the Proposal column.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Proposal column"))) << context();
  // The board has slid to the column: its card stands still.
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Acme renewal"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-n2-proposal-column"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Add"))) << context();
  ASSERT_TRUE(
      tree->waitFor(QStringLiteral("label"), QStringLiteral("Sales / Proposal"), kPatienceMs))
      << "the new deal sheet does not propose the column on show\n"
      << context();
  ASSERT_TRUE(atRest(QStringLiteral("label"), QStringLiteral("Sales / Proposal"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-n3-new-deal"));
  const qsizetype alertsBefore = tree->alerts().size();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Create deal"))) << context();
  const auto createdName = [&] {
    for (const Json& o : sandbox->crm().opportunities)
      if (o.value("status", Json::object()).value("id", Json()) ==
              Json(Sandbox::kCrmStageProposal) &&
          o.value("id", 0) > 1000)
        return fromStd(o.value("name", std::string()));
    return QString();
  };
  QString name;
  waitUntil(
      [&] {
        name = createdName();
        return !name.isEmpty();
      },
      kPatienceMs);
  ASSERT_EQ(bodiesTo("POST", QStringLiteral("opportunities")).size(), 1) << context();
  const Json created = bodiesTo("POST", QStringLiteral("opportunities"))[0];
  EXPECT_EQ(created.value("status", Json()), Json(Sandbox::kCrmStageProposal)) << created.dump();
  ASSERT_FALSE(name.isEmpty()) << context();
  ASSERT_TRUE(tree->waitForAlert(QStringLiteral("Created ") + name, alertsBefore, kPatienceMs))
      << "no snack bar for the created deal\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-n4-created"));
}

// An opportunity moved to Won, then to Lost while the lost reasons cannot be read: the move waits
// with "Try again"; a move back to Proposal ends it, and nothing goes to the lost stage.
TEST_F(CrmRoadTest, AMoveElsewhereEndsALostMoveWaitingForItsReasons) {
  ASSERT_NO_FATAL_FAILURE(openCrmOpportunities());
  const QString move = QStringLiteral("opportunities/%1/move").arg(Sandbox::kCrmOpportunityAcme);
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Acme renewal"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Move to Won"))) << context();
  ASSERT_TRUE(waitUntil([&] { return bodiesTo("POST", move).size() == 1; }, kPatienceMs))
      << context();
  sandbox->crm().script(QStringLiteral("GET"), QStringLiteral("reasons/list"),
                        StubResponse::json(Json{{"detail", "down"}}, 500), 1);
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Move to Lost"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Try again"), kPatienceMs))
      << "a lost move whose reasons failed shows no way to try again\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-n5-lost-waits"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Previous stage"))) << context();
  ASSERT_TRUE(waitUntil([&] { return bodiesTo("POST", move).size() == 2; }, kPatienceMs))
      << context();
  EXPECT_EQ(bodiesTo("POST", move)[1].dump(),
            QStringLiteral(R"({"status":%1})").arg(Sandbox::kCrmStageProposal).toStdString());
  ASSERT_TRUE(waitUntil(
      [&] { return !tree->find(atspi_role::button, QStringLiteral("Try again")); }, kPatienceMs))
      << "the lost reasons' row outlived the move elsewhere\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Previous stage"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-n6-moved-elsewhere"));
  EXPECT_EQ(bodiesTo("POST", move).size(), 2) << context();
}

TEST_F(CrmRoadTest, TheTaskBoardMovesATaskAndItsDetailChangesItsPriority) {
  ASSERT_NO_FATAL_FAILURE(openCrm(QStringLiteral("crm-t1-")));
  const QString quote = QStringLiteral("Prepare the Acme quote");
  const QString call = QStringLiteral("Call Irina about the renewal");
  const QString quotePath = QStringLiteral("tasks/%1").arg(Sandbox::kCrmTaskQuote);
  const QString callPath = QStringLiteral("tasks/%1").arg(Sandbox::kCrmTaskCall);

  // Create → Task opens the board, one column per status.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Create"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Task"))) << context();
  const auto first = tree->waitFor(atspi_role::button, call, kPatienceMs);
  ASSERT_TRUE(first) << "Task opened no board\n" << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Call Irina about the renewal")))
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-t2-board"));

  // A card dropped on the next column moves there and its status is sent.
  ASSERT_TRUE(dragToNextColumn(*first)) << context();
  ASSERT_TRUE(waitUntil([&] { return bodiesTo("PATCH", callPath).size() == 1; }, kPatienceMs))
      << "the drop sent no status\n"
      << context();
  EXPECT_EQ(bodiesTo("PATCH", callPath)[0].dump(), R"({"status":3})");
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto moved = tree->find(atspi_role::button, call);
        return moved && moved->centre().x() > first->centre().x() + 200;
      },
      kPatienceMs))
      << "the moved card did not stay in the next column\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-t3-moved"));

  // A refused move comes back to the top of its column and says so.
  sandbox->crm().script(QStringLiteral("PATCH"), quotePath,
                        StubResponse::json(Json{{"detail", "refused"}}, 500), 1);
  const auto card = tree->waitFor(atspi_role::button, quote, kPatienceMs);
  ASSERT_TRUE(card) << context();
  const qsizetype alertsBefore = tree->alerts().size();
  ASSERT_TRUE(dragToNextColumn(*card)) << context();
  ASSERT_TRUE(tree->waitForAlert(QStringLiteral("Couldn't move “Prepare the Acme quote”"),
                                 alertsBefore, kPatienceMs))
      << "a refused move said nothing\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-t4-refused"));
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto back = tree->find(atspi_role::button, quote);
        return back && std::abs(back->centre().x() - card->centre().x()) < 40;
      },
      kPatienceMs))
      << "the refused card did not come back\n"
      << context();

  // The card opens its detail: priority, responsible and a new subtask are sent.
  // The notice, over the board's foot, is gone first.
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::alert); }, kPatienceMs))
      << "the notice stayed\n"
      << context();
  ASSERT_TRUE(clickOn(atspi_role::button, quote)) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Priority: Low"))) << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("High"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-t5-priorities"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("High"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Priority: High"), kPatienceMs))
      << context();
  ASSERT_EQ(bodiesTo("PATCH", quotePath).size(), 2) << context();
  EXPECT_EQ(bodiesTo("PATCH", quotePath)[1].dump(), R"({"priority":2})");

  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Responsible: Unassigned"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Bogdan Barbu"))) << context();
  ASSERT_TRUE(
      tree->waitFor(atspi_role::button, QStringLiteral("Responsible: Bogdan Barbu"), kPatienceMs))
      << context();
  ASSERT_EQ(bodiesTo("PATCH", quotePath).size(), 3) << context();
  EXPECT_EQ(bodiesTo("PATCH", quotePath)[2].dump(),
            QStringLiteral(R"({"owner":"%1"})").arg(Sandbox::kMemberB.id).toStdString());

  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Add a subtask"))) << context();
  // The new item's field takes the keys once it has the focus.
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const auto& field : tree->findAll(atspi_role::textField))
          if (field.has(AccessibleTree::Focused)) return true;
        return false;
      },
      kPatienceMs))
      << "no subtask field took the focus\n"
      << context();
  ASSERT_TRUE(desktop->type(QStringLiteral("Call the lawyer"))) << context();
  ASSERT_TRUE(desktop->key(QStringLiteral("Return"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Call the lawyer"), kPatienceMs))
      << "the new subtask is not listed\n"
      << context();
  const QString items = quotePath + QStringLiteral("/checklist-items");
  ASSERT_TRUE(waitUntil([&] { return bodiesTo("POST", items).size() == 1; }, kPatienceMs))
      << context();
  EXPECT_EQ(bodiesTo("POST", items)[0]["name"], "Call the lawyer");
  // The position goes as the service's decimal text, and the service keeps the item.
  const Json order = bodiesTo("POST", items)[0]["order"];
  EXPECT_TRUE(order.is_string() &&
              QString::fromStdString(order.get<std::string>()).endsWith(QString(20, '0')))
      << order.dump();
  const Json stored =
      sandbox->crm().tasks.value(Sandbox::kCrmTaskQuote).value("checklist_items", Json::array());
  EXPECT_TRUE(
      std::any_of(stored.begin(), stored.end(),
                  [](const Json& item) { return item.value("name", "") == "Call the lawyer"; }))
      << "the service did not keep the new item: " << stored.dump();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Call the lawyer"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-t6-detail"));
}

TEST_F(CrmRoadTest, TheChatsBadgeCountsTheUnreadAndAConversationOpensWithItsHistory) {
  ASSERT_NO_FATAL_FAILURE(openCrm(QStringLiteral("crm-c1-")));
  ASSERT_TRUE(tree->waitFor(QStringLiteral("label"), QStringLiteral("2 unread"), kPatienceMs))
      << "the Chats badge does not count the seeded unread messages\n"
      << context();
  ASSERT_TRUE(clickOn(QStringLiteral("page tab"), QStringLiteral("Chats"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Irina Pop"), kPatienceMs))
      << "the inbox listed nothing\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Irina Pop"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-c2-inbox"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Irina Pop"))) << context();
  ASSERT_TRUE(
      tree->waitFor(QStringLiteral("label"), QStringLiteral("Can we talk tomorrow?"), kPatienceMs))
      << "the conversation showed no history\n"
      << context();
  // The attachment's card opens the file.
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("offer.pdf"), kPatienceMs))
      << context();
  // The agent answers this one: view only, until A takes it over. None of it is sent anywhere.
  ASSERT_TRUE(tree->waitFor(QStringLiteral("label"), QStringLiteral("View only"), kPatienceMs))
      << "the AI's conversation is not view-only\n"
      << context();
  ASSERT_TRUE(atRest(QStringLiteral("label"), QStringLiteral("View only"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-c3-conversation"));
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("agents"), QStringLiteral("GET"),
                                 QStringLiteral("/api/card-pause/")));
  const auto changes = [&] {
    int n = 0;
    for (const QString& line : sandbox->served()) {
      const QStringList parts = line.split(' ');
      if ((parts[0] == QLatin1String("crm") || parts[0] == QLatin1String("agents")) &&
          parts[1] != QLatin1String("GET"))
        ++n;
    }
    return n;
  };
  const int before = changes();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Take over"))) << context();
  ASSERT_TRUE(tree->waitFor(QStringLiteral("label"),
                            QStringLiteral("You took over the conversation"), kPatienceMs))
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("AI paused"), kPatienceMs))
      << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Note"))) << context();
  const auto input = tree->waitFor(atspi_role::textField,
                                   QStringLiteral("Write a note only your team sees"), kPatienceMs);
  ASSERT_TRUE(input) << context();
  ASSERT_TRUE(desktop->click(input->centre())) << context();
  ASSERT_TRUE(desktop->type(QStringLiteral("Offer resent"))) << context();
  ASSERT_TRUE(
      waitUntil([&] { return tree->text(*input) == QLatin1String("Offer resent"); }, kPatienceMs))
      << context();
  const qsizetype alertsBefore = tree->alerts().size();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Send"))) << context();
  // Send empties the input and says nothing: the inbox only reads.
  ASSERT_TRUE(waitUntil([&] { return tree->text(*input).isEmpty(); }, kPatienceMs))
      << "the composer kept its text\n"
      << context();
  // The composer has come to rest emptied: a word the send made would have been announced.
  ASSERT_TRUE(atRest(*input)) << context();
  EXPECT_EQ(tree->alerts().size(), alertsBefore) << tree->alerts().join(", ").toStdString();
  desktop->saveScreenshot(QStringLiteral("crm-c4-taken-over"));
  EXPECT_EQ(changes(), before) << "the conversation's screen-only controls reached a service";
}

TEST_F(CrmRoadTest, CreateMeetingLaysOutAMeetingAndSchedulingClosesItWithoutAWord) {
  ASSERT_NO_FATAL_FAILURE(openCrm(QStringLiteral("crm-m1-")));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Create"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Meeting"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Schedule meeting"), kPatienceMs))
      << "Meeting opened no form\n"
      << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("1 h"))) << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("1 h"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-m2-new-meeting"));
  const int before = crmRequests();
  const qsizetype alertsBefore = tree->alerts().size();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Schedule meeting"))) << context();
  ASSERT_TRUE(
      waitUntil([&] { return !tree->find(atspi_role::button, QStringLiteral("Schedule meeting")); },
                kPatienceMs))
      << "the form stayed open\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Create"))) << context();
  desktop->saveScreenshot(QStringLiteral("crm-m3-scheduled"));
  EXPECT_EQ(tree->alerts().size(), alertsBefore) << tree->alerts().join(", ").toStdString();
  for (qsizetype i = before; i < sandbox->crm().requests().size(); ++i)
    EXPECT_EQ(sandbox->crm().requests()[i].method, QStringLiteral("GET"));
}
