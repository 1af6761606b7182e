// Opportunities: list, create, changes with their re-read, detail, products and stages.
#include "crm_data/modules/opportunities.h"
#include "crm_data/modules/opportunity_parsers.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "crm_fixture.h"

namespace {
// Starts each test with opportunity 5 in stage 2 of pipeline 3, the record that the change and
// move tests work on and read back.
class CrmOpportunitiesTest : public CrmDataTest {
protected:
  void SetUp() override {
    CrmDataTest::SetUp();
    repository =
        std::make_shared<CrmOpportunitiesRepositoryImpl>(api<CrmOpportunitiesApiService>());
    crm.opportunities[5] = Json{
        {"id", 5}, {"name", "Deal"}, {"status", Json{{"id", 2}, {"pipeline", Json{{"id", 3}}}}}};
  }
  std::shared_ptr<CrmOpportunitiesRepositoryImpl> repository;
};

// The stage and its pipeline are filled in so that a case need only name the field it is about; a
// key in `extra` replaces the one here.
Json opportunityRow(Json extra) {
  Json j{{"id", 1}, {"status", Json{{"id", 2}, {"pipeline", Json{{"id", 3}}}}}};
  for (const auto& [k, v] : extra.items()) j[k] = v;
  return j;
}

CrmOpportunityEntity readRow(const Json& row) {
  return CrmOpportunityApiDto::fromJson(row).toEntity();
}
}  // namespace

TEST_F(CrmOpportunitiesTest, ListRowsFollowTheNameCurrencyLinkAndLeadRules) {
  struct Case {
    const char* name;
    Json extra;
    std::function<void(const CrmOpportunityEntity&)> check;
  };
  // The order of choice shows in the cases: a missing name gives way to the opportunity number,
  // then to empty text. For the currency a non-empty symbol comes before the code, and a name
  // alone counts as none. A lead may be a number or an object with a numeric id, while the bare
  // text "12" is passed over. A contact's blank name gives way to the first name.
  const QList<Case> cases{
      {"number names",
       {{"opportunity_number", "OPP-1"}},
       [](auto& o) { EXPECT_EQ(o.name, "OPP-1"); }},
      {"no name", Json::object(), [](auto& o) { EXPECT_EQ(o.name, ""); }},
      {"text currency", {{"currency", "EUR"}}, [](auto& o) { EXPECT_EQ(o.currency, "EUR"); }},
      {"symbol first",
       {{"currency", Json{{"symbol", "€"}, {"code", "EUR"}}}},
       [](auto& o) { EXPECT_EQ(o.currency, "€"); }},
      {"code after empty symbol",
       {{"currency", Json{{"symbol", ""}, {"code", "EUR"}}}},
       [](auto& o) { EXPECT_EQ(o.currency, "EUR"); }},
      {"name only",
       {{"currency", Json{{"name", "Euro"}}}},
       [](auto& o) { EXPECT_EQ(o.currency, std::nullopt); }},
      {"lead number", {{"lead", 12}}, [](auto& o) { EXPECT_EQ(o.leadId, 12); }},
      {"lead object", {{"lead", Json{{"id", 12}}}}, [](auto& o) { EXPECT_EQ(o.leadId, 12); }},
      {"lead text", {{"lead", "12"}}, [](auto& o) { EXPECT_EQ(o.leadId, std::nullopt); }},
      {"contact names",
       {{"contact", Json{{"name", " "}, {"first_name", "Ana"}}}},
       [](auto& o) { EXPECT_EQ(o.contactName, "Ana"); }},
      {"company name",
       {{"company", Json{{"name", " Acme "}}}},
       [](auto& o) { EXPECT_EQ(o.companyName, "Acme"); }},
      {"stage entered falls back",
       {{"status_since", "2024-03-05T10:00:00Z"}},
       [](auto& o) {
         // The row has no stage_entered_at, so status_since is used, converted from UTC to local
         // time.
         EXPECT_EQ(o.stageEnteredAt,
                   QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC).toLocalTime());
       }},
      {"owner name",
       {{"owner",
         Json{{"id", "u7"}, {"first_name", "Ana"}, {"photo", Json{{"file", "https://x/a.png"}}}}}},
       [](auto& o) {
         // The photo object is reduced to the address of its file.
         EXPECT_EQ(o.owner, (CrmOpportunityPersonEntity{"u7", "Ana", "https://x/a.png"}));
       }},
  };
  for (const auto& c : cases) {
    const auto row = readRow(opportunityRow(c.extra));
    // The stage and pipeline are checked in each case, so an odd extra field must not disturb
    // them.
    EXPECT_EQ(row.stageId, 2) << c.name;
    EXPECT_EQ(row.pipelineId, 3) << c.name;
    c.check(row);
  }
  // List rows are strict about these kinds: a numeric value, a numeric owner id and a probability
  // given as text throw.
  for (const Json& bad :
       {opportunityRow({{"value", 1000}}), opportunityRow({{"owner", Json{{"id", 7}}}}),
        opportunityRow({{"probability", "50"}})})
    EXPECT_THROW(readRow(bad), std::exception) << bad.dump();
  // A lead object with a text id throws, although a lead that is itself text is merely ignored.
  EXPECT_THROW(readRow(opportunityRow({{"lead", Json{{"id", "12"}}}})), std::exception);
}

TEST_F(CrmOpportunitiesTest, APageCountsItsResultsWhenTheServiceDoesNot) {
  // The answer has no count, so the page counts the single row it holds.
  crm.script("GET", "opportunities",
             StubResponse::json(Json{{"results", Json::array({opportunityRow({})})}}));
  GetCrmOpportunitiesUseCase useCase(repository);
  const auto page = runTask(useCase.call(GetCrmOpportunitiesUseCaseParams{}));
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->count, 1);
  // An answer without results is an empty page and not an error.
  crm.script("GET", "opportunities", StubResponse::json(Json::object()));
  EXPECT_EQ(runTask(useCase.call(GetCrmOpportunitiesUseCaseParams{}))->opportunities.size(), 0);
  // The results are missing here as well, which was accepted just above, so it is the text "2" as
  // next page that fails the read. Message paging, by contrast, accepts such text.
  crm.script("GET", "opportunities", StubResponse::json(Json{{"next", "2"}}));
  EXPECT_TRUE(
      runTask(useCase.call(GetCrmOpportunitiesUseCaseParams{})).error().isExactly<OtherFailure>());
}

TEST_F(CrmOpportunitiesTest, CreatingSendsTheBodyInItsOrder) {
  CreateCrmOpportunityUseCase useCase(repository);
  CrmNewOpportunity blank;
  blank.pipelineId = 3;
  // Notes of spaces only are left out of the body, while is_tender is sent even when false.
  blank.notes = "   ";
  ASSERT_TRUE(runTask(useCase.call(blank)).has_value());
  EXPECT_EQ(crm.requestsTo("opportunities").last().body, R"({"pipeline":3,"is_tender":false})");

  CrmNewOpportunity full;
  full.pipelineId = 3;
  full.statusId = 2;
  full.sourceId = 4;
  full.notes = " Call back ";
  full.closeDate = QDate(2024, 3, 7);
  full.isTender = true;
  full.tagIds = {6, 7};
  // Maps field 11 to its list of values; in the body it becomes an object with "field_id" and
  // "values".
  full.customFieldValues = {{11, {Json{{"value", "x"}}}}};
  const auto created = runTask(useCase.call(full));
  ASSERT_TRUE(created.has_value());
  EXPECT_EQ(created->pipelineId, 3);
  EXPECT_EQ(created->stageId, 2);
  // The body is compared as text, so the order of the keys counts as well as their values. The
  // notes lose their outer spaces on the way.
  EXPECT_EQ(
      crm.requestsTo("opportunities").last().body,
      R"({"pipeline":3,"status":2,"source":4,"notes":"Call back","close_date":"2024-03-07",)"
      R"("is_tender":true,"tags":[6,7],"custom_field_values":[{"field_id":11,"values":[{"value":"x"}]}]})");
}

TEST_F(CrmOpportunitiesTest, OneFieldChangesSendOneConvertedKeyThenReadAgain) {
  struct Case {
    CrmOpportunityField field;
    CrmChangeValue value;
    const char* body;
  };
  // A phone is sent as a number made of its digits, so "+40 (721) 123-456" becomes 40721123456,
  // and text without digits becomes null. Blank notes also become null, which clears the field
  // instead of storing spaces. The empty alternative, std::monostate, is how a caller clears a
  // field such as the reason.
  const QList<Case> cases{
      {CrmOpportunityField::phone, QString("+40 (721) 123-456"), R"({"phone_number":40721123456})"},
      {CrmOpportunityField::phone, QString("none"), R"({"phone_number":null})"},
      {CrmOpportunityField::notes, QString("   "), R"({"notes":null})"},
      {CrmOpportunityField::closeComment, QString(" Lost to price "),
       R"({"close_comment":"Lost to price"})"},
      {CrmOpportunityField::closeDate, QDate(2024, 3, 7), R"({"close_date":"2024-03-07"})"},
      {CrmOpportunityField::tags, QList<qint64>{1, 2}, R"({"tags":[1,2]})"},
      {CrmOpportunityField::isTender, false, R"({"is_tender":false})"},
      {CrmOpportunityField::contact, qint64(9), R"({"contact":9})"},
      {CrmOpportunityField::owner, QString("u7"), R"({"owner":"u7"})"},
      {CrmOpportunityField::reason, std::monostate{}, R"({"reason":null})"},
  };
  UpdateCrmOpportunityUseCase useCase(repository);
  for (const auto& c : cases) {
    const auto saved = runTask(useCase.call({5, {c.field, c.value}}));
    ASSERT_TRUE(saved.has_value()) << c.body;
    // Confirms that the detail comes from a read after the change and not from the change's own
    // answer.
    EXPECT_TRUE(saved->reread()) << c.body;
    EXPECT_EQ(saved->detail->id, 5);
    // A change leaves two requests on this path, the change and then the GET that reads it back,
    // so the body sent is at size - 2: index 0 after the first case, 2 after the second.
    EXPECT_EQ(
        crm.requestsTo("opportunities/5").at(crm.requestsTo("opportunities/5").size() - 2).body,
        QByteArray(c.body));
    EXPECT_EQ(crm.requestsTo("opportunities/5").last().method, "GET");
  }
}

TEST_F(CrmOpportunitiesTest, APhoneThatWouldBeSentAsAnotherNumberIsRefused) {
  UpdateCrmOpportunityUseCase useCase(repository);
  // As a number the first would lose its leading zero and go out as 721123456. The second has
  // sixteen digits.
  for (const QString& phone :
       {QStringLiteral("0721 123 456"), QStringLiteral("+1234567890123456")}) {
    const auto result = runTask(useCase.call({5, {CrmOpportunityField::phone, phone}}));
    ASSERT_FALSE(result.has_value()) << phone.toStdString();
    EXPECT_TRUE(result.error().isExactly<OtherFailure>());
    EXPECT_TRUE(result.error().toString().contains("phone number")) << phone.toStdString();
  }
  // The refusal happens before any request, so the stored phone cannot have changed.
  EXPECT_EQ(crm.requestsTo("opportunities/5").size(), 0);
}

TEST_F(CrmOpportunitiesTest, MovesAndCustomFieldsAreReadAgainAndAFailedReReadIsStillSaved) {
  MoveCrmOpportunityUseCase move(repository);
  // Without a reason the key is left out of the body, not sent as null; the next move adds it.
  auto moved = runTask(move.call({5, 8, std::nullopt}));
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(crm.requestsTo("opportunities/5/move").last().body, R"({"status":8})");
  // The new stage is visible because the opportunity is read again once the move is accepted.
  EXPECT_EQ(moved->detail->stage->id, 8);
  moved = runTask(move.call({5, 9, 4}));
  EXPECT_EQ(crm.requestsTo("opportunities/5/move").last().body, R"({"status":9,"reason":4})");
  EXPECT_EQ(moved->detail->reason->id, 4);

  UpdateCrmOpportunityCustomFieldsUseCase fields(repository);
  // No fields still sends an empty list and not an empty body.
  ASSERT_TRUE(runTask(fields.call({5, {}})).has_value());
  EXPECT_EQ(crm.requestsTo("opportunities/5/custom-field-values").last().body,
            R"({"custom_field_values":[]})");
  // One field with two values goes out as one entry holding both, in the order given.
  ASSERT_TRUE(
      runTask(fields.call({5, {{3, {Json{{"code", "a"}}, Json{{"code", "b"}}}}}})).has_value());
  EXPECT_EQ(crm.requestsTo("opportunities/5/custom-field-values").last().body,
            R"({"custom_field_values":[{"field_id":3,"values":[{"code":"a"},{"code":"b"}]}]})");

  // The service took the move; only reading it again failed.
  crm.script("GET", "opportunities/5", StubResponse::closeConnection());
  log.clear();
  const auto saved = runTask(move.call({5, 10, std::nullopt}));
  // The call counts as a success, because reporting a failure would invite the caller to repeat a
  // move already made. The missing re-read is reported separately, with -1 as the status of a
  // closed connection.
  ASSERT_TRUE(saved.has_value());
  EXPECT_FALSE(saved->reread());
  EXPECT_TRUE(saved->rereadFailure->contains("-1"));
  EXPECT_TRUE(logged("error on moveOpportunity (saved, not re-read) "));
  // The fake's own record proves that the move was stored.
  EXPECT_EQ(crm.opportunities[5]["status"]["id"], 10);

  // When the move itself is refused, the result is a failure carrying the service's status and
  // body.
  crm.script("POST", "opportunities/5/move", StubResponse::json(Json{{"status", "closed"}}, 400));
  const auto refused = runTask(move.call({5, 11, std::nullopt}));
  EXPECT_EQ(refused.error(), Failure(ServerFailure(Json{{"status", "closed"}}, 400)));
}

TEST_F(CrmOpportunitiesTest, TheDetailReaderForgivesAndAnAnswerWithoutIdIsNotAnOpportunity) {
  // The detail takes an id written as text and, with no name to show, makes "#15" from it.
  crm.opportunities[15] = Json{{"id", "15"}};
  GetCrmOpportunityUseCase useCase(repository);
  const auto bare = runTask(useCase.call(15));
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->name, "#15");
  EXPECT_FALSE(bare->isTender);
  EXPECT_EQ(bare->stage, std::nullopt);
  EXPECT_EQ(bare->customFields.size(), 0);

  // The id is the one thing the detail cannot do without, so an answer lacking it is a failure
  // even with a name.
  crm.script("GET", "opportunities/15", StubResponse::json(Json{{"name", "x"}}));
  const auto notOne = runTask(useCase.call(15));
  EXPECT_EQ(notOne.error(), Failure(OtherFailure("Not an opportunity")));
  EXPECT_TRUE(logged("error on getOpportunity "));

  // Calls the parser directly on one record that mixes awkward forms: numbers as text, links with
  // or without names, nulls and custom fields both grouped and ungrouped.
  const auto d = CrmOpportunityDetailParser::detail(Json{
      {"id", 1},
      {"phone_number", "+40 (721) 12-3"},
      {"is_tender", "true"},
      {"source", 4},
      {"status", Json{{"id", 2},
                      {"kind", Json{{"value", "WON"}}},
                      {"pipeline", Json{{"id", 3}, {"name", "Sales"}}}}},
      {"owner", Json{{"id", 7}}},
      {"reason", Json{{"id", "4"}}},
      {"contact", Json{{"id", 9}, {"phone_numbers", Json::array({Json{{"phone", "+1 555"}}})}}},
      {"status_since", nullptr},
      {"stage_entered_at", "2024-03-05T10:00:00Z"},
      {"currency", "EUR"},
      {"probability", "50"},
      {"tags",
       Json::array({Json{{"id", "3"}, {"name", " Hot "}, {"color", ""}}, Json{{"id", "x"}}})},
      {"custom_field_values",
       Json{{"groups",
             Json::array({Json{
                 {"name", " Money "},
                 {"items", Json::array({Json{{"field_id", 1},
                                             {"field_type", "boolean"},
                                             {"values", Json::array({Json{{"value", true}}})}},
                                        Json{{"field_id", 2},
                                             {"values", Json::array({Json{{"value", ""}}})}}})}}})},
            {"ungrouped",
             Json::array(
                 {Json{{"field_id", 3},
                       {"field_key_en", "Docs"},
                       {"values",
                        Json::array({Json{{"label", "A"}}, Json{{"label", "B"}},
                                     Json{{"value", "f"}, {"file", Json{{"name", " "}}}}})}}})}}}});
  ASSERT_TRUE(d.has_value());
  // The plus sign and the digits remain; brackets, spaces and the dash go.
  EXPECT_EQ(d->phone, "+40721123");
  // The text "true" is not the JSON value true, so the flag stays false.
  EXPECT_FALSE(d->isTender);
  // A source sent as a bare number has an id but no name.
  EXPECT_EQ(d->sourceId, 4);
  EXPECT_EQ(d->sourceName, std::nullopt);
  EXPECT_EQ(d->stage->kind, "WON");
  EXPECT_EQ(d->pipelineName, "Sales");
  // People and reasons without a name are shown by their id, "#7" and "#4"; the contact further
  // down keeps an empty name instead.
  EXPECT_EQ(d->owner->name, "#7");
  // The id sent as the text "4" is read as the number 4.
  EXPECT_EQ(d->reason, (CrmOpportunityLinkRef{4, "#4"}));
  EXPECT_EQ(d->contact->phone, "+1 555");
  EXPECT_EQ(d->contact->name, "");
  // status_since is null, so stage_entered_at takes its place, the reverse of the step tested for
  // list rows.
  EXPECT_EQ(d->statusSince, QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC).toLocalTime());
  // Here a currency given as plain text is ignored, though a list row accepts it.
  EXPECT_EQ(d->currency, std::nullopt);
  // A probability sent as text becomes none, where a list row would throw.
  EXPECT_EQ(d->probability, std::nullopt);
  // The tag whose id is "x" is dropped, and the one kept has its name trimmed and its empty colour
  // turned into none.
  ASSERT_EQ(d->tags.size(), 1);
  EXPECT_EQ(d->tags[0], (CrmOpportunityTagRef{3, "Hot", std::nullopt}));
  // Three fields were sent; the second holds nothing but an empty value and is left out.
  ASSERT_EQ(d->customFields.size(), 2);
  // A boolean field shows true as "Yes", and its group name is trimmed.
  EXPECT_EQ(d->customFields[0].valueText, "Yes");
  EXPECT_EQ(d->customFields[0].groupName, "Money");
  // Several values are joined with commas in their order. The last is a file with a blank name, so
  // the word "File" stands for it.
  EXPECT_EQ(d->customFields[1].valueText, "A, B, File");
  // Asked for Romanian, the field answers with the English label, the one it was sent.
  EXPECT_EQ(d->customFields[1].labelIn("ro"), "Docs");
  // Text without digits is no phone at all, not an empty one.
  EXPECT_EQ(CrmOpportunityDetailParser::detail(
                Json{{"id", 1}, {"status", Json::object()}, {"phone_number", "n/a"}})
                ->phone,
            std::nullopt);
}

TEST_F(CrmOpportunitiesTest, ProductsAndStagesAreReadForgivingly) {
  // The first line has nothing but an id and shows the defaults: the name "Product", quantity 1
  // and price 0. The second has its number given as text and a null unit price, so custom_price
  // supplies 12.5; its empty currency symbol gives way to the name, "Euro". The third has no
  // usable id and is dropped.
  crm.products[5] = {Json{{"id", 1}},
                     Json{{"id", "2"},
                          {"product", Json{{"name", " Widget "}}},
                          {"quantity", "3"},
                          {"unit_price", nullptr},
                          {"custom_price", "12.50"},
                          {"currency", Json{{"symbol", ""}, {"name", "Euro"}}}},
                     Json{{"id", "x"}}};
  GetCrmOpportunityProductsUseCase products(repository);
  const auto lines = runTask(products.call(5));
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (QList<CrmOpportunityProductEntity>{{1, "Product", 1, 0, std::nullopt},
                                                        {2, "Widget", 3, 12.5, "Euro"}}));
  EXPECT_EQ(crmQueryOf(crm.requestsTo("opportunities/products").first()),
            (QStringList{"opportunity=5", "per_page=100"}));

  // Five stages come wrapped in "data". The first belongs to pipeline 9 and goes, and so does the
  // last, which has no id. A null or missing pipeline is accepted as belonging to the one asked
  // for.
  crm.statusesByPipeline[4] =
      Json{{"data", Json::array({Json{{"id", 1}, {"pipeline", 9}},
                                 Json{{"id", "2"},
                                      {"pipeline", nullptr},
                                      {"order", "2"},
                                      {"position", 1},
                                      {"kind", "won"},
                                      {"label", "Won"}},
                                 Json{{"id", 3},
                                      {"pipeline", Json{{"id", 4}}},
                                      {"key", "NEW"},
                                      {"probability", "0.5"},
                                      {"is_default", true}},
                                 Json{{"id", 4}, {"position", "1"}, {"color", " #fff "}},
                                 Json{{"name", "no id"}}})}};
  GetCrmOpportunityStatusesUseCase statuses(repository);
  const auto stages = runTask(statuses.call(4));
  ASSERT_TRUE(stages.has_value());
  // Sorted by place: stage 3 has none and counts as 0, stage 4 takes 1 from its position, and
  // stage 2 uses its order of 2 ahead of its position of 1. Names fall back from the label to the
  // key and then to "#4". A stage without a kind is open.
  EXPECT_EQ(*stages, (QList<CrmStageEntity>{
                         {3, "NEW", "NEW", std::nullopt, CrmStageKind::open, 0.5, 0, true},
                         {4, "#4", "", "#fff", CrmStageKind::open, 0, 1, false},
                         {2, "Won", "", std::nullopt, CrmStageKind::won, 0, 2, false}}));
}

TEST(CrmOpportunityValues, NumbersCompareByValueButPrintApartAndJsonMapsIgnoreOrder) {
  const auto a = CrmOpportunityApiDto::fromJson(
      Json{{"id", 1}, {"probability", 50}, {"currency", Json{{"a", 1}, {"b", 2}}}});
  // The same record with 50.0 for 50 and the currency's keys swapped; both differences vanish when
  // comparing and hashing.
  const auto b = CrmOpportunityApiDto::fromJson(
      Json{{"id", 1}, {"probability", 50.0}, {"currency", Json{{"b", 2}, {"a", 1}}}});
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  // The printed form keeps the kind of number that arrived, so equal objects can print
  // differently.
  EXPECT_TRUE(a.toString().contains("probability: 50,"));
  EXPECT_TRUE(b.toString().contains("probability: 50.0,"));
  EXPECT_EQ(CrmOpportunityStatusApiDto::fromJson(Json{{"id", 7}, {"pipeline", Json{{"id", 2}}}})
                .toString(),
            "CrmOpportunityStatusApiDto(id: 7, pipeline: CrmOpportunityPipelineApiDto(id: 2))");
  const auto empty = CrmOpportunitiesPageApiDto::fromJson(Json::object());
  const auto none = CrmOpportunitiesPageApiDto::fromJson(Json{{"results", Json::array()}});
  // Missing results and an empty list stay distinct at this level and print as null and [],
  // although the page test above accepts an answer without results as empty.
  EXPECT_NE(empty, none);
  EXPECT_TRUE(empty.toString().endsWith("results: null)"));
  EXPECT_TRUE(none.toString().endsWith("results: [])"));
}
