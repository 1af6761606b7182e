// The records screens: the paged list engine (debounce, generations, de-duplication), the rows
// and letter groups, the phone sheet's rules, the record page's fields saved one key at a time
// against the fake CRM service, the GDPR banner and confirmation, and the action addresses.
#include "common/parser.h"
#include "crm/fields/crm_record_sections.h"
#include "crm/records/crm_contacts_controller.h"
#include "crm/records/crm_phone_edit.h"
#include "crm/records/crm_pickers.h"
#include "crm/records/crm_record_actions.h"
#include "crm/records/crm_record_model.h"
#include "crm/records/crm_records_qml.h"
#include "crm/records/crm_responsible_sheet.h"
#include "crm_fixture.h"
#include "desktop/app_router.h"
#include "desktop/url_launcher_utils.h"

#include "crm/avatars/crm_avatars.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"

#include <QTest>

#include "support/local_zone.h"
#include "support/manual_clock.h"
#include "support/printers.h"

namespace {
using namespace std::chrono_literals;
using People = CrmRecordList<CrmContactListItemEntity>;
using Page = CrmRecordsPageEntity<CrmContactListItemEntity>;

// Sets nothing but the id and the first name, so a call with one argument gives a nameless record,
// which the row test below relies on. QLatin1String reads one byte per character, so pass ASCII
// names here.
CrmContactListItemEntity person(qint64 id, const char* first = "") {
  CrmContactListItemEntity p;
  p.id = id;
  p.firstName = QLatin1String(first);
  return p;
}

// A fetch whose replies the test hands out in any order.
struct HeldFetch {
  // Shared by the test, which fills it in, and the suspended fetch, which polls it. Setting
  // `ready` is what ends the polling, so a reply left unready keeps its request in flight.
  struct Reply {
    bool ready = false;
    bool failed = false;
    bool handedOut = false;  // the fetch has answered with it
    QList<CrmContactListItemEntity> items;
    qint64 count = 0;
    std::optional<qint64> next;
  };
  // Copying a Call copies the pointer, not the Reply, so the copy kept in `calls` and the one in
  // the coroutine see the same flags.
  struct Call {
    CrmRecordsPageUseCaseParams params;
    std::shared_ptr<Reply> reply = std::make_shared<Reply>();
  };
  // In the order the requests were made. The position here is the index that answer() and fail()
  // take, so a test first waits until `calls` is long enough.
  QList<Call> calls;
  // The returned function captures this object, so the HeldFetch has to outlive the lists built on
  // it; the tests declare it before them. After its first suspension the coroutine touches only
  // its own locals, not the captured pointer.
  People::Fetch fetch() {
    return [this](CrmRecordsPageUseCaseParams params) -> QCoro::Task<Either<Page>> {
      Call call{params};
      // Recorded before the first suspension, so a test can look at the parameters of a request
      // that has no answer yet.
      calls << call;
      // The coroutine keeps its own pointer because `calls` may grow and move its elements while
      // this request is still waiting.
      const std::shared_ptr<Reply> reply = call.reply;
      while (!reply->ready) co_await QCoro::sleepFor(5ms);
      // Set just before the result is returned, so seeing it true says the reply is on its way,
      // not that the list has dealt with it. The late-reply test therefore settles the queued
      // calls after waiting for it.
      reply->handedOut = true;
      if (reply->failed) co_return std::unexpected(Failure(ServerFailure(Json(), 500)));
      Page page;
      page.items = reply->items;
      page.count = reply->count;
      page.next = reply->next;
      co_return page;
    };
  }
  // Answers request number `i`, whatever order the requests came in. A `next` of nullopt marks the
  // last page; `count` is passed on as given and need not agree with the number of items.
  void answer(int i, QList<CrmContactListItemEntity> items, qint64 count,
              std::optional<qint64> next) {
    auto& r = *calls[i].reply;
    r.items = std::move(items);
    r.count = count;
    r.next = next;
    r.ready = true;
  }
  // Makes request `i` end as a server failure with status 500. `failed` is looked at once `ready`
  // has ended the wait, so both have to be set.
  void fail(int i) {
    calls[i].reply->failed = true;
    calls[i].reply->ready = true;
  }
};

// Reduces the list to its ids in shown order, so one comparison checks which rows are there, their
// order and that none is doubled.
QList<qint64> ids(const People& list) {
  QList<qint64> out;
  for (const auto& p : list.items()) out << p.id;
  return out;
}

// Adds to the base fixture a record of the snack bars and short ways to read what the fake service
// was asked. The requests are read afresh on each call, so these helpers can be used inside
// waitUntil conditions.
class CrmRecordsScreens : public CrmScreensTest {
protected:
  void SetUp() override {
    CrmScreensTest::SetUp();
    // Snack bars end up in `snacks` instead of on a screen. The presenter is static and captures
    // this fixture, so it has to be taken away again before the fixture is destroyed.
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
  }
  void TearDown() override { AppRouter::setPresenter({}); }
  // One entry per request to the contacts list, the first load included. A request without a
  // search key gives a null string, which the tests tell apart with isNull(), since a null QString
  // also compares equal to an empty one.
  QStringList searches() const {
    QStringList out;
    for (const auto& r : crm.requestsTo("contacts")) out << r.queryValue("search");
    return out;
  }
  // Starts the record page's model on a record and waits until it is shown.
  static void openRecord(CrmRecordModel& model, const char* kind, qint64 id) {
    model.setProperty("recordKind", QLatin1String(kind));
    model.setProperty("recordId", id);
    // No QML engine runs here to finish the component, so the test does it by hand, after the
    // properties are set, in the order QML itself would use.
    model.componentComplete();
    // A failed ASSERT returns from this helper alone, not from the test that called it. Callers
    // wrap the call in ASSERT_NO_FATAL_FAILURE so that they stop too.
    ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("ready"); }));
  }
  // The bodies of the changes sent to `path`, in order.
  QList<Json> patchesTo(const QString& path) const {
    QList<Json> out;
    // The record's own reads go to the same path, so the method has to be checked to keep the
    // changes apart from them.
    for (const auto& r : crm.requestsTo(path))
      if (r.method == QLatin1String("PATCH")) out << r.json();
    return out;
  }
  // The titles in the order shown. They pile up through a test, so a test that compares the whole
  // list clears it first.
  QStringList snacks;
};
}  // namespace

// ---- The list engine ----

TEST_F(CrmRecordsScreens, SearchWaitsForAPauseAndClearingReloadsAtOnce) {
  // The pause runs on this clock, so the test can stop one millisecond short of it without any
  // real waiting.
  ManualClock clock;
  for (qint64 id : {1, 2})
    crm.contacts[id] = Json{{"id", id}, {"first_name", id == 1 ? "Ana" : "Bogdan"}};
  CrmContactsController controller;
  auto& people = controller.people();
  people.open();
  ASSERT_TRUE(waitUntil([&] { return people.items().size() == 2; }));
  // The first load also went to the contacts list. Dropping it here lets searches() count from
  // zero for the steps below.
  crm.server().clearRequests();

  // The second text restarts the pause. Typed at 0 ms and again at 200 ms, the search is due at
  // 200 + 350 = 550 ms: at 549 ms nothing has been sent and at 550 ms one request goes out. Had
  // the first pause gone on running, a request would have left at 350 ms.
  people.search(QStringLiteral("an"));
  clock.advance(200ms);
  people.search(QStringLiteral("ana "));
  clock.advance(349ms);
  EXPECT_TRUE(searches().isEmpty()) << "nothing before the pause";
  clock.advance(1ms);
  // The request is recorded before its reply has reached the list, so the rows can be compared
  // only once loading has ended as well.
  ASSERT_TRUE(waitUntil([&] { return searches().size() == 1 && !people.loading(); }));
  EXPECT_EQ(searches(), QStringList{"ana"});
  EXPECT_EQ(ids(people), QList<qint64>{1});

  // Trimmed, this is the text already searched, so no timer is started at all. Going a full second
  // past the pause then confirms that nothing was held back.
  people.search(QStringLiteral("ana   "));  // only a trailing blank more
  EXPECT_EQ(clock.pendingTimers(), 0) << "no search waits";
  clock.advance(1s);
  settleQueuedCalls();
  EXPECT_FALSE(people.loading());
  EXPECT_EQ(searches().size(), 1);

  // The clock is not moved here, yet the request arrives: clearing this list goes round the pause.
  // The picker's search, tested at the end, does wait when cleared.
  people.search(QString());
  ASSERT_TRUE(waitUntil([&] { return searches().size() == 2; }));
  EXPECT_TRUE(searches().last().isNull()) << "cleared: no search key, and no wait";
  EXPECT_EQ(clock.pendingTimers(), 0);
}

// A request for more has to be answered by loadMoreDone even when there is nothing to load, or a
// footer waiting for the signal would go on waiting.
TEST_F(CrmRecordsScreens, AskingForMoreAlwaysGetsAnAnswerForTheFooter) {
  crm.contacts[1] = Json{{"id", 1}, {"first_name", "Ana"}};
  CrmContactsModel model;
  QStringList outcomes;
  QObject::connect(&model, &CrmContactsModel::loadMoreDone,
                   [&](const QString& outcome) { outcomes << outcome; });
  // The signal comes during the call itself in this case, so the outcome can be compared on the
  // next line without waiting.
  model.loadMore();  // before the page has its controller
  EXPECT_EQ(outcomes, QStringList{"noMore"});
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("rows"); }));
  EXPECT_FALSE(model.hasMore());
  // The one contact fits on the first page, so there is no next page. The answer is still sent, as
  // the second entry in `outcomes`, and the request count stays at the one made by the first load.
  model.loadMore();
  ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2; }));
  EXPECT_EQ(outcomes.last(), QStringLiteral("noMore"));
  EXPECT_EQ(crm.requestsTo("contacts").size(), 1) << "no next page: nothing asked";
}

// Two loads are in flight together and the newer is answered first. What the list shows must then
// come from that reply alone, however late the older one arrives.
TEST(CrmRecordList, TheNewestFirstPageWinsAndLateRepliesAreDropped) {
  HeldFetch held;
  int changes = 0;
  People list(held.fetch(), [&] { ++changes; });
  // Starts the load without waiting for its end, which is what allows a second one to overlap it.
  detachLogged(list.load(), "first");
  detachLogged(list.load(), "second");
  ASSERT_TRUE(waitUntil([&] { return held.calls.size() == 2; }));
  // Request 1 is the second load. Its reply ends the loading state although request 0 is still
  // open.
  held.answer(1, {person(2)}, 7, 2);
  ASSERT_TRUE(waitUntil([&] { return !list.loading(); }));
  // The late reply differs in its rows, its total and its next page, so if any part of it were
  // applied, one of the three comparisons below would fail.
  held.answer(0, {person(1)}, 99, std::nullopt);
  // loading() is already false by now and can't tell when the late reply has come, so the test
  // watches the reply's own flag.
  ASSERT_TRUE(waitUntil([&] { return held.calls[0].reply->handedOut; }));
  settleQueuedCalls();
  EXPECT_EQ(ids(list), QList<qint64>{2});
  EXPECT_EQ(list.total(), 7);
  EXPECT_EQ(list.next(), 2);

  // A failed refresh keeps the rows and shows no error.
  detachLogged(list.load(), "refresh");
  ASSERT_TRUE(waitUntil([&] { return held.calls.size() == 3; }));
  held.fail(2);
  ASSERT_TRUE(waitUntil([&] { return !list.loading(); }));
  // The failure is hidden because there are rows to go on showing. The end of the next test has
  // the opposite case, where nothing is shown and failed() turns true.
  EXPECT_FALSE(list.failed());
  EXPECT_EQ(ids(list), QList<qint64>{2});
}

TEST(CrmRecordList, FurtherPagesSkipRowsAlreadyShownAndStopAtTheEnd) {
  HeldFetch held;
  People list(held.fetch(), [] {});
  detachLogged(list.load(), "first");
  ASSERT_TRUE(waitUntil([&] { return held.calls.size() == 1; }));
  held.answer(0, {person(1), person(2)}, 4, 2);
  ASSERT_TRUE(waitUntil([&] { return !list.loading(); }));

  // The task is kept instead of run to its end at once, because it can't finish until the test has
  // answered the request. It starts by itself, so the second call shows up before runTask is
  // reached.
  auto more = list.loadMore();
  ASSERT_TRUE(waitUntil([&] { return held.calls.size() == 2; }));
  // The page number is the `next` value given by the first reply.
  EXPECT_EQ(held.calls[1].params.page, 2);
  EXPECT_EQ(held.calls[1].params.perPage, 50);
  // Row 2 comes again, as it would if the records had shifted between two reads. Rows 1, 2
  // followed by 2, 3 must show as 1, 2, 3. The count still says 4 with three rows shown, so it is
  // the missing `next` that ends the list, not the count.
  held.answer(1, {person(2), person(3)}, 4, std::nullopt);
  EXPECT_EQ(runTask(std::move(more)), CrmLoadMore::noMore);
  EXPECT_EQ(ids(list), (QList<qint64>{1, 2, 3}));
  // With no next page the answer comes without a fetch, so `calls` stays at two.
  EXPECT_EQ(runTask(list.loadMore()), CrmLoadMore::noMore);
  EXPECT_EQ(held.calls.size(), 2) << "no next page: nothing asked";

  // A failed first load with nothing shown is the error state.
  People empty(held.fetch(), [] {});
  detachLogged(empty.load(), "empty");
  // This list uses the same HeldFetch as the one above, so its first request is the third overall,
  // at index 2.
  ASSERT_TRUE(waitUntil([&] { return held.calls.size() == 3; }));
  held.fail(2);
  ASSERT_TRUE(waitUntil([&] { return !empty.loading(); }));
  EXPECT_TRUE(empty.failed());
}

TEST(CrmRecordRows, RowsFallBackAndGroupByTheirFirstLetter) {
  // Without a name the title falls back to the id with a "#". The avatar gets a name of its own,
  // whose initials come out as a bare "#".
  const QVariantMap nameless = CrmContactsModel::personRow(person(42));
  EXPECT_EQ(nameless.value("title").toString(), QStringLiteral("#42"));
  EXPECT_EQ(crmPhotoInitials(nameless.value("avatar").toMap().value("name").toString()),
            QStringLiteral("#"));

  // The email is the fallback for the subtitle: it shows while there is neither a job title nor a
  // company, and gives way once those two are set below.
  CrmContactListItemEntity ana = person(1, "ana");
  ana.email = QStringLiteral("ana@x.test");
  EXPECT_EQ(CrmContactsModel::personRow(ana).value("subtitle").toString(),
            QStringLiteral("ana@x.test"));
  ana.jobTitle = QStringLiteral("CTO");
  ana.companyName = QStringLiteral("Acme");
  EXPECT_EQ(CrmContactsModel::personRow(ana).value("subtitle").toString(),
            QStringLiteral("CTO · Acme"));

  // The contact has the same name as the lead, so repeating it under the title would tell nothing.
  // The subtitle leaves it out and keeps the company.
  CrmLeadListItemEntity lead;
  lead.id = 9;
  lead.name = QStringLiteral("Ana");
  lead.contactName = QStringLiteral("Ana");
  lead.companyName = QStringLiteral("Acme");
  lead.statusName = QStringLiteral("New");
  lead.statusColor = QStringLiteral("#1D4FB8");
  const QVariantMap leadRow = CrmContactsModel::leadRow(lead);
  EXPECT_EQ(leadRow.value("subtitle").toString(), QStringLiteral("Acme"));
  const QVariantMap chip = leadRow.value("chip").toMap();
  EXPECT_EQ(chip.value("foreground").value<QColor>(), QColor(0xFF1D4FB8));
  // The chip's background is mostly transparent, with an alpha of about 0.14. The tolerance allows
  // for the rounding of the stored alpha.
  EXPECT_NEAR(chip.value("background").value<QColor>().alphaF(), 0.14, 0.01);
  // QColor itself would accept this colour name, but the chip does not take it and falls back to
  // the slate tint.
  lead.statusColor = QStringLiteral("blue");
  EXPECT_EQ(
      CrmContactsModel::leadRow(lead).value("chip").toMap().value("foreground").value<QColor>(),
      MiniAppTints::slate.foreground);

  // Groups come in the order their letters first appear, and later rows join their group: "bea"
  // moves up behind "bob" although "Ana" stood between them. Case is ignored, an empty text goes
  // under "#", and an accented letter is a group of its own, not folded into "E".
  QList<QVariantMap> rows;
  for (const char* name : {"bob", "Ana", "bea", "", "élise"})
    rows << QVariantMap{{"groupText", QString::fromUtf8(name)}};
  // Flattens headers and rows into one list of texts, headers in brackets, so the comparison
  // covers both the grouping and the order.
  QStringList shape;
  for (const QVariant& entry : CrmContactsModel::grouped(rows)) {
    const QVariantMap map = entry.toMap();
    shape << (map.value("kind") == QStringLiteral("header")
                  ? "[" + map.value("title").toString() + "]"
                  : map.value("groupText").toString());
  }
  EXPECT_EQ(shape, (QStringList{"[B]", "bob", "bea", "[A]", "Ana", "[#]", "",
                                QString::fromUtf8("[É]"), QString::fromUtf8("élise")}));
}

// ---- Phones ----

TEST(CrmPhoneEdit, NumbersKeepSevenToFifteenDigits) {
  struct Case {
    const char* typed;
    const char* stored;  // "" refused
  };
  // Digits alone count towards the length. "(+40) 72-123" leaves 4072123, which is seven digits
  // and just enough; six and sixteen are refused and fifteen is the most. A missing plus is added.
  // "0721 234 567" has an allowed length of ten digits but starts with a zero, so it is refused.
  const Case cases[] = {
      {"(+40) 72-123", "+4072123"},
      {"+1 (234) 56-7", "+1234567"},
      {"123456", ""},
      {"1234567890123456", ""},
      {"123456789012345", "+123456789012345"},
      {"0721 234 567", ""},  // a national number without its country code
  };
  // A refused number is nullopt, turned here into an empty string so that it can be compared with
  // the "" in the table.
  for (const auto& c : cases)
    EXPECT_EQ(CrmPhoneEdit::number(QLatin1String(c.typed)).value_or(QString()),
              QLatin1String(c.stored))
        << c.typed;
  EXPECT_EQ(CrmPhoneEdit::kError,
            QStringLiteral("Enter the number with its country code, e.g. +373 69 123 456"));
}

TEST(CrmPhoneEdit, EveryChangeLeavesExactlyOneMainNumber) {
  // The id is optional because a number just typed in has none until the service has stored it.
  auto phone = [](const char* n, bool main, std::optional<qint64> id = {}) {
    return CrmContactPhoneEntity{id, QLatin1String(n), main};
  };
  // Writes a star after a main number, so a single star in the text shows that exactly one number
  // is main.
  auto mains = [](const QList<CrmContactPhoneEntity>& list) {
    QStringList out;
    for (const auto& p : list) out << p.number + (p.isPrimary ? "*" : "");
    return out.join(' ');
  };
  // In the calls below, a position of nullopt adds a number, a position with a number edits that
  // entry, and a position without a number removes it.
  const QList<CrmContactPhoneEntity> two{phone("+1", true, 1), phone("+2", false, 2)};
  EXPECT_EQ(mains(CrmPhoneEdit::apply({}, std::nullopt, {true, "+9"})), "+9*");
  EXPECT_EQ(mains(CrmPhoneEdit::apply(two, std::nullopt, {false, "+3"})), "+1* +2 +3");
  // Adding a number as main takes the mark from the one that had it. With the main switch off, as
  // in the line above, the old main number stays.
  EXPECT_EQ(mains(CrmPhoneEdit::apply(two, std::nullopt, {true, "+3"})), "+1 +2 +3*");
  // Removing the main number hands the mark to the one that is left, although nobody chose it.
  EXPECT_EQ(mains(CrmPhoneEdit::apply(two, 0, {false, std::nullopt})), "+2*");
  EXPECT_EQ(mains(CrmPhoneEdit::apply(two, 1, {false, "+22"})), "+1* +22");
  EXPECT_EQ(CrmPhoneEdit::apply(two, 1, {false, "+22"})[1].id, 2) << "an edit keeps the id";
  // The list starts with no main number at all. The change repairs that too: removing "+2" leaves
  // "+1" as main.
  EXPECT_EQ(mains(CrmPhoneEdit::apply({phone("+1", false), phone("+2", false)}, 1,
                                      {false, std::nullopt})),
            "+1*");
  // The one result without a main number is an empty list, reached by removing the last entry.
  EXPECT_TRUE(CrmPhoneEdit::apply({phone("+1", true)}, 0, {false, std::nullopt}).isEmpty());
}

// ---- Sections and texts ----

TEST(CrmRecordSections, SixteenRowsShowFifteenAndShowMoreOne) {
  QVariantList rows;
  // Sixteen is one more than a collapsed card shows, so these rows sit just past the limit:
  // fifteen are shown and 16 - 15 = 1 is hidden, while the count still gives all sixteen.
  for (int i = 0; i < 16; ++i) rows << QVariantMap{{"key", QString::number(i)}};
  const QVariantMap collapsed = CrmRecordSections::card("general", "General", rows, true, false);
  EXPECT_EQ(collapsed.value("rows").toList().size(), 15);
  EXPECT_EQ(collapsed.value("hidden").toInt(), 1);
  EXPECT_TRUE(collapsed.value("toggle").toBool());
  EXPECT_EQ(collapsed.value("count").toString(), QStringLiteral("16"));
  // The last argument opens the card, which then shows all the rows. The empty title in these
  // calls is replaced by "Other".
  EXPECT_EQ(CrmRecordSections::card("g", "", rows, true, true).value("rows").toList().size(), 16);
  EXPECT_EQ(CrmRecordSections::card("g", "", rows, true, true).value("title").toString(),
            QStringLiteral("Other"));
  // Exactly fifteen rows fit, so there is nothing to fold away and no toggle, even when the card
  // is marked as expanded.
  EXPECT_FALSE(
      CrmRecordSections::card("g", "G", rows.mid(0, 15), true, true).value("toggle").toBool());
}

TEST(CrmRecordTexts, ClientAndUndocumentedTextsCountTheirThings) {
  EXPECT_EQ(CrmRecordModel::clientText(true, 1), QStringLiteral("Yes · 1 won opportunity"));
  // Zero takes the plural form, and the count is shown for a record that is not a client as well.
  EXPECT_EQ(CrmRecordModel::clientText(false, 0), QStringLiteral("No · 0 won opportunities"));
  EXPECT_EQ(CrmRecordModel::undocumentedText(1), QStringLiteral("1 field has no data origin"));
  EXPECT_EQ(CrmRecordModel::undocumentedText(3), QStringLiteral("3 fields have no data origin"));
}

// ---- Actions ----

TEST(CrmRecordActions, AddressesCarryOnlyTheirOneValue) {
  // WhatsApp addresses take the digits alone, so the plus is dropped here together with the blanks
  // and brackets. The phone address below keeps its plus.
  EXPECT_EQ(CrmRecordActions::whatsAppAddress("+40 (721) 234-567")->toString(),
            QStringLiteral("https://wa.me/40721234567"));
  EXPECT_EQ(CrmRecordActions::callAddress("+40 721")->toString(), QStringLiteral("tel:+40721"));
  EXPECT_EQ(CrmRecordActions::mailAddress(" ana@acme.test ")->toString(),
            QStringLiteral("mailto:ana@acme.test"));
  // The first four each carry a second recipient beside the address, through a query, a line break
  // or a comma. They are refused whole instead of being cut down to the first address. The last
  // two hold no address at all.
  for (const char* refused :
       {"ana@acme.test?bcc=eve@x.test", "ana@acme.test&cc=eve@x.test",
        "ana@acme.test\nbcc: eve@x.test", "ana@a.test,eve@x.test", "not an address", ""})
    EXPECT_FALSE(CrmRecordActions::mailAddress(QLatin1String(refused))) << refused;
  // There is no number to call in this text, so the result is empty instead of a "tel:" address
  // with nothing behind it.
  EXPECT_FALSE(CrmRecordActions::callAddress("n/a"));
}

// ---- The record page against the fake ----

TEST_F(CrmRecordsScreens, AFieldEditedInPlaceSendsOneKeyAndShowsTheRecordReadAgain) {
  crm.contacts[7] = Json{{"id", 7}, {"first_name", "Irina"}, {"job_title", "Buyer"}};
  CrmRecordModel model;
  model.setProperty("recordKind", QStringLiteral("contact"));
  model.setProperty("recordId", 7);
  model.componentComplete();
  // The tag carries the record kind and can be read before the record has arrived.
  EXPECT_TRUE(model.tag().startsWith(QStringLiteral("crm_contact_")));
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("ready"); }));
  EXPECT_EQ(model.header().value("name").toString(), QStringLiteral("Irina"));

  // The page's key `jobTitle` differs from the service's `job_title`, and the blanks around the
  // text are trimmed before it is sent.
  model.submitText(QStringLiteral("jobTitle"), QStringLiteral("  Head of buying "));
  // isSaving() is also false before a save has begun, so the wait asks for the new value on the
  // contact as well.
  ASSERT_TRUE(waitUntil([&] {
    return !model.controller()->isSaving(QStringLiteral("jobTitle")) &&
           model.controller()->contact()->jobTitle == QStringLiteral("Head of buying");
  }));
  const auto patches = crm.requestsTo("contacts/7");
  // There are at least three requests: the read that opened the page, the change, and the read
  // after it. The last two are looked up from the end, so further reads while opening would not
  // disturb the checks.
  ASSERT_GE(patches.size(), 3);
  EXPECT_EQ(patches[patches.size() - 2].method, QStringLiteral("PATCH"));
  EXPECT_EQ(patches[patches.size() - 2].body, R"({"job_title":"Head of buying"})");
  EXPECT_EQ(patches.last().method, QStringLiteral("GET"));

  // A landline whose leading zero the service would drop is refused with the sheet's message,
  // unsent; any other text goes as typed.
  auto patches7 = [&] {
    int n = 0;
    for (const auto& r : crm.requestsTo("contacts/7")) n += r.method == QLatin1String("PATCH");
    return n;
  };
  const int before = patches7();
  model.submitText(QStringLiteral("landline"), QStringLiteral("021 555 0101"));
  // Gives a request sent by mistake the time to show up before the test checks that there is none.
  settleQueuedCalls();
  EXPECT_FALSE(model.controller()->isSaving(QStringLiteral("landline")));
  EXPECT_EQ(patches7(), before);
  EXPECT_EQ(snacks.last(), CrmPhoneEdit::kError);
  // Four digits are fewer than a phone in the sheet may have, yet the landline takes them. Without
  // a leading zero the text is sent trimmed and as a JSON number, 5550, not as a string.
  model.submitText(QStringLiteral("landline"), QStringLiteral(" 5550 "));
  ASSERT_TRUE(waitUntil([&] { return patches7() == before + 1; }));
  // The loop overwrites the value each time and so ends with the body of the last change.
  QString landline;
  for (const auto& r : crm.requestsTo("contacts/7"))
    if (r.method == QLatin1String("PATCH")) landline = r.body;
  EXPECT_EQ(landline, R"({"landline_number":5550})");
}

// Every row of a record's General card, in order, as "kind key icon label = value" with the
// keyboard of a row edited in place, ">" for a row that opens a sheet and "¶" for a multiline one.
TEST_F(CrmRecordsScreens, EachRecordKindsGeneralCardShowsItsFieldsInOrder) {
  // The page shows times in the local zone. With UTC as the zone, the 09:15Z in the records is
  // also the 09:15 expected in the rows.
  LocalZone zone("UTC");
  const Json stamps{{"created_at", "2025-03-04T09:15:00Z"},
                    {"created_by", Json{{"id", 3}, {"name", "Dan"}}},
                    {"modified_at", "2025-03-05T16:40:00Z"}};
  // These objects all share the id 1, because the rows compare the name alone.
  auto named = [](const char* name) { return Json{{"id", 1}, {"name", name}}; };
  // A company and a lead tell where they are and their business alike.
  const Json place{{"address", "Str. Mare 1"},           {"city", "Cluj"},
                   {"country", named("Romania")},        {"industry", named("Retail")},
                   {"sub_industry", named("Groceries")}, {"size", named("10-50")}};
  const QStringList placeRows{
      "inline address smsPosition Address = Str. Mare 1 [text]",
      "inline city building4 City = Cluj [text]",
      "value country flag Country = Romania [text] >",
      "value industry factory Industry = Retail [text] >",
      "readonly subIndustry subdirectoryArrow Sub-industry = Groceries [text]",
      "value size profile2user Size = 10-50 [text] >"};
  // Works on its own copy of the record, adds the stamps and then `more`, whose keys would win
  // over equal ones already there.
  auto with = [&](Json record, const Json& more = Json::object()) {
    for (const auto& [key, value] : stamps.items()) record[key] = value;
    for (const auto& [key, value] : more.items()) record[key] = value;
    return record;
  };
  // Inside this test `person` means this JSON object and hides the helper function of the same
  // name.
  const Json person{{"id", 5}, {"name", "Ana Pop"}};
  struct Case {
    const char* kind;
    Json record;
    QStringList rows;
  };
  // The contact comes twice, full and with no more than a name. The bare one keeps its editable
  // rows with empty values, so they can be filled in, while other emails, created and modified
  // disappear. The company has one won opportunity without being a client, which shows that the
  // two parts of that row are read separately.
  const Case cases[] = {
      {"contact",
       with(Json{{"id", 7},
                 {"first_name", "Irina"},
                 {"responsible", person},
                 {"email", "irina@acme.test"},
                 {"additional_emails", Json::array({"i@home.test", "i@work.test"})},
                 {"landline_number", "+40 264 123 456"},
                 {"job_title", "Buyer"},
                 {"linkedin", "in/irina"},
                 {"is_client", true},
                 {"won_deals_count", 2}}),
       {"person responsible person Responsible = Ana Pop [text] >",
        "inline email mailIcon Email = irina@acme.test [email]",
        "readonly otherEmails mailIcon Other emails = i@home.test\ni@work.test [text]",
        "inline landline phoneIcon Landline = +40264123456 [phone]",
        "inline jobTitle briefcase Position = Buyer [text]",
        "inline linkedin linkedin LinkedIn = in/irina [url]",
        "readonly client star Client = Yes · 2 won opportunities [text]",
        "readonly created calendar Created = 4 Mar 2025, 09:15 · Dan [text]",
        "readonly modified history Modified = 5 Mar 2025, 16:40 [text]"}},
      {"contact",
       Json{{"id", 8}, {"first_name", "Eve"}},
       {"person responsible person Responsible =  [text] >",
        "inline email mailIcon Email =  [email]", "inline landline phoneIcon Landline =  [phone]",
        "inline jobTitle briefcase Position =  [text]",
        "inline linkedin linkedin LinkedIn =  [url]",
        "readonly client star Client = No · 0 won opportunities [text]"}},
      {"company",
       with(Json{{"id", 31},
                 {"name", "Acme"},
                 {"responsible", person},
                 {"email", "office@acme.test"},
                 {"website", "acme.test"},
                 {"vat_code", "RO123"},
                 {"linkedin", "company/acme"},
                 {"notes", "Calls on Mondays"},
                 {"is_client", false},
                 {"won_deals_count", 1}},
            place),
       QStringList{"person responsible person Responsible = Ana Pop [text] >",
                   "inline email mailIcon Email = office@acme.test [email]",
                   "inline website globeIcon Website = acme.test [url]"} +
           placeRows +
           QStringList{"inline vatCode documentText VAT code = RO123 [text]",
                       "inline linkedin linkedin LinkedIn = company/acme [url]",
                       "inline notes documentText Notes = Calls on Mondays [text] ¶",
                       "readonly client star Client = No · 1 won opportunity [text]",
                       "readonly created calendar Created = 4 Mar 2025, 09:15 · Dan [text]",
                       "readonly modified history Modified = 5 Mar 2025, 16:40 [text]"}},
      {"lead",
       with(Json{{"id", 41},
                 {"name", "Big order"},
                 {"owner", person},
                 {"status", Json{{"id", 2}, {"name", "Qualified"}}},
                 {"source", named("Fair")},
                 {"email", "buyer@shop.test"},
                 {"website", "shop.test"},
                 {"linkedin", "company/shop"},
                 {"comment", "Wants a demo"},
                 {"reason", named("Too expensive")},
                 {"demo_date", "2025-03-10T11:00:00Z"},
                 {"conversion_at", "2025-03-12T08:30:00Z"}},
            place),
       QStringList{"person owner person Responsible = Ana Pop [text] >",
                   "value status target Status = Qualified [text] >",
                   "value source globeIcon Source = Fair [text] >",
                   "inline email mailIcon Email = buyer@shop.test [email]",
                   "inline website globeIcon Website = shop.test [url]",
                   "inline linkedin linkedin LinkedIn = company/shop [url]"} +
           placeRows +
           QStringList{"inline comment documentText Comment = Wants a demo [text] ¶",
                       "readonly reason questionIcon Close reason = Too expensive [text]",
                       "readonly demo calendar Demo = 10 Mar 2025, 11:00 [text]",
                       "readonly converted swapHorizontal Converted = 12 Mar 2025, 08:30 [text]",
                       "readonly created calendar Created = 4 Mar 2025, 09:15 · Dan [text]",
                       "readonly modified history Modified = 5 Mar 2025, 16:40 [text]"}},
  };
  for (const auto& c : cases) {
    const qint64 id = c.record.value("id", 0);
    const QString kind = QLatin1String(c.kind);
    // The fake keeps each kind in a map of its own, so the record has to go where a page of that
    // kind will look for it.
    if (kind == QLatin1String("contact")) crm.contacts[id] = c.record;
    if (kind == QLatin1String("company")) crm.companies[id] = c.record;
    if (kind == QLatin1String("lead")) crm.leads[id] = c.record;
    CrmRecordModel model;
    ASSERT_NO_FATAL_FAILURE(openRecord(model, c.kind, id));
    // A closed card shows fifteen rows at most. The lead has 6 + 6 + 6 = 18, so without this its
    // last three would be missing from the comparison; the company's fifteen just fit.
    model.toggleExpanded(QStringLiteral("general"));
    QStringList rows;
    for (const auto& card : model.cards()) {
      if (card.toMap().value("key") != QLatin1String("general")) continue;
      for (const auto& value : card.toMap().value("rows").toList()) {
        const QVariantMap row = value.toMap();
        // One text per row puts the parts in a fixed order, so a failure prints the whole card in
        // a form that can be read against the table.
        QString line = QStringList{row.value("kind").toString(), row.value("key").toString(),
                                   row.value("icon").toString(), row.value("label").toString()}
                           .join(' ') +
                       QStringLiteral(" = ") + row.value("value").toString() +
                       QStringLiteral(" [") + row.value("keyboard").toString() + ']';
        if (row.value("chevron").toBool()) line += QStringLiteral(" >");
        if (row.value("multiline").toBool()) line += QStringLiteral(" ¶");
        rows << line;
      }
    }
    EXPECT_EQ(rows, c.rows) << c.kind << ' ' << id;
  }
}

TEST_F(CrmRecordsScreens, ACustomSwitchSavesItsFieldAloneAndStandardKeysHaveNone) {
  crm.companies[31] = Json{{"id", 31}, {"name", "Acme"}};
  crm.customFields["company"] = {
      Json{{"id", 71}, {"code", "vip"}, {"key_en", "VIP"}, {"type", "boolean"}}};
  CrmRecordModel model;
  model.setProperty("recordKind", QStringLiteral("company"));
  model.setProperty("recordId", 31);
  model.componentComplete();
  // Waits for the custom fields instead of the "ready" state, since the switch can't be flipped
  // before its field is known.
  ASSERT_TRUE(waitUntil([&] { return !model.controller()->fields().isEmpty(); }));
  auto sent = [&] {
    QList<Json> out;
    for (const auto& r : crm.requestsTo("companies/31/custom-field-values")) out << r.json();
    return out;
  };
  // A custom field's key on the page is its id as text. The value goes out as the text "true",
  // inside a list, to a path of its own and not into the company's record.
  model.flip(QStringLiteral("71"), true);
  ASSERT_TRUE(waitUntil([&] { return sent().size() == 1; }));
  EXPECT_EQ(
      sent()[0].value("custom_field_values", Json()),
      Json::array({Json{{"field_id", 71}, {"values", Json::array({Json{{"value", "true"}}})}}}));
  // Lets the first save end, so that the checks after the second flip speak of that flip alone.
  ASSERT_TRUE(waitUntil([&] { return !model.controller()->isSaving(QStringLiteral("71")); }));
  // A key that names no custom field sends nothing.
  model.flip(QStringLiteral("city"), true);
  settleQueuedCalls();
  EXPECT_FALSE(model.controller()->isSaving(QStringLiteral("city")));
  EXPECT_EQ(sent().size(), 1);
  // Looks at the company's own path too, so a switch with a standard key has not slipped out as an
  // ordinary change either.
  int patches = 0;
  for (const auto& r : crm.requestsTo("companies/31"))
    patches += r.method == QLatin1String("PATCH");
  EXPECT_EQ(patches, 0);
}

TEST_F(CrmRecordsScreens, APhoneAddedThroughTheSheetIsSavedWithTheContactsNumbers) {
  crm.contacts[8] = Json{{"id", 8}, {"first_name", "Dan"}};
  // Stands in for the screen: it keeps the address and properties of each sheet opened and hands
  // back the answer the test chooses.
  SheetDesk desk;
  CrmRecordModel model;
  model.setProperty("recordKind", QStringLiteral("contact"));
  model.setProperty("recordId", 8);
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("ready"); }));
  // -1 stands for no existing number, so the sheet opens for adding, as its `adding` property
  // confirms.
  model.editPhone(-1);
  ASSERT_TRUE(desk.waitForSheet(1));
  EXPECT_EQ(desk.sheets[0].url, AppRouter::pageUrl("CrmPhoneSheet"));
  EXPECT_TRUE(desk.sheets[0].properties.value("adding").toBool());
  EXPECT_TRUE(desk.sheets[0].properties.value("wasMain").toBool()) << "the first number is main";
  EXPECT_EQ(desk.sheets[0].properties.value("primaryLabel"), QStringLiteral("Primary"));
  desk.answer(QVariantMap{{"isMain", true}, {"number", "+40722000111"}});
  // isSaving() could still be false because the save has not started yet. Asking for a shown phone
  // row as well makes sure the wait ends after the save.
  ASSERT_TRUE(waitUntil([&] {
    return !model.controller()->isSaving(QStringLiteral("phones")) &&
           !model.phones().value("rows").toList().isEmpty();
  }));
  QList<Json> patches;
  for (const auto& r : crm.requestsTo("contacts/8"))
    if (r.method == QLatin1String("PATCH")) patches << r.json();
  ASSERT_EQ(patches.size(), 1);
  // Searches the body for the digits instead of comparing it whole, so the check does not depend
  // on how the number is wrapped.
  EXPECT_NE(patches[0].dump().find("40722000111"), std::string::npos) << patches[0].dump();
}

TEST_F(CrmRecordsScreens, ABlockedContactShowsTheBannerAndStillCallsAtOnce) {
  crm.contacts[8] =
      Json{{"id", 8},
           {"first_name", "Dan"},
           {"gdpr_blocked", true},
           {"undocumented_fields", Json::array({"email"})},
           {"phone_numbers",
            Json::array({Json{{"id", 1}, {"number", "+40721234567"}, {"is_primary", true}}})}};
  // Keeps the addresses that would have been opened, so no real call is started.
  auto launcher = std::make_shared<RecordingLauncher>();
  UrlLauncherUtils::setLauncher(launcher);
  CrmRecordModel model;
  model.setProperty("recordKind", QStringLiteral("contact"));
  model.setProperty("recordId", 8);
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("ready"); }));
  QStringList banners;
  for (const auto& b : model.banners()) banners << b.toMap().value("text").toString();
  // The one undocumented field gives the first banner and the block the second, in that order.
  EXPECT_EQ(banners, (QStringList{"1 field has no data origin",
                                  "Not informed under GDPR in time: they can't be contacted."}));
  // The banner tells; nothing on the page is held back by it.
  model.act(QStringLiteral("call"), QStringLiteral("+40721234567"));
  // Compared straight after the action with no waiting, so a question put before the call would
  // make this fail.
  EXPECT_EQ(launcher->launched, QStringList{QStringLiteral("tel:+40721234567")});
  // The launcher is static and would otherwise still be the recording one in later tests.
  UrlLauncherUtils::setLauncher(nullptr);
}

TEST_F(CrmRecordsScreens, ANewTaskNeedsATitleAndLinksTheRecord) {
  CrmNewTaskForm form;
  CrmNewTask task;
  task.company = 3;
  // The record linked to the task is set here and not sent until the task is created.
  form.setTask(task);
  // The title is checked before anything is sent, so the form returns false with its own message
  // and the service sees no request.
  EXPECT_FALSE(runTask(form.runCreate()));
  EXPECT_EQ(form.error(), CrmNewTaskForm::kNoTitle);
  EXPECT_TRUE(crm.requestsTo("tasks").isEmpty());
  // Typing takes the error away.
  form.setProperty("title", QStringLiteral("  Call back "));
  EXPECT_EQ(form.error(), QString());

  form.setProperty("description", QStringLiteral("  Ask about the offer \n"));
  // A local time without a zone. The expected body passes it through the same UTC formatting, so
  // the test holds in any zone.
  const QDateTime due(QDate(2026, 3, 4), QTime(9, 30));
  form.setDeadline(due);
  ASSERT_TRUE(runTask(form.runCreate()));
  // The body is compared as text, which fixes the order of the keys as well as the trimming of the
  // title and the description.
  EXPECT_EQ(
      crm.requestsTo("tasks").last().body,
      QStringLiteral(R"({"title":"Call back","description":"Ask about the offer","deadline":")") +
          formatToUtcIso(due) + QStringLiteral(R"(","company":3})"));
  // A description of blanks is left out.
  form.setProperty("description", QStringLiteral("   "));
  form.clearDeadline();
  ASSERT_TRUE(runTask(form.runCreate()));
  // The title and the company are still there from the first creation, since the form keeps its
  // values after a success. Blank or cleared values leave their keys out altogether.
  EXPECT_EQ(crm.requestsTo("tasks").last().body, R"({"title":"Call back","company":3})");

  // The service's answer names the field and its messages, and the form joins them as "title: Too
  // long."
  crm.script("POST", "tasks", StubResponse::json(Json{{"title", Json::array({"Too long."})}}, 400));
  EXPECT_FALSE(runTask(form.runCreate()));
  EXPECT_EQ(form.error(), QStringLiteral("title: Too long."));
  // The complaint was about the title, but editing the description clears it as well.
  form.setProperty("description", QStringLiteral("x"));
  EXPECT_EQ(form.error(), QString());
}

// The picker marks the record linked now alone, builds each kind's subtitle from the parts
// present, and reads "No <plural> yet" for an empty list.
TEST_F(CrmRecordsScreens, ThePickerMarksTheLinkedRecordAndJoinsOnlyPresentParts) {
  // The three companies have all, none and one of the parts, so the separators are tested between
  // parts and when there is nothing to join.
  crm.companies[31] = Json{{"id", 31},
                           {"name", "Acme"},
                           {"industry", Json{{"id", 1}, {"name", "Retail"}}},
                           {"city", "Cluj"},
                           {"country", Json{{"id", 642}, {"name", "Romania"}}}};
  crm.companies[32] = Json{{"id", 32}, {"name", "Globex"}};
  crm.companies[33] = Json{{"id", 33}, {"name", "Initech"}, {"city", "Iasi"}};
  crm.contacts[41] = Json{{"id", 41}, {"first_name", "Irina"}, {"job_title", "Buyer"}};
  crm.contacts[42] =
      Json{{"id", 42},
           {"first_name", "Bogdan"},
           {"phone_numbers", Json::array({Json{{"number", "+40721"}, {"is_primary", true}}})},
           {"email", "b@x.test"}};
  crm.contacts[43] = Json{{"id", 43}, {"email", "n@x.test"}};
  crm.contacts[44] = Json{{"id", 44}, {"first_name", "Ion"}};
  // A `current` that is an invalid QVariant means that no record is linked, and then `marked` is
  // nullopt.
  struct Case {
    CrmRecordType type;
    QVariant current;
    const char* title;
    // (id, title, subtitle) of each row, and the current one.
    QList<std::tuple<qint64, QString, QString>> rows;
    std::optional<qint64> marked;
  };
  // A company joins industry, city and country, so record 33 with a city alone shows it without a
  // separator. For a contact the job title or the phone comes before the email: record 42 has both
  // phone and email and shows the phone. Record 43 has no name, so its title is its id.
  const Case cases[] = {
      {CrmRecordType::companies,
       31,
       "Company",
       {{31, "Acme", "Retail · Cluj · Romania"}, {32, "Globex", ""}, {33, "Initech", "Iasi"}},
       31},
      {CrmRecordType::people,
       43,
       "Contact",
       {{41, "Irina", "Buyer"}, {42, "Bogdan", "+40721"}, {43, "#43", "n@x.test"}, {44, "Ion", ""}},
       43},
      {CrmRecordType::people,
       QVariant(),
       "Contact",
       {{41, "Irina", "Buyer"}, {42, "Bogdan", "+40721"}, {43, "#43", "n@x.test"}, {44, "Ion", ""}},
       std::nullopt},
  };
  for (const Case& c : cases) {
    CrmRecordPickerModel model;
    model.setProperty("type", int(c.type));
    model.setProperty("currentId", c.current);
    model.componentComplete();
    ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("rows"); })) << c.title;
    EXPECT_EQ(model.title(), QLatin1String(c.title));
    const QVariantList rows = model.rows();
    ASSERT_EQ(rows.size(), c.rows.size()) << c.title;
    for (qsizetype i = 0; i < rows.size(); ++i) {
      const QVariantMap row = rows[i].toMap();
      const auto& [id, title, subtitle] = c.rows[i];
      EXPECT_EQ(row.value("id").toLongLong(), id);
      EXPECT_EQ(row.value("title").toString(), title);
      EXPECT_EQ(row.value("subtitle").toString(), subtitle) << title.toStdString();
      // An empty `marked` is unequal to every id, so in the third case none of the rows may be
      // current.
      EXPECT_EQ(row.value("current").toBool(), c.marked == id) << title.toStdString();
      // A contact gets the initials and colour its id has on every CRM person row ("?" without
      // a name); a company draws its own mark.
      const QVariantMap avatar = row.value("avatar").toMap();
      EXPECT_EQ(avatar.isEmpty(), c.type == CrmRecordType::companies) << title.toStdString();
      // The avatar checks below are for contacts; a company row has an empty avatar map.
      if (c.type != CrmRecordType::people) continue;
      EXPECT_EQ(avatar.value("initials").toString(),
                title.startsWith('#') ? QStringLiteral("?") : title.left(1));
      EXPECT_EQ(QColor(avatar.value("color").toString()), crmColorOf(QString::number(id)));
    }
    EXPECT_EQ(model.footer(), QString()) << "one page only";
  }
  EXPECT_EQ(crm.requestsTo("companies").first().queryValue("per_page"), QStringLiteral("30"));

  // Clears the fake after the rows were checked, and a new model then meets an empty list instead
  // of rows it already holds.
  crm.companies.clear();
  CrmRecordPickerModel empty;
  empty.setProperty("type", int(CrmRecordType::companies));
  empty.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return empty.state() == QStringLiteral("none"); }));
  EXPECT_EQ(empty.emptyText(), QStringLiteral("No companies yet"));
}

// A first page that fails reads "Couldn't load the <plural>" and its retry asks for it again; a
// further page that fails keeps the rows and ends them with a retry row that asks for that page.
TEST_F(CrmRecordsScreens, ThePickerSaysWhatFailedAndRetriesThatPage) {
  // One more than the thirty rows of a page, so the second page holds a single contact.
  for (qint64 id = 1; id <= 31; ++id)
    crm.contacts[id] = Json{{"id", id}, {"first_name", "P" + std::to_string(id)}};
  // Fails a single request; the retry after it reaches the ordinary contacts again.
  crm.script("GET", "contacts", StubResponse::json(Json{{"detail", "down"}}, 500), 1);
  CrmRecordPickerModel model;
  model.setProperty("type", int(CrmRecordType::people));
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("failed"); }));
  EXPECT_EQ(model.emptyText(), QStringLiteral("Couldn't load the contacts"));
  model.retry();
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("rows"); }));
  EXPECT_EQ(model.rows().size(), 30);
  EXPECT_EQ(model.footer(), QStringLiteral("more"));

  crm.script("GET", "contacts", StubResponse::json(Json{{"detail", "down"}}, 500), 1);
  model.loadMore();
  ASSERT_TRUE(waitUntil([&] { return model.footer() == QStringLiteral("retry"); }));
  EXPECT_EQ(model.rows().size(), 30) << "the rows shown stay";
  // Counted after the failed page, so the comparison below shows that another loadMore() sends
  // nothing. Asking again is left to retry().
  const qsizetype asked = crm.requestsTo("contacts").size();
  model.loadMore();  // scrolling again does not ask while the retry row shows
  settleQueuedCalls();
  EXPECT_EQ(model.footer(), QStringLiteral("retry"));
  EXPECT_EQ(crm.requestsTo("contacts").size(), asked);
  // With rows on the screen, retry() asks for the page that failed and not for the first one, so
  // the list grows from 30 to 31.
  model.retry();
  ASSERT_TRUE(waitUntil([&] { return model.rows().size() == 31; }));
  EXPECT_EQ(crm.requestsTo("contacts").last().queryValue("page"), QStringLiteral("2"));
  EXPECT_EQ(model.footer(), QString());
  QStringList pages;
  for (const auto& r : crm.requestsTo("contacts")) pages << r.queryValue("page");
  // Four requests in all: the first page failed and repeated, without a page key, then page 2
  // failed and repeated.
  EXPECT_EQ(pages, (QStringList{QString(), QString(), "2", "2"}));
}

// A search that matches nothing quotes the text searched; one of blanks only is no search.
TEST_F(CrmRecordsScreens, ThePickerTellsNoMatchFromNothingYet) {
  ManualClock clock;
  crm.contacts[41] = Json{{"id", 41}, {"first_name", "Irina"}};
  CrmRecordPickerModel model;
  model.setProperty("type", int(CrmRecordType::people));
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("rows"); }));
  // The blanks are trimmed before the search is sent, and the message quotes the trimmed text.
  model.search(QStringLiteral("  zz "));
  clock.advance(350ms);
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("none"); }));
  EXPECT_EQ(model.emptyText(), QStringLiteral("Nothing matches “zz”"));
  EXPECT_EQ(searches().last(), QStringLiteral("zz"));
  crm.contacts.clear();
  // After "zz" a text of blanks is still a change, back to no search, so it asks the service again
  // once the pause is over. The contacts were removed first, which makes the empty result read
  // "yet" and not "matches".
  model.search(QStringLiteral("   "));
  clock.advance(350ms);
  // The three requests are the opening one, "zz" and the cleared one. The rows were empty before
  // it as well, so the state is waited for separately.
  ASSERT_TRUE(waitUntil([&] { return searches().size() == 3 && !model.rows().size(); }));
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("none"); }));
  EXPECT_TRUE(searches().last().isNull());
  EXPECT_EQ(model.emptyText(), QStringLiteral("No contacts yet"));
}

// A lead's contact and company rows open the picker at the record linked now: picking another
// links it, picking the same sends nothing, "Remove" unlinks it (the contact through the
// service's detach), and a dismissed picker changes nothing.
TEST_F(CrmRecordsScreens, ALeadsLinksPickAtTheLinkedRecordAndRemoveUnlinks) {
  crm.contacts[41] = Json{{"id", 41}, {"first_name", "Irina"}, {"last_name", "Pop"}};
  crm.contacts[42] = Json{{"id", 42}, {"first_name", "Dan"}};
  crm.companies[31] = Json{{"id", 31}, {"name", "Acme"}};
  crm.leads[61] =
      Json{{"id", 61},
           {"name", "Enquiry"},
           {"contact", Json{{"id", 41}, {"first_name", "Irina"}, {"last_name", "Pop"}}}};
  SheetDesk desk;
  CrmRecordModel model;
  ASSERT_NO_FATAL_FAILURE(openRecord(model, "lead", 61));
  // One opening of the picker: what it answers, which id it has to open at, and the request that
  // should follow.
  struct Step {
    const char* which;
    QVariant answer;
    QVariant currentShown;  // the id the picker opens at
    const char* method;     // nullptr: nothing is sent
    const char* path;
    const char* body;
  };
  // The steps build on each other. Contact 41 is kept twice, replaced by 42, and 42 is then the id
  // that the next picker opens at and the detach names. The company starts unlinked, is set to 31
  // and then removed. A contact is linked as an object with an id, a company as a plain id, and
  // removing the company sends null.
  const Step steps[] = {
      {"contact", QVariant(), 41, nullptr, nullptr, nullptr},
      {"contact", QVariantMap{{"id", 41}, {"name", "Irina Pop"}}, 41, nullptr, nullptr, nullptr},
      {"contact", QVariantMap{{"id", 42}, {"name", "Dan"}}, 41, "PATCH", "leads/61",
       R"({"contact":{"id":42}})"},
      {"contact", QVariantMap{{"remove", true}}, 42, "POST", "leads/61/detach-contact",
       R"({"contact_id":42})"},
      {"company", QVariantMap{{"id", 31}, {"name", "Acme"}}, QVariant(), "PATCH", "leads/61",
       R"({"company":31})"},
      {"company", QVariantMap{{"remove", true}}, 31, "PATCH", "leads/61", R"({"company":null})"},
  };
  // Reads the link rows afresh on each call, so it can be used while waiting; an unknown name
  // gives an empty map.
  auto row = [&](const char* which) {
    for (const auto& link : model.links())
      if (link.toMap().value("which") == QLatin1String(which)) return link.toMap();
    return QVariantMap();
  };
  auto bodies = [&](const char* method, const char* path) {
    QList<Json> out;
    for (const auto& r : crm.requestsTo(QLatin1String(path)))
      if (r.method == QLatin1String(method)) out << r.json();
    return out;
  };
  qsizetype sent = 0;
  // Counts the changes per path, because the steps share "leads/61" and each wait looks for
  // exactly one more body there.
  std::map<std::string, qsizetype> sentTo;
  for (qsizetype i = 0; i < qsizetype(std::size(steps)); ++i) {
    const Step& s = steps[i];
    model.pickLink(QLatin1String(s.which));
    ASSERT_TRUE(desk.waitForSheet(i + 1)) << i;
    EXPECT_EQ(desk.sheets.last().url, AppRouter::pageUrl("CrmRecordPickerSheet"));
    const QVariant opened = desk.sheets.last().properties.value("currentId");
    // A row with nothing linked may pass a null or an invalid id, and both count as no current
    // record.
    EXPECT_EQ(opened.isValid() && !opened.isNull(), s.currentShown.isValid()) << i;
    if (s.currentShown.isValid()) {
      EXPECT_EQ(opened.toLongLong(), s.currentShown.toLongLong()) << i;
    }
    // Reads are counted along with changes, so a step that should do nothing may not even read the
    // lead again.
    const qsizetype before = crm.requestsTo(QStringLiteral("leads/61")).size() +
                             crm.requestsTo(QStringLiteral("leads/61/detach-contact")).size();
    desk.answer(s.answer);
    if (!s.method) {
      settleQueuedCalls();
      EXPECT_FALSE(model.controller()->isSaving(QLatin1String(s.which))) << i;
      EXPECT_EQ(crm.requestsTo(QStringLiteral("leads/61")).size() +
                    crm.requestsTo(QStringLiteral("leads/61/detach-contact")).size(),
                before)
          << i;
      continue;
    }
    // The new body may be recorded while the page is still saving. Going on before the save has
    // ended and the row is idle could open the next picker at the old link.
    ASSERT_TRUE(waitUntil([&] {
      return bodies(s.method, s.path).size() == sentTo[s.path] + 1 &&
             !model.controller()->isSaving(QLatin1String(s.which)) &&
             !row(s.which).value("busy").toBool();
    })) << i;
    ++sentTo[s.path];
    EXPECT_EQ(bodies(s.method, s.path).last().dump(), s.body) << i;
    ++sent;
  }
  // Six steps, two of which send nothing.
  EXPECT_EQ(sent, 4);
  // Both read back unlinked: the rows offer "Add" again.
  ASSERT_TRUE(waitUntil([&] { return !row("contact").value("linked").toBool(); }));
  EXPECT_EQ(row("contact").value("name").toString(), QString());
  EXPECT_FALSE(row("company").value("linked").toBool());
}

// The "Due" row asks for a day, then its time; each answer of the two pickers, from a sheet with
// or without a deadline.
TEST_F(CrmRecordsScreens, TheDueRowChainsTheDayAndItsTime) {
  const QDateTime set(QDate(2026, 3, 4), QTime(9, 30));
  // `time` has two kinds of nothing: nullopt means that the time sheet must not open, while an
  // invalid QVariant inside it means that the sheet opens and is dismissed.
  struct Case {
    const char* name;
    std::optional<QDateTime> before;
    QVariant day;                  // the day sheet's answer
    std::optional<QVariant> time;  // the time sheet's answer, none when it must not open
    std::pair<int, int> initialTime;
    QString shown;
  };
  const QVariant dismissed;
  // Without a deadline the time sheet offers 12:00, otherwise the deadline's own time. The
  // deadline changes once both sheets are answered, so dismissing the time drops the day just
  // picked too. An empty `from` removes the deadline without asking for a time; a dismissed day
  // leaves it alone. The {0, 0} entries belong to cases with no time sheet and are not read.
  const std::vector<Case> cases{
      {"a day and a time",
       std::nullopt,
       QVariantMap{{"from", "2026-05-06"}},
       QVariant(QVariantMap{{"hour", 14}, {"minute", 5}}),
       {12, 0},
       "06.05.2026 · 14:05"},
      {"the time offered is the deadline's",
       set,
       QVariantMap{{"from", "2026-05-06"}},
       QVariant(QVariantMap{{"hour", 9}, {"minute", 30}}),
       {9, 30},
       "06.05.2026 · 09:30"},
      {"a dismissed time keeps the deadline",
       set,
       QVariantMap{{"from", "2026-05-06"}},
       dismissed,
       {9, 30},
       "04.03.2026 · 09:30"},
      {"a dismissed time sets nothing",
       std::nullopt,
       QVariantMap{{"from", "2026-05-06"}},
       dismissed,
       {12, 0},
       ""},
      {"a cleared day removes the deadline",
       set,
       QVariantMap{{"from", ""}},
       std::nullopt,
       {0, 0},
       ""},
      {"a dismissed day changes nothing",
       set,
       dismissed,
       std::nullopt,
       {0, 0},
       "04.03.2026 · 09:30"},
  };
  for (const Case& c : cases) {
    // A new desk for each case starts the sheet count at zero again.
    SheetDesk desk;
    CrmNewTaskForm form;
    form.setDeadline(c.before);
    form.pickDeadline();
    ASSERT_TRUE(desk.waitForSheet(1)) << c.name;
    EXPECT_EQ(desk.sheets[0].properties.value("title"), QStringLiteral("Due")) << c.name;
    desk.answer(c.day);
    // Asks whether a time sheet is expected at all; a dismissed one passes this test too and is
    // answered with an invalid value.
    if (c.time) {
      ASSERT_TRUE(desk.waitForSheet(2)) << c.name;
      EXPECT_EQ(desk.sheets[1].properties.value("initialHour").toInt(), c.initialTime.first)
          << c.name;
      EXPECT_EQ(desk.sheets[1].properties.value("initialMinute").toInt(), c.initialTime.second)
          << c.name;
      desk.answer(*c.time);
    }
    // Lets the form take in the last answer before its text and the number of sheets are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(desk.sheets.size(), c.time ? 2 : 1) << c.name;
    EXPECT_EQ(form.deadlineText(), c.shown) << c.name;
    EXPECT_EQ(form.hasDeadline(), !c.shown.isEmpty()) << c.name;
  }
}

namespace {
// A list of users wrapped as a task that is done at once. The parameter is taken by value, so the
// coroutine works on its own copy.
QCoro::Task<QList<CrmFilterOptionEntity>> usersNow(QList<CrmFilterOptionEntity> users) {
  co_return users;
}
}  // namespace

// The responsible of a new task: a user picked by id; an empty answer or a dismissed picker leave
// it as it was; without users the sheet says so and opens nothing.
TEST_F(CrmRecordsScreens, ANewTasksResponsibleIsKeptUnlessAnotherIsPicked) {
  QList<CrmFilterOptionEntity> users{{7, QStringLiteral("Ana Pop")},
                                     {9, QStringLiteral("Bo Ilie")}};
  SheetDesk desk;
  CrmNewTaskForm form;
  CrmNewTask task;
  task.contact = 4;
  form.setTask(task);
  // The list is captured by reference and copied at each call, so emptying `users` later in the
  // test changes what the form gets the next time.
  form.setUsers([&users] { return usersNow(users); });
  form.setProperty("title", QStringLiteral("Call"));
  // The second text of each pair is the responsible shown after the answer. The empty list and the
  // dismissed picker come after a first choice, so there is something that they could wrongly
  // clear.
  const std::vector<std::pair<QVariant, QString>> answers{{QStringList{"9"}, "Bo Ilie"},
                                                          {QStringList{}, "Bo Ilie"},
                                                          {QVariant(), "Bo Ilie"},
                                                          {QStringList{"7"}, "Ana Pop"}};
  for (qsizetype i = 0; i < qsizetype(answers.size()); ++i) {
    form.pickOwner();
    ASSERT_TRUE(desk.waitForSheet(i + 1));
    desk.answer(answers[i].first);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.ownerName(), answers[i].second) << i;
  }
  // The second sheet opens with the user chosen in the first one already picked.
  EXPECT_EQ(desk.sheets[1].properties.value("picked").toStringList(), QStringList{"9"});
  ASSERT_TRUE(runTask(form.runCreate()));
  // The responsible goes out as its id in text, "7", while the linked contact is a plain number.
  EXPECT_EQ(crm.requestsTo("tasks").last().body, R"({"title":"Call","owner":"7","contact":4})");
  form.clearOwner();
  EXPECT_FALSE(form.hasOwner());

  // From here the form finds no users. It shows a snack bar instead, and the number of sheets
  // stays at the four opened above.
  users.clear();
  snacks.clear();
  form.pickOwner();
  QCoreApplication::processEvents();
  EXPECT_EQ(snacks, QStringList{CrmNewTaskForm::kNoUsers});
  EXPECT_EQ(desk.sheets.size(), qsizetype(answers.size()));
}

// ---- The responsible sheet ----

namespace {
// Turns the rows into texts, with a star before a current one and a fixed word for the row that
// stands for nobody, so order and marks are compared together.
QStringList shownRows(const CrmResponsibleModel& model) {
  QStringList out;
  for (const auto& row : model.rows()) {
    const QVariantMap r = row.toMap();
    const QString label = r.value("kind") == QLatin1String("unassigned")
                              ? QStringLiteral("(unassigned)")
                              : r.value("label").toString();
    out << (r.value("current").toBool() ? QStringLiteral("*") : QString()) + label;
  }
  return out;
}
Json user(qint64 id, const char* name) { return Json{{"key", id}, {"label", name}}; }
}  // namespace

TEST_F(CrmRecordsScreens, TheResponsibleSheetSortsFiltersAndMarksByName) {
  // Given out of order and with two names that differ in case alone, to test both the sorting and
  // the marking.
  crm.options["users/list"] = {user(3, "bogdan Ilie"), user(1, "Ana Pop"), user(2, "Zoe Marin"),
                               user(4, "ana pop")};
  struct Case {
    const char* name;
    const char* current;
    bool unassigned;
    const char* search;
    QStringList rows;
    const char* noMatch;
  };
  // The current name is compared trimmed and in any case, so " ANA POP " marks two rows. When the
  // record has nobody, that flag wins: the row for nobody is marked and the name passed along with
  // it marks none.
  const Case cases[] = {
      // Capitals sort before small letters; two users of one name are both current.
      {"by name",
       " ANA POP ",
       false,
       "",
       {"(unassigned)", "*Ana Pop", "Zoe Marin", "*ana pop", "bogdan Ilie"},
       ""},
      {"nobody now",
       "Ana Pop",
       true,
       "",
       {"*(unassigned)", "Ana Pop", "Zoe Marin", "ana pop", "bogdan Ilie"},
       ""},
      {"no current name",
       "",
       false,
       "",
       {"(unassigned)", "Ana Pop", "Zoe Marin", "ana pop", "bogdan Ilie"},
       ""},
      // A search hides "unassigned" and matches in any case, trimmed.
      {"searched", "", false, "  MAR ", {"Zoe Marin"}, ""},
      {"no match", "", false, " Xy Z ", {}, "No one matches “Xy Z”"},
  };
  for (const auto& c : cases) {
    CrmResponsibleModel model;
    model.setProperty("currentName", QLatin1String(c.current));
    model.setProperty("unassigned", c.unassigned);
    // The state is already "loading" before the load has been started, so the sheet does not look
    // empty at first.
    EXPECT_EQ(model.state(), QStringLiteral("loading")) << c.name;
    runTask(model.runLoad());
    model.search(QString::fromUtf8(c.search));
    EXPECT_EQ(shownRows(model), c.rows) << c.name;
    EXPECT_EQ(model.noMatch(), QString::fromUtf8(c.noMatch)) << c.name;
  }
  // Typed and cleared again: "unassigned" comes back; nothing more was asked of the service.
  CrmResponsibleModel model;
  runTask(model.runLoad());
  model.search(QStringLiteral("zoe"));
  model.search(QStringLiteral(" "));
  EXPECT_EQ(shownRows(model).value(0), QStringLiteral("(unassigned)"));
  // One request for each load: five cases and the last model make six, so none of the searches
  // asked the service.
  EXPECT_EQ(crm.requestsTo("users/list").size(), qsizetype(std::size(cases)) + 1);
}

TEST_F(CrmRecordsScreens, TheResponsibleSheetSaysWhenUsersCannotBeReadAndTriesAgain) {
  // An empty list of users is not a failure: the row for nobody can still be picked.
  crm.options["users/list"] = {};
  CrmResponsibleModel empty;
  runTask(empty.runLoad());
  EXPECT_EQ(shownRows(empty), QStringList{"(unassigned)"});
  EXPECT_EQ(empty.noMatch(), QStringLiteral("No one matches “”"));

  crm.script("GET", "users/list", StubResponse::json(Json::object(), 500), 1);
  CrmResponsibleModel model;
  runTask(model.runLoad());
  EXPECT_EQ(model.state(), QStringLiteral("failed"));
  // After a failure even the row for nobody is gone, unlike with an empty list of users above.
  EXPECT_TRUE(model.rows().isEmpty());
  crm.options["users/list"] = {user(1, "Ana Pop")};
  // The same model is loaded again, so a success has to clear the failed state left by the first
  // try.
  runTask(model.runLoad());
  EXPECT_EQ(model.state(), QStringLiteral("rows"));
  EXPECT_EQ(shownRows(model), (QStringList{"(unassigned)", "Ana Pop"}));
}

// The outer optional tells whether an answer was given, the inner one whether it names a user.
// Keeping them apart is what separates a dismissed sheet from the choice of nobody.
TEST(CrmResponsiblePick, ThreeOutcomes) {
  EXPECT_FALSE(CrmResponsibleSheet::pickOf(QVariant())) << "dismissed";
  const auto nobody = CrmResponsibleSheet::pickOf(QVariantMap{{"picked", true}});
  ASSERT_TRUE(nobody);
  EXPECT_FALSE(nobody->user);
  const auto bob = CrmResponsibleSheet::pickOf(
      QVariantMap{{"picked", true}, {"id", 9}, {"label", QStringLiteral("Bob")}});
  ASSERT_TRUE(bob && bob->user);
  EXPECT_EQ(*bob->user, (CrmFilterOptionEntity{9, QStringLiteral("Bob")}));
}

// Each record kind picks its responsible among the users, marked by id: the same user sends
// nothing, another is sent as its id in text, and no answer clears it.
TEST_F(CrmRecordsScreens, TheResponsibleRowPicksAUserByIdAndNeverClearsIt) {
  crm.options["users/list"] = {user(7, "Ana"), user(9, "Bob")};
  // The lead gives its user under another key, with the id as text and a full name, while the
  // other two have a numeric id and a first name. All three must open the sheet with "7" picked.
  crm.companies[31] =
      Json{{"id", 31}, {"name", "Acme"}, {"responsible", Json{{"id", 7}, {"first_name", "Ana"}}}};
  crm.contacts[41] = Json{
      {"id", 41}, {"first_name", "Irina"}, {"responsible", Json{{"id", 7}, {"first_name", "Ana"}}}};
  crm.leads[61] =
      Json{{"id", 61}, {"name", "Enquiry"}, {"owner", Json{{"id", "7"}, {"name", "Ana"}}}};
  struct Case {
    const char* kind;
    qint64 id;
    const char* path;
    const char* key;
    const char* body;
  };
  const Case cases[] = {
      {"company", 31, "companies/31", "responsible", R"({"responsible":"9"})"},
      {"contact", 41, "contacts/41", "responsible", R"({"responsible":"9"})"},
      {"lead", 61, "leads/61", "owner", R"({"owner":"9"})"},
  };
  for (const Case& c : cases) {
    SheetDesk desk;
    CrmRecordModel model;
    ASSERT_NO_FATAL_FAILURE(openRecord(model, c.kind, c.id));
    const QString path = QLatin1String(c.path);
    // (the sheet's answer, whether a change goes out)
    const std::pair<QVariant, bool> answers[] = {{QVariant(), false},
                                                 {QStringList{}, false},
                                                 {QStringList{"7"}, false},
                                                 {QStringList{"9"}, true}};
    for (qsizetype i = 0; i < qsizetype(std::size(answers)); ++i) {
      model.tapField(QLatin1String(c.key));
      ASSERT_TRUE(desk.waitForSheet(i + 1)) << c.kind;
      EXPECT_EQ(desk.sheets.last().url, AppRouter::pageUrl("CrmMultiSelectSheet"))
          << desk.sheets.last().url.toStdString();
      EXPECT_EQ(desk.sheets.last().properties.value("picked").toStringList(), QStringList{"7"})
          << c.kind;
      EXPECT_TRUE(desk.sheets.last().properties.value("single").toBool()) << c.kind;
      desk.answer(answers[i].first);
      if (answers[i].second) {
        ASSERT_TRUE(waitUntil([&] { return !patchesTo(path).isEmpty(); })) << c.kind;
        EXPECT_EQ(patchesTo(path).last().dump(), c.body) << c.kind;
      } else {
        // Allows time for an unwanted change to appear before the test checks that there is none.
        settleQueuedCalls();
        EXPECT_FALSE(model.controller()->isSaving(QLatin1String(c.key))) << c.kind << " " << i;
        EXPECT_TRUE(patchesTo(path).isEmpty()) << c.kind << " answer " << i;
      }
    }
    // The row shows its avatar.
    bool avatar = false;
    // Looks through all the cards, so the check does not depend on which one holds the row.
    for (const auto& card : model.cards())
      for (const auto& row : card.toMap().value("rows").toList())
        if (row.toMap().value("key") == QLatin1String(c.key))
          avatar = row.toMap().contains("avatar");
    EXPECT_TRUE(avatar) << c.kind;
  }
}

TEST_F(CrmRecordsScreens, TagsPickedOnACompanyAreSavedAsIdsAloneAndShownReadAgain) {
  // The company has a phone so that the bodies compared below can show that saving tags does not
  // send it along.
  crm.companies[31] =
      Json{{"id", 31},
           {"name", "Acme"},
           {"phone", "+40264123456"},
           {"tags", Json::array({Json{{"id", 1}, {"name", "Hot"}, {"color", "#C9372C"}}})}};
  crm.options["tags/list"] = {Json{{"key", 1}, {"label", "Hot"}},
                              Json{{"key", 4}, {"label", "VIP"}}};
  SheetDesk desk;
  CrmRecordModel model;
  ASSERT_NO_FATAL_FAILURE(openRecord(model, "company", 31));
  auto patches = [&] { return patchesTo(QStringLiteral("companies/31")); };
  auto shownTags = [&] {
    QStringList out;
    for (const QVariant& chip : model.header().value("tags").toList())
      out << chip.toMap().value("label").toString();
    return out;
  };
  EXPECT_EQ(shownTags(), QStringList{"Hot"});

  // The member keeps Hot and adds VIP: one body with both ids and no phone key, then the company
  // as read again, with the names the service gives.
  model.pickTags();
  ASSERT_TRUE(desk.waitForSheet(1));
  // The sheet deals in ids as text, while the change sent to the service has them as numbers.
  EXPECT_EQ(desk.sheets.last().properties.value("picked").toStringList(), QStringList{"1"});
  desk.answer(QStringList{"1", "4"});
  ASSERT_TRUE(waitUntil([&] {
    return patches().size() == 1 && !model.controller()->isSaving(QStringLiteral("tags"));
  }));
  EXPECT_EQ(patches()[0].dump(), R"({"tags":[1,4]})");
  EXPECT_EQ(crm.requestsTo("companies/31").last().method, QStringLiteral("GET"));
  EXPECT_EQ(shownTags(), (QStringList{"Hot", "VIP"}));

  // All cleared: an empty list, still no phone key.
  model.pickTags();
  ASSERT_TRUE(desk.waitForSheet(2));
  // An empty answer means something here: it clears the tags. For the responsible, the same answer
  // from the same kind of sheet changes nothing.
  desk.answer(QStringList{});
  ASSERT_TRUE(waitUntil([&] {
    return patches().size() == 2 && !model.controller()->isSaving(QStringLiteral("tags"));
  }));
  EXPECT_EQ(patches()[1].dump(), R"({"tags":[]})");
  EXPECT_TRUE(shownTags().isEmpty());
}

// ---- The next meeting ----

TEST(CrmNextMeeting, TheFirstToStartThatIsNeitherCancelledNorOver) {
  const QDateTime now(QDate(2025, 3, 3), QTime(10, 30));
  // Whole hours on the day of `now`, so whether a meeting is over follows from its end hour
  // against 10:30.
  auto meeting = [&](qint64 id, int fromHour, int toHour, const char* status = "") {
    CrmMeetingEntity m;
    m.id = id;
    m.startsAt = QDateTime(now.date(), QTime(fromHour, 0));
    m.endsAt = QDateTime(now.date(), QTime(toHour, 0));
    m.status = QLatin1String(status);
    return m;
  };
  struct Case {
    const char* name;
    QList<CrmMeetingEntity> meetings;
    std::optional<qint64> next;
  };
  // At 10:30 the meeting from 10 to 11 is still running and wins over the one at 14. Of the starts
  // at 16, 12 and 13 the one at 12 wins, wherever it stands in the list. In the last row both
  // meetings ended at 10:00, so neither is next.
  const Case cases[] = {
      {"none", {}, std::nullopt},
      {"all over or cancelled", {meeting(1, 8, 9), meeting(2, 12, 13, "canceled")}, std::nullopt},
      {"one under way", {meeting(1, 14, 15), meeting(2, 10, 11)}, 2},
      {"earliest start, latest first in the list",
       {meeting(1, 16, 17), meeting(2, 12, 13), meeting(3, 13, 14)},
       2},
      {"ends right now", {meeting(1, 9, 10), meeting(2, 10, 10)}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto next = CrmRecordSections::nextMeeting(c.meetings, now);
    EXPECT_EQ(next ? std::optional(next->id) : std::nullopt, c.next) << c.name;
  }
  CrmMeetingEntity timed = meeting(1, 10, 11);
  // Moves the end from 11:00 to 11:30, so that the minutes of the end are seen to come from the
  // meeting.
  timed.endsAt = timed.endsAt.addSecs(30 * 60);
  // The same instant expressed in UTC. The text must still give the local 10:00, so it can't print
  // the time as it is stored.
  timed.startsAt = timed.startsAt.toUTC();
  EXPECT_EQ(CrmRecordSections::meetingWhen(timed), QStringLiteral("3 Mar, 10:00 – 11:30"));
  CrmMeetingEntity allDay = meeting(1, 0, 23);
  // A meeting marked as lasting all day shows its date with the year and no hours, although it
  // still has a start and an end.
  allDay.isAllDay = true;
  EXPECT_EQ(CrmRecordSections::meetingWhen(allDay), QStringLiteral("3 Mar 2025"));
}

TEST_F(CrmRecordsScreens, ACompanyShowsItsNextMeetingAndSchedulingReadsThemAgain) {
  // Fixes the present at 3 March, 10:00, so that the dates below fall before or after it whenever
  // the test is run.
  ManualClock clock(QDateTime(QDate(2025, 3, 3), QTime(10, 0)));
  crm.companies[31] = Json{{"id", 31}, {"name", "Acme"}};
  // The service gets the times in UTC while the page shows them in local time. Converting here
  // makes 09:00 come back as 09:00 in any zone.
  auto at = [](int day, int hour) {
    return toStd(QDateTime(QDate(2025, 3, day), QTime(hour, 0)).toUTC().toString(Qt::ISODate));
  };
  // The cancelled meeting starts soonest and the one of 1 March is over, so both have to be passed
  // over to reach the one on the 4th.
  crm.companyMeetings[31] = {
      Json{{"id", 1}, {"title", "Kick-off"}, {"starts_at", at(4, 9)}, {"ends_at", at(4, 10)}},
      Json{{"id", 2},
           {"title", "Cancelled"},
           {"starts_at", at(3, 12)},
           {"ends_at", at(3, 13)},
           {"status", "canceled"}},
      Json{{"id", 3}, {"title", "Last week"}, {"starts_at", at(1, 9)}, {"ends_at", at(1, 10)}}};
  CrmRecordModel model;
  model.setProperty("recordKind", QStringLiteral("company"));
  model.setProperty("recordId", 31);
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.nextMeeting().value("title") == "Kick-off"; }));
  EXPECT_EQ(model.nextMeeting().value("when").toString(), QStringLiteral("4 Mar, 09:00 – 10:00"));

  // Nothing planned any more: "Schedule" opens the form, and the meetings are read once more.
  crm.companyMeetings[31] = {};
  // Counted just before scheduling, so the check below shows exactly one further read, whatever
  // opening the page has cost.
  const qsizetype reads = crm.requestsTo("companies/31/meetings").size();
  model.scheduleMeeting();
  ASSERT_TRUE(waitUntil([&] { return model.nextMeeting().value("title").toString().isEmpty(); }));
  EXPECT_EQ(crm.requestsTo("companies/31/meetings").size(), reads + 1);
  // With no meeting left the title is empty but the section stays, as a company can still schedule
  // one. The lead below does not show it at all.
  EXPECT_TRUE(model.nextMeeting().value("shown").toBool());

  // A lead has no meetings, so no next meeting either.
  crm.leads[61] = Json{{"id", 61}, {"name", "Website enquiry"}};
  CrmRecordModel lead;
  lead.setProperty("recordKind", QStringLiteral("lead"));
  lead.setProperty("recordId", 61);
  lead.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return lead.state() == QStringLiteral("ready"); }));
  EXPECT_FALSE(lead.nextMeeting().value("shown").toBool());
}

// A new search empties the picker when it is asked for: while it loads the spinner shows, and when
// it fails the picker says so (never the rows of the text searched before). Clearing the search
// waits the same pause.
TEST_F(CrmRecordsScreens, APickerSearchEmptiesTheRowsAndShowsItsFailure) {
  ManualClock clock;
  crm.contacts[41] = Json{{"id", 41}, {"first_name", "Irina"}};
  crm.contacts[42] = Json{{"id", 42}, {"first_name", "Bogdan"}};
  CrmRecordPickerModel model;
  model.setProperty("type", int(CrmRecordType::people));
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.rows().size() == 2; }));

  model.search(QStringLiteral("iri"));
  // Typing alone leaves the old rows in place; they go when the pause ends and the new search is
  // asked for.
  EXPECT_EQ(model.rows().size(), 2) << "nothing changes before the pause";
  clock.advance(350ms);
  // Checked right after the clock has moved and before any reply can be taken in, so the rows are
  // emptied when the request starts and not when its answer comes.
  EXPECT_TRUE(model.rows().isEmpty()) << "the last text's rows went with the new search";
  EXPECT_EQ(model.state(), QStringLiteral("loading"));
  ASSERT_TRUE(waitUntil([&] { return model.rows().size() == 1; }));

  crm.script("GET", "contacts", StubResponse::json(Json{{"detail", "down"}}, 500), 1);
  model.search(QStringLiteral("bogd"));
  clock.advance(350ms);
  EXPECT_TRUE(model.rows().isEmpty());
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("failed"); }));
  EXPECT_TRUE(model.rows().isEmpty());
  EXPECT_EQ(model.emptyText(), QStringLiteral("Couldn't load the contacts"));
  // The retry repeats the search that failed, text included, as the last request shows.
  model.retry();
  ASSERT_TRUE(waitUntil([&] { return model.rows().size() == 1; }));
  EXPECT_EQ(searches().last(), QStringLiteral("bogd"));

  const qsizetype asked = searches().size();
  model.search(QString());
  settleQueuedCalls();
  // One timer is waiting and no request has gone out, while the contacts list above reloads at
  // once when its search is cleared.
  EXPECT_EQ(clock.pendingTimers(), 1) << "a cleared search waits the pause too";
  EXPECT_EQ(searches().size(), asked);
  clock.advance(350ms);
  ASSERT_TRUE(waitUntil([&] { return model.rows().size() == 2; }));
  EXPECT_TRUE(searches().last().isNull());
}
