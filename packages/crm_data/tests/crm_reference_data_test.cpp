// Lifecycle domains, filter options, source assets, custom fields and the activity feed.
#include "crm_data/modules/activity.h"
#include "crm_data/modules/custom_fields.h"
#include "crm_data/modules/filters.h"
#include "crm_data/modules/lifecycle.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "crm_fixture.h"

namespace {
using CrmReferenceDataTest = CrmDataTest;

// Builds a stage with an id and a code made from it, such as "S3" for 3. The code matters because
// a stage without a name shows it instead.
Json stage(int id, Json extra = Json::object()) {
  Json j{{"id", id}, {"code", toStd(QStringLiteral("S%1").arg(id))}};
  // Keys in extra are written last, so they replace the defaults of the same name.
  for (const auto& [k, v] : extra.items()) j[k] = v;
  return j;
}
}  // namespace

TEST_F(CrmReferenceDataTest, LifecycleDomainsAreFilteredSortedAndConverted) {
  // Orders are given as texts on purpose. Compared as text, "10" would come before "2"; the
  // expected results hold only if they are converted to numbers before sorting.
  crm.domains = Json::array(
      {Json{
           {"id", 1},
           {"key", "leads"},
           {"position", 2},
           {"engagement_types", Json::array({Json{{"system_kind", "LEAD"}}})},
           {"pipelines",
            Json::array({Json{{"id", 10},
                              {"order", "2"},
                              {"stages", Json::array({stage(1, {{"order", "10"}}),
                                                      stage(2, {{"order", "1.5"}, {"kind", "won"}}),
                                                      stage(3, {{"order", "2"},
                                                                {"kind", "WON"},
                                                                {"probability", "12.50"},
                                                                {"color", ""}})})}},
                         Json{{"id", 11}, {"order", "1"}, {"is_default", true}, {"name", "Main"}},
                         Json{{"id", 12}, {"order", "10"}}})}},
       Json{{"id", 2},
            {"label", "Deals"},
            {"enabled", nullptr},
            {"engagement_types", Json::array({Json{{"system_kind", "lead"}}})}},
       Json{{"id", 3}, {"enabled", false}}});
  GetCrmLifecycleDomainsUseCase useCase(
      std::make_shared<CrmLifecycleRepositoryImpl>(api<CrmLifecycleApiService>()));
  const auto result = runTask(useCase.call());
  ASSERT_TRUE(result.has_value()) << result.error().toString().toStdString();
  // Only the domain with enabled set to false is dropped. The null flag of domain 2 and the absent
  // flag of domain 1 both count as enabled.
  ASSERT_EQ(result->size(), 2);
  // Domain 2 has no position and sorts ahead of domain 1, whose position is 2, although it was
  // sent later.
  const auto& deals = result->at(0);
  EXPECT_EQ(deals.id, 2);
  EXPECT_EQ(deals.label, "Deals");
  // Without a record name of its own, a domain uses its label.
  EXPECT_EQ(deals.recordName, "Deals");
  // The system kind is matched with its case: "lead" does not make a lead domain, "LEAD" does.
  EXPECT_FALSE(deals.isLead);
  EXPECT_EQ(deals.defaultPipeline(), std::nullopt);
  const auto& leads = result->at(1);
  EXPECT_TRUE(leads.isLead);
  // This domain has no label, so its key "leads" serves as label and, through it, as the plural
  // record name.
  EXPECT_EQ(leads.label, "leads");
  EXPECT_EQ(leads.recordNamePlural, "leads");
  QList<qint64> pipelineIds;
  for (const auto& p : leads.pipelines) pipelineIds << p.id;
  // The pipeline orders "2", "1" and "10" of ids 10, 11 and 12 give 11, 10, 12.
  EXPECT_EQ(pipelineIds, (QList<qint64>{11, 10, 12}));
  EXPECT_EQ(leads.defaultPipeline()->name, "Main");
  // Index 1 is pipeline 10 after sorting, the only pipeline here that has stages.
  const auto& stages = leads.pipelines[1].stages;
  QList<double> orders;
  for (const auto& s : stages) orders << s.order;
  EXPECT_EQ(orders, (QList<double>{1.5, 2, 10}));
  // A stage kind is matched with its case as well: "won" in small letters falls back to open,
  // while "WON" is read as won.
  EXPECT_EQ(stages[0].kind, CrmStageKind::open);
  EXPECT_EQ(stages[1].kind, CrmStageKind::won);
  EXPECT_EQ(stages[1].probability, 12.5);
  // An empty colour text counts as no colour, and the missing name is filled from the code.
  EXPECT_EQ(stages[1].color, std::nullopt);
  EXPECT_EQ(stages[1].name, "S3");
  EXPECT_EQ(crm.requestsTo("lifecycle/domains").first().query.size(), 0);
}

TEST_F(CrmReferenceDataTest, OneBadValueFailsTheWholeLifecycleRead) {
  struct Case {
    const char* name;
    Json answer;
  };
  // Unlike the contact readers, this one does not skip a bad element: one wrong value fails the
  // whole answer. Probability and order must be texts, so the plain numbers 0.75 and 1 are errors,
  // as are a text flag, a missing id and an envelope in place of the bare list.
  const QList<Case> cases{
      {"number probability",
       Json::array({Json{
           {"id", 1},
           {"pipelines",
            Json::array({Json{{"id", 2},
                              {"stages", Json::array({stage(3, {{"probability", 0.75}})})}}})}}})},
      {"number order",
       Json::array({Json{{"id", 1}, {"pipelines", Json::array({Json{{"id", 2}, {"order", 1}}})}}})},
      {"text flag", Json::array({Json{{"id", 1}, {"enabled", "yes"}}})},
      {"missing id", Json::array({Json{{"key", "x"}}})},
      {"not a list", Json{{"results", Json::array()}}},
      {"element not an object", Json::array({1})},
  };
  CrmLifecycleRepositoryImpl repository(api<CrmLifecycleApiService>());
  for (const auto& c : cases) {
    crm.domains = c.answer;
    // The log is emptied for each case; otherwise the line written by an earlier case would
    // satisfy the check of a later one.
    log.clear();
    const auto result = runTask(repository.getDomains());
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_TRUE(result.error().isExactly<OtherFailure>()) << c.name;
    EXPECT_TRUE(logged("error on getDomains ")) << c.name;
  }
  // An empty list is a valid answer with no domains, not a failure.
  crm.domains = Json::array();
  EXPECT_EQ(runTask(repository.getDomains())->size(), 0);
  // A server error keeps its body and status in a ServerFailure, which sets it apart from the
  // OtherFailure of an unreadable answer.
  crm.script("GET", "lifecycle/domains", StubResponse::json(Json{{"detail", "boom"}}, 500));
  EXPECT_EQ(runTask(repository.getDomains()).error(),
            Failure(ServerFailure(Json{{"detail", "boom"}}, 500)));
}

TEST_F(CrmReferenceDataTest, FilterOptionsAskTheirOwnListsAndReadIdsTolerantly) {
  // Option ids are read loosely: the text "12" becomes 12 and 3.9 is cut to 3, while "x" is no
  // number and drops its row. Labels are trimmed, and a blank one becomes "#" with the id.
  crm.options["reasons/list"] = {Json{{"key", "12"}, {"label", "  "}},
                                 Json{{"key", "x"}, {"label", "Skip"}},
                                 Json{{"key", 3.9}, {"label", " Price "}}};
  // These two lists stay empty because only the query sent for them is checked.
  crm.options["users/list"] = {};
  crm.options["products/list"] = {};
  CrmFilterOptionsRepositoryImpl repository(api<CrmFilterOptionsApiService>());
  const auto reasons = runTask(repository.getOptions(CrmFilterOptionKind::lostReasons));
  ASSERT_TRUE(reasons.has_value());
  EXPECT_EQ(*reasons, (QList<CrmFilterOptionEntity>{{12, "#12"}, {3, "Price"}}));
  // Each kind adds its own filter after the common per_page: lost reasons ask for LOST, users for
  // those not archived, products for active ones.
  EXPECT_EQ(crmQueryOf(crm.requestsTo("reasons/list").first()),
            (QStringList{"per_page=200", "closes_opportunity_as=LOST"}));
  ASSERT_TRUE(runTask(repository.getOptions(CrmFilterOptionKind::users)).has_value());
  EXPECT_EQ(crmQueryOf(crm.requestsTo("users/list").first()),
            (QStringList{"per_page=200", "archived=false"}));
  ASSERT_TRUE(runTask(repository.getOptions(CrmFilterOptionKind::products)).has_value());
  EXPECT_EQ(crmQueryOf(crm.requestsTo("products/list").first()),
            (QStringList{"per_page=200", "is_active=true"}));
  // Nothing is kept: a second picker asks again.
  ASSERT_TRUE(runTask(repository.getOptions(CrmFilterOptionKind::users)).has_value());
  EXPECT_EQ(crm.requestsTo("users/list").size(), 2);
  // A label of the wrong kind fails the page, with the kind in the log line.
  crm.options["tags/list"] = {Json{{"key", 1}, {"label", 5}}};
  // The number 5 as a label fails the whole list, whereas a blank label or an unreadable key in
  // the reasons list cost at most one row.
  const auto tags = runTask(repository.getOptions(CrmFilterOptionKind::tags));
  EXPECT_TRUE(tags.error().isExactly<OtherFailure>());
  EXPECT_TRUE(logged("error on getOptions CrmFilterOptionKind.tags "));
}

TEST_F(CrmReferenceDataTest, CountriesArePagedUpToFivePagesAndSortedByCodeUnits) {
  // The names are padded with zeros to three digits so that the generated rows have one clear
  // order. The first five are then replaced by the edge cases below.
  for (int i = 0; i < 450; ++i)
    crm.countries << Json{
        {"id", i}, {"name", toStd(QStringLiteral("Land %1").arg(i, 3, 10, QLatin1Char('0')))}};
  crm.countries[0] = Json{{"id", "7"}, {"name", "zambia"}};
  crm.countries[1] = Json{{"id", 8}, {"name", "Ålands"}};
  // The null id here and the blank name in the next row each drop their country, which leaves 448
  // of 450.
  crm.countries[2] = Json{{"id", nullptr}, {"name", "Nowhere"}};
  crm.countries[3] = Json{{"id", 9}, {"name", "  "}};
  crm.countries[4] = Json{{"id", 10}, {"name", "Albania"}};
  CrmFilterOptionsRepositoryImpl repository(api<CrmFilterOptionsApiService>());
  const auto countries = runTask(repository.getOptions(CrmFilterOptionKind::countries));
  ASSERT_TRUE(countries.has_value());
  // All 450 rows arrive over three requests, so the reader follows the next page until none is
  // announced.
  EXPECT_EQ(crm.requestsTo("countries").size(), 3);
  EXPECT_EQ(countries->size(), 448);
  // Sorting by code units puts capital letters before small ones and both before accented letters:
  // "Albania", the "Land" rows, "zambia" and last "Ålands". A sort by language rules would place
  // "Ålands" near the front.
  EXPECT_EQ(countries->first(), (CrmFilterOptionEntity{10, "Albania"}));
  EXPECT_EQ(countries->at(countries->size() - 2), (CrmFilterOptionEntity{7, "zambia"}));
  EXPECT_EQ(countries->last(), (CrmFilterOptionEntity{8, "Ålands"}));

  // The fake now announces a next page every time, so only the reader's own cap can end the loop.
  // It stops after five requests, logs that once and still returns what it has as a success.
  crm.alwaysNext << "countries";
  crm.server().clearRequests();
  log.clear();
  ASSERT_TRUE(runTask(repository.getOptions(CrmFilterOptionKind::countries)).has_value());
  EXPECT_EQ(crm.requestsTo("countries").size(), 5);
  EXPECT_EQ(log.filter("cap").size(), 1);

  crm.alwaysNext.clear();
  // A bare list names no next page, so a single request is enough.
  crm.script("GET", "countries",
             StubResponse::json(Json::array({Json{{"id", 1}, {"name", "Solo"}}})));
  crm.server().clearRequests();
  EXPECT_EQ(runTask(repository.getOptions(CrmFilterOptionKind::countries))->size(), 1);
  EXPECT_EQ(crm.requestsTo("countries").size(), 1);
}

TEST_F(CrmReferenceDataTest, SourceAssetsTakeOnePageAndFallBackForLabelAndPlatform) {
  // The first six assets cover the fallbacks. The empty and the null id each drop their row, and
  // the remaining ids are turned into text whether they came as numbers or not.
  crm.sourceAssets = {
      Json{{"id", 17}, {"name", "  Shop  "}, {"handle", "@shop"}, {"platform", "facebook"}},
      Json{{"id", "a2"},
           {"name", " "},
           {"handle", " @two "},
           {"platform", Json{{"value", "instagram"}, {"key", "ig"}}}},
      Json{{"id", ""}, {"name", "Dropped"}},
      Json{{"id", nullptr}},
      Json{{"id", 4}, {"platform", Json{{"key", "wa"}}}},
      Json{{"id", 5}}};
  for (int i = 0; i < 250; ++i) crm.sourceAssets << Json{{"id", 100 + i}};
  GetCrmSourceAssetsUseCase useCase(
      std::make_shared<CrmFilterOptionsRepositoryImpl>(api<CrmFilterOptionsApiService>()));
  const auto assets = runTask(useCase.call());
  ASSERT_TRUE(assets.has_value());
  // There are 6 + 250 = 256 assets, but only one page of 200 is read. Two of its rows have no
  // usable id, so 198 remain.
  EXPECT_EQ(assets->size(), 198);
  EXPECT_EQ(assets->at(0), (CrmSourceAssetEntity{"17", "Shop", "facebook"}));
  // A blank name gives way to the trimmed handle, and without a handle the id is the label. For a
  // platform object its value is preferred to its key; without a platform the text is empty.
  EXPECT_EQ(assets->at(1), (CrmSourceAssetEntity{"a2", "@two", "instagram"}));
  EXPECT_EQ(assets->at(2), (CrmSourceAssetEntity{"4", "4", "wa"}));
  EXPECT_EQ(assets->at(3), (CrmSourceAssetEntity{"5", "5", ""}));
  EXPECT_EQ(crmQueryOf(crm.requestsTo("integrations/source-assets").first()),
            QStringList{"per_page=200"});
  // The transfer object keeps what was received, with the spaces around the name and the number 17
  // as a number. Trimming and conversion belong to the step that makes the entity.
  const auto page =
      CrmSourceAssetsPageApiDto::fromJson(Json{{"results", Json::array({crm.sourceAssets[0]})}});
  EXPECT_EQ(page.toJson().dump(),
            R"({"results":[{"id":17,"name":"  Shop  ","handle":"@shop","platform":"facebook"}]})");
  // A page without results writes null, which stays distinct from an empty list.
  EXPECT_EQ(CrmSourceAssetsPageApiDto{}.toJson().dump(), R"({"results":null})");
}

TEST_F(CrmReferenceDataTest, CustomFieldsAreCleanedDeduplicatedAndSorted) {
  // Five of the eight entries must go: 18 is inactive, 19 is deleted, one id is not a number, one
  // is missing, and the last repeats id 17. Fields 17, 20 and 21 remain.
  crm.customFields["contact"] = {
      Json{{"id", "17"},
           {"code", "budget"},
           {"key_en", " Budget "},
           {"key_ru", "  "},
           {"group", Json{{"id", 1}, {"name", "Money"}, {"order", "2"}}},
           {"order", 1},
           {"options", Json::array({Json{{"code", "a"}, {"label", "Only label"}},
                                    Json{{"code", "b"}, {"value", "B"}, {"is_archived", true}}})}},
      Json{{"id", 18}, {"is_active", false}},
      Json{{"id", 19}, {"deleted_at", "2024-01-01"}},
      Json{{"id", "x"}},
      Json{{"code", "noid"}},
      Json{{"id", 20}, {"type", Json{{"value", "select"}}}, {"group", 5}, {"order", "3"}},
      Json{{"id", 21},
           {"type", "number"},
           {"formula", Json::object()},
           {"group", Json{{"id", 2}, {"order", 0}}},
           {"is_required", true}},
      Json{{"id", 17}, {"code", "duplicate"}}};
  CrmCustomFieldsRepositoryImpl repository(api<CrmCustomFieldsApiService>());
  const auto fields = runTask(repository.getEntityFields("contact"));
  ASSERT_TRUE(fields.has_value());
  QList<qint64> ids;
  for (const auto& f : *fields) ids << f.id;
  // Field 20 comes first because its group, the number 5, is no object and counts as none. Then
  // the group order decides, 0 for field 21 before 2 for field 17, even though 17 has a smaller
  // order of its own than 20.
  EXPECT_EQ(ids, (QList<qint64>{20, 21, 17}));
  const auto& budget = fields->at(2);
  // Of two fields with the same id the first one is kept, so the code is not "duplicate".
  EXPECT_EQ(budget.code, "budget");
  // The blank Russian label falls back to the English one, trimmed.
  EXPECT_EQ(budget.labelIn("ru"), "Budget");
  EXPECT_EQ(budget.fieldType, "text");
  EXPECT_EQ(budget.group->order, 2);
  // The archived option is left out. The other has a label but no value, and the label fills both
  // texts.
  ASSERT_EQ(budget.options.size(), 1);
  EXPECT_EQ(budget.options[0], (CrmCustomFieldOptionEntity{"a", "Only label", "Only label"}));
  // The type may be an object, whose value is then taken; field 17 has no type and becomes "text".
  EXPECT_EQ(fields->at(0).fieldType, "select");
  EXPECT_EQ(fields->at(0).group, std::nullopt);
  // With neither code nor labels, the id written as text serves for both.
  EXPECT_EQ(fields->at(0).code, "20");
  EXPECT_EQ(fields->at(0).labelIn("en"), "20");
  // The mere presence of a formula, even an empty object, makes the type "formula" and overrides
  // the "number" that was sent.
  EXPECT_EQ(fields->at(1).fieldType, "formula");
  EXPECT_TRUE(fields->at(1).isRequired);
  // The query already asks for active fields that are not deleted, and the reader still filters
  // the answer itself. Page 1 is named outright, where the contact lists leave the first page out.
  EXPECT_EQ(crmQueryOf(crm.requestsTo("custom-fields/").first()),
            (QStringList{"entity_type=contact", "is_active=true", "is_deleted=false", "page=1",
                         "per_page=200"}));

  // With an endless next page the loop ends at ten requests. As with countries, that is a logged
  // success, not a failure.
  crm.alwaysNext << "custom-fields/";
  crm.server().clearRequests();
  log.clear();
  ASSERT_TRUE(runTask(repository.getEntityFields("company")).has_value());
  EXPECT_EQ(crm.requestsTo("custom-fields/").size(), 10);
  EXPECT_EQ(log.filter("getEntityFields stopped at its cap of 10 pages").size(), 1);

  crm.script("GET", "custom-fields/", StubResponse::json(Json{{"detail", "no"}}, 500), 1);
  crm.alwaysNext.clear();
  // A server error while paging gives a failure with the server's body and status, not an empty or
  // partial list.
  const auto failed = runTask(repository.getEntityFields("contact"));
  EXPECT_EQ(failed.error(), Failure(ServerFailure(Json{{"detail", "no"}}, 500)));
  EXPECT_TRUE(logged("error on getEntityFields "));
}

TEST_F(CrmReferenceDataTest, PipelineFieldsPreferThePipelineOverDomainAndGlobal) {
  // Id 1 appears in both the global and the pipeline list, and the pipeline version must win. The
  // domain value is not a list and is passed over without failing the read, so ids 1 and 2 remain.
  crm.fieldsByPipeline[4] =
      Json{{"fields",
            Json{{"global", Json::array({Json{{"id", 1}, {"code", "global"}}, Json{{"id", 2}}})},
                 {"domain", "not a list"},
                 {"pipeline", Json::array({Json{{"id", 1}, {"code", "pipeline"}}})}}}};
  GetCrmPipelineCustomFieldsUseCase useCase(
      std::make_shared<CrmCustomFieldsRepositoryImpl>(api<CrmCustomFieldsApiService>()));
  const auto fields = runTask(useCase.call(4));
  ASSERT_TRUE(fields.has_value());
  ASSERT_EQ(fields->size(), 2);
  EXPECT_EQ(fields->at(0).code, "pipeline");
  EXPECT_EQ(crmQueryOf(crm.requestsTo("custom-fields/by-pipeline/").first()),
            (QStringList{"pipeline=4", "entity_type=opportunity"}));
  // An answer of the wrong shape yields no fields here, where the lifecycle reader would report a
  // failure.
  crm.script("GET", "custom-fields/by-pipeline/", StubResponse::json(Json::array({1, 2})));
  EXPECT_EQ(runTask(useCase.call(4))->size(), 0);
}

TEST_F(CrmReferenceDataTest, TheActivityFeedAsksFiveCategoriesAndDropsHiddenEntries) {
  const Json base{{"created_at", "2024-03-05T10:00:00Z"}, {"category", "note"}};
  // Copies the base entry, sets the id and then lets the extra keys overwrite it, so a case can
  // spoil the date or add a flag without repeating the rest.
  auto entry = [&](int id, Json extra) {
    Json j = base;
    j["id"] = id;
    for (const auto& [k, v] : extra.items()) j[k] = v;
    return j;
  };
  // Only entries 1 and 5 survive: 2 is hidden, 3 is deleted, and the date of 4 cannot be read,
  // which drops the entry without failing the page.
  crm.activity = {
      entry(1, {{"description", "Called"},
                {"description_ro", ""},
                {"description_it", "Chiamato"},
                {"comment", ""},
                {"created_by", Json{{"id", 5}, {"photo", Json{{"file", "https://p/x.png"}}}}},
                {"record", Json{{"kind", "lead"}, {"id", 9}}}}),
      entry(2, {{"is_hidden", true}}), entry(3, {{"deleted_at", "2024-03-06"}}),
      entry(4, {{"created_at", "yesterday"}}),
      entry(5, {{"created_by", Json{{"id", "u1"}, {"photo", ""}}}, {"is_system", true}})};
  GetCrmActivityFeedUseCase useCase(
      std::make_shared<CrmActivityRepositoryImpl>(api<CrmActivityApiService>()));
  const auto page =
      runTask(useCase.call({{"note", "chat", "task", "document", "lifecycle"}, std::nullopt}));
  ASSERT_TRUE(page.has_value()) << page.error().toString().toStdString();
  // All five categories travel in one parameter, joined by commas, and no page key is sent when no
  // page is given.
  EXPECT_EQ(crmQueryOf(crm.requestsTo("logs/inbox/feed").first()),
            QStringList{"category=note,chat,task,document,lifecycle"});
  ASSERT_EQ(page->activities.size(), 2);
  const auto& first = page->activities[0];
  // An empty translation falls back to the main description, while the filled Italian one is used
  // as it is.
  EXPECT_EQ(first.describedIn("ro"), "Called");
  EXPECT_EQ(first.describedIn("it"), "Chiamato");
  EXPECT_EQ(first.comment, std::nullopt);
  EXPECT_FALSE(first.isSystem);
  // The author's id is text in the entity, so the number 5 becomes "5" and "u1" can stay as sent.
  // The photo address is taken from the file key of the photo object; an empty photo text gives
  // none.
  EXPECT_EQ(first.createdBy->id, "5");
  EXPECT_EQ(first.createdBy->photoUrl, "https://p/x.png");
  EXPECT_EQ(first.record, (CrmActivityRecordEntity{"lead", 9, ""}));
  // The time is sent in UTC and handed out as local time. The expected value is converted the same
  // way, so the test does not depend on the time zone of the machine.
  EXPECT_EQ(first.createdAt, QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC).toLocalTime());
  EXPECT_EQ(page->activities[1].createdBy->photoUrl, std::nullopt);
  EXPECT_TRUE(page->activities[1].isSystem);

  // An entry without an id is a harder error than a bad date: it fails the whole page and is
  // logged.
  crm.activity << Json{{"category", "note"}, {"created_at", "2024-03-05T10:00:00Z"}};
  const auto failed = runTask(useCase.call({{"note"}, std::nullopt}));
  ASSERT_FALSE(failed.has_value());
  EXPECT_TRUE(failed.error().isExactly<OtherFailure>());
  EXPECT_TRUE(logged("error on getFeed "));
  // The entry without an id is still in the fake's feed, yet asking for page 2 succeeds. The page
  // number is then sent after the category.
  ASSERT_TRUE(runTask(useCase.call({{"note"}, 2})).has_value());
  EXPECT_EQ(crmQueryOf(crm.requestsTo("logs/inbox/feed").last()),
            (QStringList{"category=note", "page=2"}));
}
