// Contacts, companies and leads: the lenient readers, the list queries, the one-field bodies, the
// lead's contact link and detach, and the re-read after every change, against the fake service.
#include "crm_data/modules/contacts.h"
#include "crm_domain/usecases/crm_record_usecases.h"
#include "crm_fixture.h"

#include "support/printers.h"

namespace {
// Gives each test a repository wired to the fake service and one seeded contact, company and lead,
// so that a change and the read after it both find a record to work on.
class CrmRecordsTest : public CrmDataTest {
protected:
  void SetUp() override {
    CrmDataTest::SetUp();
    repository = std::make_shared<CrmContactsRepositoryImpl>(api<CrmContactsApiService>());
    // The ids seeded here (contact 7, company 3, lead 9) are the ones the tests below write into
    // request paths such as contacts/7, so changing one means changing those paths too.
    crm.contacts[7] = Json{{"id", 7}, {"first_name", "Irina"}};
    crm.companies[3] = Json{{"id", 3}, {"name", "Acme"}};
    crm.leads[9] = Json{{"id", 9}, {"name", "Lead"}};
  }
  // The method and path of every request, in order.
  QStringList trail() const {
    QStringList out;
    // The recorded path starts with a slash, as in "GET /leads/9", while requestsTo() and script()
    // take the same path without it.
    for (const auto& r : crm.requests()) out << r.method + ' ' + r.path;
    return out;
  }
  std::shared_ptr<CrmContactsRepositoryImpl> repository;
};

// Builds one phone row for a change. Leaving out the id stands for a number with no id yet, and
// the expected bodies then carry no id key at all, not a null one.
CrmContactPhoneEntity phone(const char* number, bool primary, std::optional<qint64> id = {}) {
  return CrmContactPhoneEntity{id, QLatin1String(number), primary};
}
}  // namespace

// ---- Readers ----

TEST(CrmContactParser, PhonesKeepDigitsBehindOnePlus) {
  // An empty optional in phone means the reader must report no number, which is different from an
  // empty text.
  struct Case {
    Json value;
    std::optional<QString> phone;
  };
  // The reader keeps digits only and puts one plus in front: "+4 (07) 1-2" gives 4, 0, 7, 1, 2 and
  // so "+40712". A plus is added where none was written, a leading zero stays ("07 12" becomes
  // "+0712"), a JSON number reads like text, and a value without digits gives no phone.
  const QList<Case> cases{{"+4 (07) 1-2", QStringLiteral("+40712")},
                          {"07 12", QStringLiteral("+0712")},
                          {"n/a", std::nullopt},
                          {4072123, QStringLiteral("+4072123")},
                          {nullptr, std::nullopt}};
  for (const auto& c : cases) {
    const auto company = CrmContactParser::company(Json{{"id", 1}, {"phone", c.value}});
    // An unusable phone must not cost the whole record: the company is still read, and only its
    // phone stays empty.
    ASSERT_TRUE(company);
    EXPECT_EQ(company->phone, c.phone) << c.value.dump();
  }
}

TEST(CrmContactParser, PagesReadEnvelopesBareListsAndNextAddresses) {
  // In a bare list the row without an id is dropped and the text id "2" is accepted, so two of
  // three rows remain. With no envelope to state a total, the count is 2, matching the rows kept,
  // and there is no next page.
  const auto bare = CrmContactParser::page<CrmCompanyListItemEntity>(
      Json::array({Json{{"id", 1}}, Json{{"name", "no id"}}, Json{{"id", "2"}}}),
      CrmContactParser::company);
  EXPECT_EQ(bare.items.size(), 2);
  EXPECT_EQ(bare.count, 2);
  EXPECT_EQ(bare.next, std::nullopt);

  Json rows = Json::array();
  // Rows 0 and 1 get no id and are dropped, which leaves ids 2 to 49, that is 48 items. The
  // envelope's own count of 120 must come through unchanged by those drops.
  for (int i = 0; i < 50; ++i) rows.push_back(i < 2 ? Json{{"name", "x"}} : Json{{"id", i}});
  const auto envelope = CrmContactParser::page<CrmCompanyListItemEntity>(
      Json{{"count", 120}, {"results", rows}, {"next", 3}}, CrmContactParser::company);
  EXPECT_EQ(envelope.items.size(), 48);
  EXPECT_EQ(envelope.count, 120);

  struct Next {
    Json value;
    std::optional<qint64> next;
  };
  // The next page may come as a number, as digits in text, or as an address whose page parameter
  // is read. An address that has only per_page=50 must give no page, so a loose search for "page="
  // would wrongly find 50 there.
  const QList<Next> nexts{{3, 3},
                          {"3", 3},
                          {"https://crm.test/contacts?page=3&per_page=50", 3},
                          {"https://crm.test/contacts?per_page=50", std::nullopt},
                          {nullptr, std::nullopt},
                          {"not a page", std::nullopt}};
  for (const auto& n : nexts)
    EXPECT_EQ(CrmContactParser::crmNextPage(Json{{"next", n.value}}), n.next) << n.value.dump();
}

TEST(CrmContactParser, ContactsSplitFullNamesAndPutThePrimaryFirst) {
  // A full name wins over last_name. It is split at runs of spaces: the first word is the first
  // name and the others are joined by single spaces, giving "Ana" and "Maria Pop".
  const auto split = CrmContactParser::detail(
      Json{{"id", 1}, {"full_name", "  Ana   Maria  Pop "}, {"last_name", "Ignored"}});
  ASSERT_TRUE(split);
  EXPECT_EQ(split->firstName, QStringLiteral("Ana"));
  EXPECT_EQ(split->lastName, QStringLiteral("Maria Pop"));
  // A one-word full name leaves the last name empty. The separate last_name "Pop" is not used to
  // fill the gap, so name() stays "Ana".
  const auto single =
      CrmContactParser::detail(Json{{"id", 1}, {"full_name", "Ana"}, {"last_name", "Pop"}});
  EXPECT_EQ(single->name(), QStringLiteral("Ana"));
  EXPECT_EQ(single->lastName, std::nullopt);

  // This record mixes good and bad values to show that each bad part is dropped or defaulted
  // alone, while the contact itself is still read.
  const auto contact = CrmContactParser::detail(
      Json{{"id", 2},
           {"phone_numbers",
            Json::array({Json{{"id", 1}, {"number", "0711"}},
                         Json{{"id", 2}, {"number", "0722"}, {"is_primary", true}},
                         Json{{"number", "n/a"}}, Json{{"id", 3}, {"number", "0733"}}})},
           {"companies", Json::array({Json{{"id", 4}, {"name", "A"}}, Json{{"id", 5}}, "junk"})},
           {"company", Json{{"id", 5}}},
           {"is_client", "true"},
           {"gdpr_blocked", true},
           {"undocumented_fields", Json::array({"email", nullptr, " phone "})}});
  ASSERT_TRUE(contact);
  QStringList numbers;
  for (const auto& p : contact->phones) numbers << p.number;
  // The primary number 0722 moves to the front and the others keep their order. The "n/a" row has
  // no digits and disappears.
  EXPECT_EQ(numbers, (QStringList{"+0722", "+0711", "+0733"}));
  ASSERT_EQ(contact->companies.size(), 2);
  // The record's single company has id 5, so that entry moves ahead of company 4. It has no name,
  // and "#" with its id stands in. The "junk" element is left out, hence two companies.
  EXPECT_EQ(contact->companies[0].name, QStringLiteral("#5"));
  // Only a JSON true counts as a set flag here: the text "true" reads as false, while
  // gdpr_blocked, a real boolean, is kept.
  EXPECT_FALSE(contact->isClient);
  EXPECT_TRUE(contact->gdprBlocked);
  EXPECT_EQ(contact->undocumentedFields, (QStringList{"email", "phone"}));
  // A contact without name fields has an empty name, not a "#2" placeholder; the lead rows below
  // do get such a placeholder.
  EXPECT_EQ(contact->name(), QString());
  // A list is not a contact, even when its one element would be a valid record.
  EXPECT_FALSE(CrmContactParser::detail(Json::array({Json{{"id", 1}}})));
}

TEST(CrmContactParser, RowsFallBackToLinkedNamesAndNumbers) {
  // Without a company object the row takes the name of the first linked company, and those links
  // need no id for that. The last name alone is enough to form the shown name.
  const auto row = CrmContactParser::listItem(
      Json{{"id", 1},
           {"last_name", "Pop"},
           {"companies", Json::array({Json{{"name", "First"}}, Json{{"name", "Second"}}})}});
  EXPECT_EQ(row->companyName, QStringLiteral("First"));
  EXPECT_EQ(row->name(), QStringLiteral("Pop"));

  // A lead with neither name nor phone borrows both from its contact. The number taken is the
  // primary one, 222, although 111 is listed first.
  const auto byContact = CrmContactParser::lead(
      Json{{"id", 57},
           {"contact",
            Json{{"first_name", "Ana"},
                 {"phone_numbers", Json::array({Json{{"number", "111"}},
                                                Json{{"number", "222"}, {"is_primary", true}}})}}},
           {"status", Json{{"name", "New"}, {"color", "#112233"}}}});
  EXPECT_EQ(byContact->name, QStringLiteral("Ana"));
  EXPECT_EQ(byContact->phone, QStringLiteral("+222"));
  EXPECT_EQ(byContact->statusName, QStringLiteral("New"));
  // With no contact to borrow from, the id becomes the name.
  EXPECT_EQ(CrmContactParser::lead(Json{{"id", 57}})->name, QStringLiteral("#57"));

  // The status has no id, so it is not kept as a status, yet its lead_type is still read as 4. A
  // contact given as the bare number 12 is not a contact object and gives none.
  const auto lead = CrmContactParser::leadDetail(
      Json{{"id", 57}, {"status", Json{{"name", "New"}, {"lead_type", 4}}}, {"contact", 12}});
  EXPECT_EQ(lead->status, std::nullopt);
  EXPECT_EQ(lead->leadTypeId, 4);
  EXPECT_EQ(lead->contact, std::nullopt);
}

TEST(CrmContactParser, CompanyPhonesJoinTheMainAndAdditionalNumbers) {
  // The main phone leads, followed by the additional ones, which may be objects with a number or
  // plain texts; the null is skipped. Contacts put the primary first, so "B" precedes "A".
  const auto company = CrmContactParser::companyDetail(
      Json{{"id", 3},
           {"phone", "0 21"},
           {"additional_phones", Json::array({Json{{"number", "0 22"}}, "0 23", nullptr})},
           {"contacts", Json::array({Json{{"id", 1}, {"name", "A"}},
                                     Json{{"id", 2}, {"first_name", "B"}, {"is_primary", true}}})},
           {"industry", Json{{"id", 8}, {"name", "Software"}}},
           {"country", 642}});
  EXPECT_EQ(company->phones, (QStringList{"+021", "+022", "+023"}));
  EXPECT_EQ(company->contacts[0].name, QStringLiteral("B"));
  // A linked object gives both id and name, while a bare id such as country 642 gives the id and
  // leaves the name empty.
  EXPECT_EQ(company->industryId, 8);
  EXPECT_EQ(company->industryName, QStringLiteral("Software"));
  EXPECT_EQ(company->countryId, 642);
  EXPECT_EQ(company->countryName, std::nullopt);
}

// ---- Repository against the fake ----

TEST_F(CrmRecordsTest, ListsSendTheirFixedQueriesKeyForKey) {
  // The search text is trimmed before it is sent. The whole query is compared as an ordered list,
  // so a moved, missing or extra key fails the test.
  ASSERT_TRUE(runTask(repository->getContacts(std::nullopt, 50, QStringLiteral("  ana "))));
  EXPECT_EQ(crmQueryOf(crm.requestsTo("contacts").last()),
            (QStringList{"search=ana", "ordering=first_name,last_name",
                         "fields=first_name,last_name,job_title,email,avatar_url,is_client",
                         "expand=company,phone_numbers", "per_page=50"}));
  // A search of spaces only counts as no search, and its key is left out. A page number that is
  // given goes before per_page; without one there is no page key.
  ASSERT_TRUE(runTask(repository->getCompanies(2, 30, QStringLiteral("   "))));
  EXPECT_EQ(crmQueryOf(crm.requestsTo("companies").last()),
            (QStringList{"ordering=name", "fields=name,is_client,city,email,phone,website",
                         "expand=industry,country,responsible,contacts", "page=2", "per_page=30"}));
  ASSERT_TRUE(runTask(repository->getLeads(std::nullopt, 50, std::nullopt)));
  EXPECT_EQ(crmQueryOf(crm.requestsTo("leads").last()),
            (QStringList{"ordering=-created_at",
                         "expand=status,contact,contact.phone_numbers,company,owner,source",
                         "per_page=50"}));
}

TEST_F(CrmRecordsTest, OneFieldChangesSendOneKeyThenReadTheRecordAgain) {
  struct Case {
    CrmContactChange change;
    const char* body;
  };
  // Each case pairs a change with its exact body. Blank text clears a field with null, but an
  // empty id list is sent as [] instead. Phone text is cut down to digits and sent as a JSON
  // number, so "2 1" becomes 21.
  const QList<Case> cases{
      {{CrmContactField::landline, QStringLiteral("2 1")}, R"({"landline_number":21})"},
      {{CrmContactField::landline, QString()}, R"({"landline_number":null})"},
      {{CrmContactField::email, QStringLiteral("  a@b.test ")}, R"({"email":"a@b.test"})"},
      {{CrmContactField::jobTitle, QStringLiteral("   ")}, R"({"job_title":null})"},
      {{CrmContactField::companies, QList<qint64>{3, 4}}, R"({"company_ids":[3,4]})"},
      {{CrmContactField::tags, QList<qint64>{}}, R"({"tags":[]})"},
      {{CrmContactField::phones, QList<CrmContactPhoneEntity>{phone("+1 (2) 3", true)}},
       R"({"phone_numbers":[{"number":123,"is_primary":true}]})"},
      {{CrmContactField::phones,
        QList<CrmContactPhoneEntity>{phone("+40 72", false, 5), phone("+1", true)}},
       R"({"phone_numbers":[{"id":5,"number":4072,"is_primary":false},{"number":1,"is_primary":true}]})"},
  };
  for (const auto& c : cases) {
    const int before = crm.requests().size();
    // The change goes through the use case here, so its passing of id and change to the repository
    // is covered as well.
    const auto saved = runTask(UpdateCrmContactUseCase(repository).call({7, c.change}));
    ASSERT_TRUE(saved.has_value()) << c.body;
    EXPECT_EQ(saved->id, 7);
    const auto requests = crm.requests().mid(before);
    // A change costs exactly two requests, the PATCH and then a GET of the same record.
    ASSERT_EQ(requests.size(), 2) << c.body;
    EXPECT_EQ(requests[0].method, QStringLiteral("PATCH"));
    // The body is compared as text, so the order of keys counts too: id, number, is_primary.
    EXPECT_EQ(QString::fromUtf8(requests[0].body), QLatin1String(c.body));
    EXPECT_EQ(requests[1].method + ' ' + requests[1].path, QStringLiteral("GET /contacts/7"));
  }
}

TEST_F(CrmRecordsTest, CompanyPhonesAreDispatchedOnlyForThePhonesField) {
  struct Case {
    CrmCompanyChange change;
    const char* body;
  };
  // For the phones field the primary number goes to "phone" and the others, in their order, to
  // "additional_phones": of 401, 402 and 403 with 402 primary, 401 and 403 are left. No phones at
  // all clears both keys. The empty tags list shows that the field, not the emptiness of the list,
  // decides the shape.
  const QList<Case> cases{
      {{CrmCompanyField::phones,
        QList<CrmContactPhoneEntity>{phone("+401", false), phone("+402", true),
                                     phone("+403", false)}},
       R"({"phone":402,"additional_phones":[{"number":401},{"number":403}]})"},
      {{CrmCompanyField::phones, QList<CrmContactPhoneEntity>{}},
       R"({"phone":null,"additional_phones":[]})"},
      {{CrmCompanyField::tags, QList<qint64>{}}, R"({"tags":[]})"},
      {{CrmCompanyField::city, QStringLiteral(" Cluj ")}, R"({"city":"Cluj"})"},
      {{CrmCompanyField::country, qint64(642)}, R"({"country":642})"},
      {{CrmCompanyField::vatCode, QStringLiteral("RO1")}, R"({"vat_code":"RO1"})"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(runTask(repository->updateCompany(3, c.change)).has_value()) << c.body;
    // The last request to this path is the read after the change, so the PATCH is the one before
    // it, at size() - 2.
    EXPECT_EQ(QString::fromUtf8(
                  crm.requestsTo("companies/3").at(crm.requestsTo("companies/3").size() - 2).body),
              QLatin1String(c.body));
  }
  // A phones change that is no list, or phones under another field, is refused unsent.
  const int before = crm.requests().size();
  // The mismatch comes back as an OtherFailure result and is logged under the method's name; it
  // does not reach the caller as an exception.
  const auto text =
      runTask(repository->updateCompany(3, {CrmCompanyField::phones, QStringLiteral("+401")}));
  ASSERT_FALSE(text.has_value());
  EXPECT_TRUE(text.error().isExactly<OtherFailure>());
  EXPECT_TRUE(logged(QStringLiteral("error on updateCompany")));
  EXPECT_FALSE(
      runTask(repository->updateCompany(
                  3, {CrmCompanyField::tags, QList<CrmContactPhoneEntity>{phone("+1", true)}}))
          .has_value());
  // An unchanged request count shows that both refusals happened before anything was sent,
  // including the read that follows a change.
  EXPECT_EQ(crm.requests().size(), before);
}

TEST_F(CrmRecordsTest, PhonesThatWouldLoseTheirLeadingZeroAreRefusedUnsent) {
  const int before = crm.requests().size();
  // Phones travel as JSON numbers, which cannot hold a leading zero: "0711" would arrive as 711,
  // another number. The repository refuses such input on each path tried here: landline, lead
  // phone and phone list.
  for (const char* number : {"021 555 0101", "0711"}) {
    EXPECT_FALSE(
        runTask(repository->updateContact(7, {CrmContactField::landline, QLatin1String(number)})));
    EXPECT_FALSE(runTask(repository->updateLead(9, {CrmLeadField::phone, QLatin1String(number)})));
    EXPECT_FALSE(runTask(repository->updateContact(
        7, {CrmContactField::phones, QList<CrmContactPhoneEntity>{phone(number, true)}})));
  }
  // Sixteen digits are refused too, although no zero leads them and the value would fit in 64
  // bits.
  EXPECT_FALSE(runTask(
      repository->updateLead(9, {CrmLeadField::phone, QStringLiteral("+1234567890123456")})));
  EXPECT_EQ(crm.requests().size(), before);
}

TEST_F(CrmRecordsTest, LeadFieldsKeepTheirOwnTextRules) {
  struct Case {
    CrmLeadChange change;
    const char* body;
  };
  // Blank text is not treated alike on a lead: the city becomes an empty text, the comment becomes
  // null. The owner is trimmed but stays text, the status is a number, and a contact id is wrapped
  // in an object of its own.
  const QList<Case> cases{
      {{CrmLeadField::city, QStringLiteral("   ")}, R"({"city":""})"},
      {{CrmLeadField::comment, QStringLiteral("   ")}, R"({"comment":null})"},
      {{CrmLeadField::phone, QStringLiteral("+40 (72) 1")}, R"({"phone_number":40721})"},
      {{CrmLeadField::status, qint64(4)}, R"({"status":4})"},
      {{CrmLeadField::owner, QStringLiteral(" 12 ")}, R"({"owner":"12"})"},
      {{CrmLeadField::contact, qint64(7)}, R"({"contact":{"id":7}})"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(runTask(repository->updateLead(9, c.change)).has_value()) << c.body;
    const auto requests = crm.requestsTo("leads/9");
    EXPECT_EQ(QString::fromUtf8(requests.at(requests.size() - 2).body), QLatin1String(c.body));
  }
}

TEST_F(CrmRecordsTest, RemovingALeadsContactDetachesTheOneItHas) {
  crm.leads[9]["contact"] = Json{{"id", 7}, {"first_name", "Irina"}};
  // std::monostate stands for removing the contact. The change carries no contact id, so the
  // repository has to find it out first.
  const auto detached =
      runTask(repository->updateLead(9, {CrmLeadField::contact, std::monostate{}}));
  ASSERT_TRUE(detached.has_value());
  EXPECT_EQ(detached->contact, std::nullopt);
  // The first GET finds the linked contact, the POST detaches it, and the second GET supplies the
  // state after the change. No PATCH is involved.
  EXPECT_EQ(trail(), (QStringList{"GET /leads/9", "POST /leads/9/detach-contact", "GET /leads/9"}));
  EXPECT_EQ(crm.requestsTo("leads/9/detach-contact").last().body, R"({"contact_id":7})");

  // The lead has no contact any more, so the first read finds nothing to detach and the POST is
  // left out. The closing read still happens. Clearing the log first keeps the earlier three
  // requests out of this trail.
  crm.server().clearRequests();
  ASSERT_TRUE(runTask(repository->updateLead(9, {CrmLeadField::contact, std::monostate{}})));
  EXPECT_EQ(trail(), (QStringList{"GET /leads/9", "GET /leads/9"}));

  // Any other value is an argument error: nothing is detached or sent.
  crm.server().clearRequests();
  // The contact is put back so that a wrong detach would have something to remove and would show
  // in the last check.
  crm.leads[9]["contact"] = Json{{"id", 7}};
  EXPECT_FALSE(runTask(repository->updateLead(9, {CrmLeadField::contact, QStringLiteral("7")})));
  EXPECT_FALSE(runTask(repository->updateLead(9, {CrmLeadField::contact, QList<qint64>{7}})));
  EXPECT_TRUE(trail().isEmpty());
  EXPECT_TRUE(crm.leads[9].contains("contact"));
}

TEST_F(CrmRecordsTest, DetailsThatAreNoRecordsFailWithTheirKind) {
  // Each scripted answer is valid JSON of the wrong shape: a list, an object without id, a bare
  // text. The reader has to turn these into failures whose message names the kind of record
  // expected.
  crm.script("GET", "contacts/7", StubResponse::json(Json::array()));
  crm.script("GET", "companies/3", StubResponse::json(Json{{"name", "no id"}}));
  crm.script("GET", "leads/9", StubResponse::json(Json("text")));
  crm.script("GET", "gdpr/contacts/7/permissions", StubResponse::json(Json::array()));
  const auto contact = runTask(repository->getContact(7));
  ASSERT_FALSE(contact.has_value());
  EXPECT_TRUE(contact.error().isExactly<OtherFailure>());
  EXPECT_TRUE(contact.error().toString().contains(QStringLiteral("Not a contact")));
  EXPECT_TRUE(runTask(repository->getCompany(3)).error().toString().contains("Not a company"));
  EXPECT_TRUE(runTask(repository->getLead(9)).error().toString().contains("Not a lead"));
  EXPECT_TRUE(
      runTask(repository->getPermissions(7)).error().toString().contains("Not permissions"));
}

TEST_F(CrmRecordsTest, ARefusedChangeIsAServerFailureWithoutARead) {
  // When the PATCH is refused with 400, the failure keeps that status and the usual read is
  // skipped, so the trail holds the PATCH alone.
  crm.script("PATCH", "contacts/7", StubResponse::json(Json{{"email", "bad"}}, 400));
  const auto refused =
      runTask(repository->updateContact(7, {CrmContactField::email, QStringLiteral("x")}));
  ASSERT_FALSE(refused.has_value());
  ASSERT_TRUE(refused.error().isExactly<ServerFailure>());
  EXPECT_EQ(refused.error().as<ServerFailure>()->statusCode, 400);
  EXPECT_EQ(trail(), (QStringList{"PATCH /contacts/7"}));
}

TEST_F(CrmRecordsTest, CustomFieldsAndStatusesUseTheirOwnEndpoints) {
  // The values of a field are sent as a list under its field_id, and all fields sit under one
  // custom_field_values key at the endpoint of their own.
  ASSERT_TRUE(runTask(
      repository->updateLeadCustomFields(9, {CrmCustomFieldValue{11, {Json{{"value", "x"}}}}})));
  EXPECT_EQ(crm.requestsTo("leads/9/custom-field-values").last().body,
            R"({"custom_field_values":[{"field_id":11,"values":[{"value":"x"}]}]})");

  // Status keys must be numbers with a whole value: 3.0 is read as 3, while the text "2" is
  // dropped. A null label does not drop the row but gives an empty text.
  crm.leadStatusesByType[4] =
      Json{{"results",
            Json::array({Json{{"key", 1}, {"label", "New"}}, Json{{"key", "2"}, {"label", "Text"}},
                         Json{{"key", 3.0}, {"label", nullptr}},
                         // Beyond any key: left out, never cast into one.
                         Json{{"key", 1e300}, {"label", "Huge"}}})}};
  const auto statuses = runTask(GetCrmLeadStatusesUseCase(repository).call(4));
  ASSERT_TRUE(statuses.has_value());
  EXPECT_EQ(*statuses, (QList<CrmFilterOptionEntity>{{1, "New"}, {3, ""}}));
  // The argument 4 of the use case is the lead type and becomes the lead_type filter.
  EXPECT_EQ(crmQueryOf(crm.requestsTo("leads-statuses/list").last()),
            (QStringList{"lead_type=4", "per_page=100"}));
}
