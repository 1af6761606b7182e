// The records screens: the paged list engine (debounce, generations, de-duplication), the rows
// and letter groups, the phone sheet's rules, the record page's fields saved one key at a time
// against the fake CRM service, the GDPR banner and confirmation, and the action addresses.
#include "crm/fields/crm_record_sections.h"
#include "crm/records/crm_contacts_controller.h"
#include "crm/records/crm_phone_edit.h"
#include "crm/records/crm_pickers.h"
#include "crm/records/crm_record_actions.h"
#include "crm/records/crm_record_model.h"
#include "crm/records/crm_records_qml.h"
#include "crm_fixture.h"
#include "desktop/app_router.h"
#include "desktop/url_launcher_utils.h"

#include "crm/avatars/crm_avatars.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"

#include <QTest>

#include "support/manual_clock.h"
#include "support/printers.h"

namespace {
using namespace std::chrono_literals;
using People = CrmRecordList<CrmContactListItemEntity>;
using Page = CrmRecordsPageEntity<CrmContactListItemEntity>;

CrmContactListItemEntity person(qint64 id, const char* first = "") {
  CrmContactListItemEntity p;
  p.id = id;
  p.firstName = QLatin1String(first);
  return p;
}

// A fetch whose replies the test hands out in any order.
struct HeldFetch {
  struct Reply {
    bool ready = false;
    bool failed = false;
    QList<CrmContactListItemEntity> items;
    qint64 count = 0;
    std::optional<qint64> next;
  };
  struct Call {
    CrmRecordsPageUseCaseParams params;
    std::shared_ptr<Reply> reply = std::make_shared<Reply>();
  };
  QList<Call> calls;
  People::Fetch fetch() {
    return [this](CrmRecordsPageUseCaseParams params) -> QCoro::Task<Either<Page>> {
      Call call{params};
      calls << call;
      const std::shared_ptr<Reply> reply = call.reply;
      while (!reply->ready) co_await QCoro::sleepFor(5ms);
      if (reply->failed) co_return std::unexpected(Failure(ServerFailure(Json(), 500)));
      Page page;
      page.items = reply->items;
      page.count = reply->count;
      page.next = reply->next;
      co_return page;
    };
  }
  void answer(int i, QList<CrmContactListItemEntity> items, qint64 count,
              std::optional<qint64> next) {
    auto& r = *calls[i].reply;
    r.items = std::move(items);
    r.count = count;
    r.next = next;
    r.ready = true;
  }
  void fail(int i) {
    calls[i].reply->failed = true;
    calls[i].reply->ready = true;
  }
};

QList<qint64> ids(const People& list) {
  QList<qint64> out;
  for (const auto& p : list.items()) out << p.id;
  return out;
}

class CrmRecordsScreens : public CrmScreensTest {
protected:
  void SetUp() override {
    CrmScreensTest::SetUp();
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { snacks << bar.title; });
  }
  void TearDown() override { AppRouter::setPresenter({}); }
  QStringList searches() const {
    QStringList out;
    for (const auto& r : crm.requestsTo("contacts")) out << r.queryValue("search");
    return out;
  }
  QStringList snacks;
};
}  // namespace

// ---- The list engine ----

TEST_F(CrmRecordsScreens, SearchWaitsForAPauseAndClearingReloadsAtOnce) {
  ManualClock clock;
  for (qint64 id : {1, 2})
    crm.contacts[id] = Json{{"id", id}, {"first_name", id == 1 ? "Ana" : "Bogdan"}};
  CrmContactsController controller;
  auto& people = controller.people();
  people.open();
  ASSERT_TRUE(waitUntil([&] { return people.items().size() == 2; }));
  crm.server().clearRequests();

  people.search(QStringLiteral("an"));
  clock.advance(200ms);
  people.search(QStringLiteral("ana "));
  clock.advance(349ms);
  EXPECT_TRUE(searches().isEmpty()) << "nothing before the pause";
  clock.advance(1ms);
  ASSERT_TRUE(waitUntil([&] { return searches().size() == 1 && !people.loading(); }));
  EXPECT_EQ(searches(), QStringList{"ana"});
  EXPECT_EQ(ids(people), QList<qint64>{1});

  people.search(QStringLiteral("ana   "));  // only a trailing blank more
  clock.advance(1s);
  QTest::qWait(50);
  EXPECT_EQ(searches().size(), 1);

  people.search(QString());
  ASSERT_TRUE(waitUntil([&] { return searches().size() == 2; }));
  EXPECT_TRUE(searches().last().isNull()) << "cleared: no search key, and no wait";
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(CrmRecordList, TheNewestFirstPageWinsAndLateRepliesAreDropped) {
  HeldFetch held;
  int changes = 0;
  People list(held.fetch(), [&] { ++changes; });
  detachLogged(list.load(), "first");
  detachLogged(list.load(), "second");
  ASSERT_TRUE(waitUntil([&] { return held.calls.size() == 2; }));
  held.answer(1, {person(2)}, 7, 2);
  ASSERT_TRUE(waitUntil([&] { return !list.loading(); }));
  held.answer(0, {person(1)}, 99, std::nullopt);
  QTest::qWait(50);
  EXPECT_EQ(ids(list), QList<qint64>{2});
  EXPECT_EQ(list.total(), 7);
  EXPECT_EQ(list.next(), 2);

  // A failed refresh keeps the rows and shows no error.
  detachLogged(list.load(), "refresh");
  ASSERT_TRUE(waitUntil([&] { return held.calls.size() == 3; }));
  held.fail(2);
  ASSERT_TRUE(waitUntil([&] { return !list.loading(); }));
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

  auto more = list.loadMore();
  ASSERT_TRUE(waitUntil([&] { return held.calls.size() == 2; }));
  EXPECT_EQ(held.calls[1].params.page, 2);
  EXPECT_EQ(held.calls[1].params.perPage, 50);
  held.answer(1, {person(2), person(3)}, 4, std::nullopt);
  EXPECT_EQ(runTask(std::move(more)), CrmLoadMore::noMore);
  EXPECT_EQ(ids(list), (QList<qint64>{1, 2, 3}));
  EXPECT_EQ(runTask(list.loadMore()), CrmLoadMore::noMore);
  EXPECT_EQ(held.calls.size(), 2) << "no next page: nothing asked";

  // A failed first load with nothing shown is the error state.
  People empty(held.fetch(), [] {});
  detachLogged(empty.load(), "empty");
  ASSERT_TRUE(waitUntil([&] { return held.calls.size() == 3; }));
  held.fail(2);
  ASSERT_TRUE(waitUntil([&] { return !empty.loading(); }));
  EXPECT_TRUE(empty.failed());
}

TEST(CrmRecordRows, RowsFallBackAndGroupByTheirFirstLetter) {
  const QVariantMap nameless = CrmContactsModel::personRow(person(42));
  EXPECT_EQ(nameless.value("title").toString(), QStringLiteral("#42"));
  EXPECT_EQ(crmPhotoInitials(nameless.value("avatar").toMap().value("name").toString()),
            QStringLiteral("#"));

  CrmContactListItemEntity ana = person(1, "ana");
  ana.email = QStringLiteral("ana@x.test");
  EXPECT_EQ(CrmContactsModel::personRow(ana).value("subtitle").toString(),
            QStringLiteral("ana@x.test"));
  ana.jobTitle = QStringLiteral("CTO");
  ana.companyName = QStringLiteral("Acme");
  EXPECT_EQ(CrmContactsModel::personRow(ana).value("subtitle").toString(),
            QStringLiteral("CTO · Acme"));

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
  EXPECT_NEAR(chip.value("background").value<QColor>().alphaF(), 0.14, 0.01);
  lead.statusColor = QStringLiteral("blue");
  EXPECT_EQ(
      CrmContactsModel::leadRow(lead).value("chip").toMap().value("foreground").value<QColor>(),
      MiniAppTints::slate.foreground);

  QList<QVariantMap> rows;
  for (const char* name : {"bob", "Ana", "bea", "", "élise"})
    rows << QVariantMap{{"groupText", QString::fromUtf8(name)}};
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
  const Case cases[] = {
      {"(+40) 72-123", "+4072123"},
      {"+1 (234) 56-7", "+1234567"},
      {"123456", ""},
      {"1234567890123456", ""},
      {"123456789012345", "+123456789012345"},
      {"0721 234 567", ""},  // a national number without its country code
  };
  for (const auto& c : cases)
    EXPECT_EQ(CrmPhoneEdit::number(QLatin1String(c.typed)).value_or(QString()),
              QLatin1String(c.stored))
        << c.typed;
  EXPECT_EQ(CrmPhoneEdit::kError,
            QStringLiteral("Enter the number with its country code, e.g. +373 69 123 456"));
}

TEST(CrmPhoneEdit, EveryChangeLeavesExactlyOneMainNumber) {
  auto phone = [](const char* n, bool main, std::optional<qint64> id = {}) {
    return CrmContactPhoneEntity{id, QLatin1String(n), main};
  };
  auto mains = [](const QList<CrmContactPhoneEntity>& list) {
    QStringList out;
    for (const auto& p : list) out << p.number + (p.isPrimary ? "*" : "");
    return out.join(' ');
  };
  const QList<CrmContactPhoneEntity> two{phone("+1", true, 1), phone("+2", false, 2)};
  EXPECT_EQ(mains(CrmPhoneEdit::apply({}, std::nullopt, {true, "+9"})), "+9*");
  EXPECT_EQ(mains(CrmPhoneEdit::apply(two, std::nullopt, {false, "+3"})), "+1* +2 +3");
  EXPECT_EQ(mains(CrmPhoneEdit::apply(two, std::nullopt, {true, "+3"})), "+1 +2 +3*");
  EXPECT_EQ(mains(CrmPhoneEdit::apply(two, 0, {false, std::nullopt})), "+2*");
  EXPECT_EQ(mains(CrmPhoneEdit::apply(two, 1, {false, "+22"})), "+1* +22");
  EXPECT_EQ(CrmPhoneEdit::apply(two, 1, {false, "+22"})[1].id, 2) << "an edit keeps the id";
  EXPECT_EQ(mains(CrmPhoneEdit::apply({phone("+1", false), phone("+2", false)}, 1,
                                      {false, std::nullopt})),
            "+1*");
  EXPECT_TRUE(CrmPhoneEdit::apply({phone("+1", true)}, 0, {false, std::nullopt}).isEmpty());
}

// ---- Sections and texts ----

TEST(CrmRecordSections, SixteenRowsShowFifteenAndShowMoreOne) {
  QVariantList rows;
  for (int i = 0; i < 16; ++i) rows << QVariantMap{{"key", QString::number(i)}};
  const QVariantMap collapsed = CrmRecordSections::card("general", "General", rows, true, false);
  EXPECT_EQ(collapsed.value("rows").toList().size(), 15);
  EXPECT_EQ(collapsed.value("hidden").toInt(), 1);
  EXPECT_TRUE(collapsed.value("toggle").toBool());
  EXPECT_EQ(collapsed.value("count").toString(), QStringLiteral("16"));
  EXPECT_EQ(CrmRecordSections::card("g", "", rows, true, true).value("rows").toList().size(), 16);
  EXPECT_EQ(CrmRecordSections::card("g", "", rows, true, true).value("title").toString(),
            QStringLiteral("Other"));
  EXPECT_FALSE(
      CrmRecordSections::card("g", "G", rows.mid(0, 15), true, true).value("toggle").toBool());
}

TEST(CrmRecordTexts, ClientAndUndocumentedTextsCountTheirThings) {
  EXPECT_EQ(CrmRecordModel::clientText(true, 1), QStringLiteral("Yes · 1 won opportunity"));
  EXPECT_EQ(CrmRecordModel::clientText(false, 0), QStringLiteral("No · 0 won opportunities"));
  EXPECT_EQ(CrmRecordModel::undocumentedText(1), QStringLiteral("1 field has no data origin"));
  EXPECT_EQ(CrmRecordModel::undocumentedText(3), QStringLiteral("3 fields have no data origin"));
}

// ---- Actions ----

TEST(CrmRecordActions, AddressesCarryOnlyTheirOneValue) {
  EXPECT_EQ(CrmRecordActions::whatsAppAddress("+40 (721) 234-567")->toString(),
            QStringLiteral("https://wa.me/40721234567"));
  EXPECT_EQ(CrmRecordActions::callAddress("+40 721")->toString(), QStringLiteral("tel:+40721"));
  EXPECT_EQ(CrmRecordActions::mailAddress(" ana@acme.test ")->toString(),
            QStringLiteral("mailto:ana@acme.test"));
  for (const char* refused :
       {"ana@acme.test?bcc=eve@x.test", "ana@acme.test&cc=eve@x.test",
        "ana@acme.test\nbcc: eve@x.test", "ana@a.test,eve@x.test", "not an address", ""})
    EXPECT_FALSE(CrmRecordActions::mailAddress(QLatin1String(refused))) << refused;
  EXPECT_FALSE(CrmRecordActions::callAddress("n/a"));
}

// ---- The record page against the fake ----

TEST_F(CrmRecordsScreens, AFieldEditedInPlaceSendsOneKeyAndShowsTheRecordReadAgain) {
  crm.contacts[7] = Json{{"id", 7}, {"first_name", "Irina"}, {"job_title", "Buyer"}};
  CrmRecordModel model;
  model.setProperty("recordKind", QStringLiteral("contact"));
  model.setProperty("recordId", 7);
  model.componentComplete();
  EXPECT_TRUE(model.tag().startsWith(QStringLiteral("crm_contact_")));
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("ready"); }));
  EXPECT_EQ(model.header().value("name").toString(), QStringLiteral("Irina"));

  model.submitText(QStringLiteral("jobTitle"), QStringLiteral("  Head of buying "));
  ASSERT_TRUE(waitUntil([&] {
    return !model.controller()->isSaving(QStringLiteral("jobTitle")) &&
           model.controller()->contact()->jobTitle == QStringLiteral("Head of buying");
  }));
  const auto patches = crm.requestsTo("contacts/7");
  ASSERT_GE(patches.size(), 3);
  EXPECT_EQ(patches[patches.size() - 2].method, QStringLiteral("PATCH"));
  EXPECT_EQ(patches[patches.size() - 2].body, R"({"job_title":"Head of buying"})");
  EXPECT_EQ(patches.last().method, QStringLiteral("GET"));

  // A landline written without its country code is refused with the sheet's message, unsent.
  auto patches7 = [&] {
    int n = 0;
    for (const auto& r : crm.requestsTo("contacts/7")) n += r.method == QLatin1String("PATCH");
    return n;
  };
  const int before = patches7();
  model.submitText(QStringLiteral("landline"), QStringLiteral("021 555 0101"));
  QTest::qWait(50);
  EXPECT_EQ(patches7(), before);
  EXPECT_EQ(snacks.last(), CrmPhoneEdit::kError);
}

TEST_F(CrmRecordsScreens, ABlockedContactShowsTheBannerAndAsksBeforeACall) {
  crm.contacts[8] =
      Json{{"id", 8},
           {"first_name", "Dan"},
           {"gdpr_blocked", true},
           {"undocumented_fields", Json::array({"email"})},
           {"phone_numbers",
            Json::array({Json{{"id", 1}, {"number", "+40721234567"}, {"is_primary", true}}})}};
  auto launcher = std::make_shared<RecordingLauncher>();
  UrlLauncherUtils::setLauncher(launcher);
  CrmRecordModel model;
  model.setProperty("recordKind", QStringLiteral("contact"));
  model.setProperty("recordId", 8);
  model.componentComplete();
  ASSERT_TRUE(waitUntil([&] { return model.state() == QStringLiteral("ready"); }));
  QStringList banners;
  for (const auto& b : model.banners()) banners << b.toMap().value("text").toString();
  EXPECT_EQ(banners, (QStringList{"1 field has no data origin",
                                  "Not informed under GDPR in time: they can't be contacted."}));
  // Without a window to ask in, the question stays unanswered: nothing is handed on.
  model.act(QStringLiteral("call"), QStringLiteral("+40721234567"));
  QTest::qWait(100);
  EXPECT_TRUE(launcher->launched.isEmpty());
  UrlLauncherUtils::setLauncher(nullptr);
}

TEST_F(CrmRecordsScreens, ANewTaskNeedsATitleAndLinksTheRecord) {
  CrmNewTaskForm form;
  CrmNewTask task;
  task.company = 3;
  form.setTask(task);
  EXPECT_FALSE(runTask(form.runCreate()));
  EXPECT_EQ(form.error(), CrmNewTaskForm::kNoTitle);
  EXPECT_TRUE(crm.requestsTo("tasks").isEmpty());

  form.setProperty("title", QStringLiteral("  Call back "));
  form.setDay(QDate(2026, 3, 4));
  form.setTime(QTime(9, 30));
  ASSERT_TRUE(runTask(form.runCreate()));
  const Json body = crm.requestsTo("tasks").last().json();
  EXPECT_EQ(body.value("title", Json()), Json("Call back"));
  EXPECT_EQ(body.value("company", Json()), Json(3));
  EXPECT_TRUE(body.contains("deadline"));

  crm.script("POST", "tasks", StubResponse::json(Json{{"title", Json::array({"Too long."})}}, 400));
  EXPECT_FALSE(runTask(form.runCreate()));
  EXPECT_EQ(form.error(), QStringLiteral("title: Too long."));
}
