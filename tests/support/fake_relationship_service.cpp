/*
 * Plays a small relationship backend: each request is matched to a handler that reads or edits
 * lists of JSON records held in public fields. Every handler on the main server passes through
 * `guard`, which first selects the requesting member's fields, then applies the token check,
 * stalls, forced failures and gates. Contacts carry copies of their tags and groups, made by
 * `linkRecords` on writing, and group membership is worked out from those copies. A second server
 * takes uploaded bytes outside `guard`. Tests usually call `seed`, optionally `handOver`, and
 * `reset` to start again.
 */
#include "support/fake_relationship_service.h"

#include "support/test_certificates.h"

// Named, not anonymous: the support library is built in unity batches with the other fakes.
namespace relationship_fake {
// Cuts `size` items starting at index `from`, while "count" still tells the size of the whole
// list. With 5 items, `from` 2 and `size` 2, the results are indexes 2 and 3 and the count is 5.
// "next" stays null, so a client has to go on by offset and count.
Json page(const QList<Json>& items, qsizetype from = 0, qsizetype size = 100,
          qsizetype total = -1) {
  Json results = Json::array();
  for (qsizetype i = from; i < items.size() && i < from + size; ++i) results.push_back(items[i]);
  return Json{{"count", total < 0 ? items.size() : total},
              {"next", nullptr},
              {"previous", nullptr},
              {"results", results}};
}

// -1 stands for "no id" and can't clash with the ids handed out by `nextId`, which are positive.
// An "id" that is present has to be a number: the member's own id is a string and would throw
// here.
qint64 idOf(const Json& o) {
  return o.is_object() && o.contains("id") ? o["id"].get<qint64>() : -1;
}

// The pointer leads into the list itself, so writing through it changes the stored record. It
// holds only until the list is next added to, removed from or replaced.
Json* findById(QList<Json>& list, qint64 id) {
  for (auto& o : list)
    if (idOf(o) == id) return &o;
  return nullptr;
}

// A top-level group, or a subgroup inside one.
Json* findGroup(QList<Json>& groups, qint64 id) {
  // Top-level groups win over subgroups, and the search goes one level down, which is as deep as
  // the "/groups/" POST builds the tree.
  if (Json* top = findById(groups, id)) return top;
  for (auto& g : groups)
    if (g.contains("subgroups") && g["subgroups"].is_array())
      for (auto& sub : g["subgroups"])
        if (idOf(sub) == id) return &sub;
  return nullptr;
}

// Segments count from 0 without the empty ones: in "/contacts/101/" index 1 is 101, and in
// "/contacts/crm/55/" index 2 is 55. A segment that is absent gives 0.
qint64 pathId(const RecordedRequest& r, int index) {
  return r.path.split('/', Qt::SkipEmptyParts).value(index).toLongLong();
}

// Shallow: a nested object or array in the patch replaces the stored one whole, and a null is
// stored as null instead of removing the key.
void merge(Json& into, const Json& patch) {
  for (auto it = patch.begin(); it != patch.end(); ++it) into[it.key()] = it.value();
}

// Walks the whole value because owners also sit in subgroups and in the group copies inside
// contacts. The comparison respects JSON types, so an owner stored as the number 17 doesn't match
// the text "17".
void replaceOwner(Json& value, const Json& from, const Json& to) {
  if (value.is_object()) {
    // Only an exact match is rewritten, so records of other people keep their owner.
    if (value.contains("user") && value["user"] == from) value["user"] = to;
    for (auto& child : value) replaceOwner(child, from, to);
  } else if (value.is_array()) {
    for (auto& child : value) replaceOwner(child, from, to);
  }
}

StubResponse notFound() { return StubResponse::json(Json{{"detail", "Not found."}}, 404); }
StubResponse noContent() { return StubResponse::bytes({}, "application/json", 204); }
}  // namespace relationship_fake

using namespace relationship_fake;

// The handlers capture `this`, so the object has to stay at its address while its servers answer.
FakeRelationshipService::FakeRelationshipService()
    : server_(std::make_unique<StubHttpServer>(TestCertificates::get().serverConfiguration())),
      uploads_(std::make_unique<StubHttpServer>(TestCertificates::get().serverConfiguration())) {
  // The order of the checks decides which one shows when several are set: the token's 403 first,
  // then the stall, then the forced status, then the gate.
  auto guard = [this](const std::function<StubResponse(const RecordedRequest&)>& answer) {
    return [this, answer](const RecordedRequest& r) {
      // Has to come first: the token compared next and the lists the handler reads are then those
      // of the requesting member.
      if (memberOf) useMember(memberOf(r));
      // A request without the header fails as well whenever the expected token isn't empty.
      if (applicationToken && r.header("SAAS-APP-TOKEN") != applicationToken->toUtf8()) {
        foreignTokens << r;
        return StubResponse::json(Json{{"detail", "unknown application"}}, 403);
      }
      if (stall) return StubResponse::stall();
      if (failStatus) return StubResponse::json(failBody, *failStatus);
      // The answer is built at once and only its sending waits, so a change to the state made
      // while the gate is closed doesn't show in it. Requests with other methods pass the gate,
      // even on the same path.
      if (r.method == "GET")
        if (const auto gate = readGates.value(r.path); gate) return answer(r).heldBy(gate);
      return answer(r);
    };
  };
  auto& s = *server_;
  // Digits only, so words such as "recent" or "crm" in that place are never taken for an id.
  const auto id = QStringLiteral("(\\d+)");
  auto path = [](const QString& pattern) { return QRegularExpression(pattern); };

  s.on("GET", "/contacts/", guard([this](const RecordedRequest& r) {
         QList<Json> out;
         const QString ids = r.queryValue("ids");
         const QString search = r.queryValue("search");
         for (const auto& c : contacts) {
           // An "ids" that is present but empty matches no contact, whereas leaving it out lets
           // all through. "ids=101,102" keeps just those two.
           if (r.hasQuery("ids") && !ids.split(',').contains(QString::number(idOf(c)))) continue;
           // Looks at the first name alone, ignoring case; a contact without one is compared as an
           // empty text and drops out.
           if (!search.isEmpty() &&
               !fromStd(c.value("first_name", std::string())).contains(search, Qt::CaseInsensitive))
             continue;
           out << c;
         }
         // Only the first `perPage` matches are sent, but "count" covers all of them, so 30
         // matches without "per_page" give 20 results and a count of 30.
         const int perPage = r.hasQuery("per_page") ? r.queryValue("per_page").toInt() : 20;
         auto answer = StubResponse::json(relationship_fake::page(out, 0, perPage));
         // Plain listings aren't held, so a test can delay a search while the ordinary list still
         // loads.
         return searchGate && !search.isEmpty() ? answer.heldBy(searchGate) : answer;
       }));
  s.on("GET", "/contacts/recent/", guard([this](const RecordedRequest&) {
         return StubResponse::json(relationship_fake::page(contacts));
       }));
  s.on("POST", "/contacts/", guard([this](const RecordedRequest& r) {
         Json c = r.json();
         // Replaces an id sent by the client.
         c["id"] = nextId();
         // The service makes the signed-in member the new contact's owner.
         c["user"] = currentUser.value("id", Json());
         // Done before storing, so the list and the answer both hold full records instead of ids.
         linkRecords(c);
         contacts << c;
         return StubResponse::json(c, 201);
       }));
  s.on("GET", path("/contacts/crm/" + id + "/"), guard([this](const RecordedRequest& r) {
         const qint64 crm = pathId(r, 2);
         // The number check skips contacts that have no CRM id or a null one.
         for (const auto& c : contacts)
           if (c.value("crm_contact_id", Json()).is_number() && c["crm_contact_id"] == crm)
             return StubResponse::json(c);
         return relationship_fake::notFound();
       }));
  s.on("GET", path("/contacts/" + id + "/"), guard([this](const RecordedRequest& r) {
         const Json* c = findById(contacts, pathId(r, 1));
         const StubResponse answer = c ? StubResponse::json(*c) : relationship_fake::notFound();
         // A 404 waits behind the gate too.
         return detailsGate ? answer.heldBy(detailsGate) : answer;
       }));
  s.on("PATCH", path("/contacts/" + id + "/"), guard([this](const RecordedRequest& r) {
         Json* c = findById(contacts, pathId(r, 1));
         if (!c) return relationship_fake::notFound();
         Json patch = r.json();
         // Turns ids into records before the merge, which then swaps whole lists: a patch of
         // "tags" with [5] leaves the contact with tag 5 alone, and a patch without "tags" leaves
         // them as they were.
         linkRecords(patch);
         merge(*c, patch);
         return StubResponse::json(*c);
       }));
  s.on("DELETE", path("/contacts/" + id + "/"), guard([this](const RecordedRequest& r) {
         const qint64 contact = pathId(r, 1);
         // The size before removal is what tells a deleted contact (204) from an unknown one
         // (404).
         const auto before = contacts.size();
         contacts.removeIf([contact](const Json& c) { return idOf(c) == contact; });
         return before == contacts.size() ? relationship_fake::notFound()
                                          : relationship_fake::noContent();
       }));
  s.on("GET", path("/contacts/" + id + "/connections/"), guard([this](const RecordedRequest& r) {
         Json list = Json::array();
         // An id without an entry gives an empty list, not a 404.
         for (const auto& n : connections.value(pathId(r, 1))) list.push_back(n);
         return StubResponse::json(list);
       }));
  s.on("GET", path("/contacts/" + id + "/qr-code-link/"), guard([this](const RecordedRequest&) {
         return StubResponse::bytes(shareCode, "image/png");
       }));
  // Answers a bare array, without the "count" and "results" wrapper that `page` adds.
  auto smallList = [](const QList<Json>& items) {
    Json list = Json::array();
    for (const auto& n : items) list.push_back(n);
    return StubResponse::json(list);
  };
  s.on("GET", path("/leads/" + id + "/contacts/"),
       guard([this, smallList](const RecordedRequest& r) {
         return smallList(leadContacts.value(pathId(r, 1)));
       }));
  s.on("GET", path("/opportunities/" + id + "/contacts/"),
       guard([this, smallList](const RecordedRequest& r) {
         return smallList(opportunityContacts.value(pathId(r, 1)));
       }));

  s.on("GET", path("/groups/" + id + "/contacts/"), guard([this](const RecordedRequest& r) {
         const qint64 group = pathId(r, 1);
         QList<Json> members;
         // Membership comes from the group records inside each contact, not from the ids in the
         // group's own "contacts". A test that adds a member has to put the group into the
         // contact.
         for (const auto& c : contacts)
           for (const auto& g : c.value("groups", Json::array()))
             if (idOf(g) == group) members << c;
         // A missing offset reads as 0. With 3 members and a page size of 2, offset 2 gives the
         // last member and a count of 3.
         const qsizetype offset = r.queryValue("offset").toLongLong();
         Json answer = relationship_fake::page(members, offset, groupPageSize);
         return StubResponse::json(answer);
       }));
  s.on("GET", "/groups/", guard([this](const RecordedRequest& r) {
         const int perPage = r.hasQuery("per_page") ? r.queryValue("per_page").toInt() : 20;
         const bool withContacts = r.queryValue("include") == "contacts";
         QList<Json> answer;
         // Each group is taken by value, so the counts and member rows added for this answer never
         // reach the stored groups.
         for (Json group : groups) {
           describeMembers(group, withContacts);
           if (group.contains("subgroups") && group["subgroups"].is_array())
             for (auto& sub : group["subgroups"]) describeMembers(sub, withContacts);
           answer << group;
         }
         return StubResponse::json(relationship_fake::page(answer, 0, perPage));
       }));
  s.on("POST", "/groups/", guard([this](const RecordedRequest& r) {
         Json body = r.json();
         // Reading "parent" from the non-const body adds a null when the key is absent, and
         // anything that isn't a number then becomes 0, meaning top level. The new group starts
         // without contacts or subgroups, whatever the body says.
         Json g{{"id", nextId()},
                {"title", body.value("title", Json())},
                {"description", body.value("description", Json())},
                {"parent", body["parent"].is_number() ? body["parent"] : Json(0)},
                {"is_public", body.value("is_public", false)},
                {"user", currentUser.value("id", Json())},
                {"contacts", Json::array()},
                {"subgroups", Json::array()}};
         // Tested after the id was drawn, so a refused title still uses one up.
         if (refusedGroupTitles.contains(QString::fromStdString(g["title"].get<std::string>())))
           return StubResponse::json(Json{{"detail", "This title is refused."}}, 400);
         // Parents are looked up among top-level groups only, which keeps the tree at the two
         // levels that `findGroup` and `describeMembers` walk.
         if (g["parent"] == 0) {
           groups << g;
         } else if (Json* parent = findById(groups, g["parent"].get<qint64>())) {
           (*parent)["subgroups"].push_back(g);
         }
         return StubResponse::json(g, 201);
       }));
  s.on("GET", path("/groups/" + id + "/"), guard([this](const RecordedRequest& r) {
         const Json* g = findById(groups, pathId(r, 1));
         return g ? StubResponse::json(*g) : relationship_fake::notFound();
       }));
  s.on("PATCH", path("/groups/" + id + "/"), guard([this](const RecordedRequest& r) {
         Json* g = findGroup(groups, pathId(r, 1));
         if (!g) return relationship_fake::notFound();
         // Changes the stored group only. The copies inside contacts keep their old fields until
         // the contact's "groups" is written again.
         merge(*g, r.json());
         return StubResponse::json(*g);
       }));
  s.on("DELETE", path("/groups/" + id + "/"), guard([this](const RecordedRequest& r) {
         // Comes before the id is looked at, so an unknown group is refused as well.
         if (refuseGroupDeletion)
           return StubResponse::json(Json{{"detail", "You may not delete this group."}}, 403);
         const qint64 group = pathId(r, 1);
         groups.removeIf([group](const Json& g) { return idOf(g) == group; });
         return relationship_fake::noContent();
       }));

  // Uses the default slice, so at most the first 100 tags are sent.
  s.on("GET", "/tags/", guard([this](const RecordedRequest&) {
         return StubResponse::json(relationship_fake::page(tags));
       }));
  s.on("POST", "/tags/", guard([this](const RecordedRequest& r) {
         const Json name = r.json().value("name", Json());
         // A name that isn't text skips the refusal list, since converting it to a string would
         // throw.
         if (name.is_string() &&
             refusedTagNames.contains(QString::fromStdString(name.get<std::string>())))
           return StubResponse::json(Json{{"detail", "This tag is refused."}}, 400);
         Json t{{"id", nextId()}, {"name", name}};
         tags << t;
         return StubResponse::json(t, 201);
       }));
  s.on("PATCH", path("/tags/" + id + "/"), guard([this](const RecordedRequest& r) {
         Json* t = findById(tags, pathId(r, 1));
         if (!t) return relationship_fake::notFound();
         // As with groups, contacts keep the tag as it was when they were linked.
         merge(*t, r.json());
         return StubResponse::json(*t);
       }));
  s.on("DELETE", path("/tags/" + id + "/"), guard([this](const RecordedRequest& r) {
         if (refuseTagDeletion)
           return StubResponse::json(Json{{"detail", "You may not delete this tag."}}, 403);
         const qint64 tag = pathId(r, 1);
         // Compared after the removal to choose between 204 and 404.
         const auto before = tags.size();
         tags.removeIf([tag](const Json& t) { return idOf(t) == tag; });
         return before == tags.size() ? relationship_fake::notFound()
                                      : relationship_fake::noContent();
       }));

  s.on("GET", "/reminders/", guard([this](const RecordedRequest&) {
         return StubResponse::json(relationship_fake::page(reminders));
       }));
  s.on("POST", "/reminders/", guard([this](const RecordedRequest& r) {
         Json body = r.json();
         // Only these fields are taken from the body; others are dropped, and those absent are
         // stored as null. A new reminder is active from the start.
         Json rem{{"id", nextId()},
                  {"datetime_start", body.value("datetime_start", Json())},
                  {"repetition_rule", body.value("repetition_rule", Json())},
                  {"name", body.value("name", Json())},
                  {"message", body.value("message", Json())},
                  {"status", "active"},
                  {"contact", body.value("contact", Json())},
                  {"parent_reminder", nullptr}};
         reminders << rem;
         return StubResponse::json(rem, 201);
       }));
  s.on("PATCH", path("/reminders/" + id + "/"), guard([this](const RecordedRequest& r) {
         Json* rem = findById(reminders, pathId(r, 1));
         if (!rem) return relationship_fake::notFound();
         merge(*rem, r.json());
         return StubResponse::json(*rem);
       }));
  s.on("DELETE", path("/reminders/" + id + "/"), guard([this](const RecordedRequest& r) {
         const qint64 reminder = pathId(r, 1);
         reminders.removeIf([reminder](const Json& x) { return idOf(x) == reminder; });
         return relationship_fake::noContent();
       }));

  s.on("POST", "/interactions/", guard([this](const RecordedRequest& r) {
         Json i = r.json();
         // The body is kept whole, apart from its id.
         i["id"] = nextId();
         interactions << i;
         return StubResponse::json(i, 201);
       }));
  s.on("PATCH", path("/interactions/" + id + "/"), guard([this](const RecordedRequest& r) {
         Json* i = findById(interactions, pathId(r, 1));
         if (!i) return relationship_fake::notFound();
         merge(*i, r.json());
         return StubResponse::json(*i);
       }));

  s.on("GET", "/users/current", guard([this](const RecordedRequest&) {
         // The member is null until seeded or set, and again after `reset`; a client then sees a
         // 404.
         return currentUser.is_object() ? StubResponse::json(currentUser)
                                        : relationship_fake::notFound();
       }));
  s.on("PATCH", path("/users/" + id + "/"), guard([this](const RecordedRequest& r) {
         // The id in the path isn't compared: the patch goes to the current member whichever id is
         // named.
         if (!currentUser.is_object()) return relationship_fake::notFound();
         Json patch = r.json();
         // The organisation is sent by name and answered as an object.
         if (patch.contains("organization") && patch["organization"].is_string()) {
           // Writes the name into the stored object, so the organisation's id survives. The key is
           // then erased, or the merge below would overwrite that object with the plain text.
           currentUser["organization"]["name"] = patch["organization"];
           patch.erase("organization");
         }
         merge(currentUser, patch);
         return StubResponse::json(currentUser);
       }));
  s.on("GET", "/users/qr-code-link/", guard([this](const RecordedRequest&) {
         return StubResponse::bytes(shareCode, "image/png");
       }));
  s.on("GET", "/users/notifications/", guard([this](const RecordedRequest&) {
         return StubResponse::json(relationship_fake::page(notifications));
       }));
  s.on("GET", "/statistics/home-summary/",
       guard([this](const RecordedRequest&) { return StubResponse::json(statistics); }));

  s.on("POST", "/attachments/", guard([this](const RecordedRequest& r) {
         // One id ties the record to both addresses: attachment 1001 gets "/files/1001" and
         // "/upload/1001" on the upload server.
         const qint64 attachment = nextId();
         Json a{
             {"id", attachment},
             {"file", toStd(uploads_->url(QStringLiteral("/files/%1").arg(attachment)).toString())},
             {"upload_url",
              toStd(uploads_->url(QStringLiteral("/upload/%1").arg(attachment)).toString())},
             {"file_name", r.json().value("file_name", Json())}};
         // Erased before storing, so a contact whose photo is linked to this attachment later
         // lacks the same keys.
         for (const auto& key : attachmentAnswerWithout) a.erase(toStd(key));
         attachments_.insert(attachment, a);
         return StubResponse::json(a, 201);
       }));
  // Not wrapped in `guard`: forced failures, stalls and token checks leave uploads alone, and a
  // test has to script this server itself to make one fail.
  uploads_->on("PUT", QRegularExpression("/upload/\\d+"), StubResponse::bytes({}, "text/plain"));
  // Registers the fields that belong to one member and change with `useMember`. A new per-member
  // field needs its own `keep` here. Switches such as `failStatus`, `stall` and the gates aren't
  // registered and so apply to every member, as do the attachments and the id counter.
  for (QList<Json>* list : {&contacts, &groups, &tags, &reminders, &interactions, &notifications})
    members_.keep(*list);
  members_.keep(currentUser);
  members_.keep(statistics, Json::object());
  for (QMap<qint64, QList<Json>>* map : {&connections, &leadContacts, &opportunityContacts})
    members_.keep(*map);
  members_.keep(shareCode);
  // Kept per member so that `guard` compares a request with its own member's token.
  members_.keep(applicationToken);
}

QString FakeRelationshipService::host() const {
  return QStringLiteral("127.0.0.1:%1").arg(server_->port());
}

QList<RecordedRequest> FakeRelationshipService::requestsTo(const QString& method,
                                                           const QString& path) const {
  // Matches the whole path: "/contacts/" doesn't find requests to "/contacts/101/".
  QList<RecordedRequest> out;
  for (const auto& r : server_->requests())
    if (r.method == method && r.path == path) out << r;
  return out;
}

void FakeRelationshipService::linkRecords(Json& contact) {
  const auto link = [&contact](const char* key, const std::function<const Json*(qint64)>& find) {
    // An absent key stays absent, so a patch that doesn't mention tags or groups can't clear them
    // through the later merge.
    if (!contact.contains(key) || !contact[key].is_array()) return;
    Json records = Json::array();
    for (const auto& entry : contact[key]) {
      // Entries that aren't whole numbers, full records included, are dropped along with unknown
      // ids: with the seeded tags, [4, 99] becomes the record of tag 4 alone.
      const Json* record = entry.is_number_integer() ? find(entry.get<qint64>()) : nullptr;
      // Stores a copy, which doesn't follow later edits of the tag or group.
      if (record) records.push_back(*record);
    }
    contact[key] = records;
  };
  link("tags", [this](qint64 id) { return findById(tags, id); });
  // Unlike tags, groups are searched in subgroups too, so a contact can join one.
  link("groups", [this](qint64 id) { return findGroup(groups, id); });
  // A photo arrives as the attachment's id and is answered as the attachment.
  if (contact.contains("photo") && contact["photo"].is_number_integer()) {
    // An id that no attachment has turns the photo into null instead of keeping the number.
    const auto stored = attachments_.find(contact["photo"].get<qint64>());
    contact["photo"] = stored != attachments_.end() ? *stored : Json(nullptr);
  }
}

void FakeRelationshipService::describeMembers(Json& group, bool withContacts) const {
  const qint64 id = idOf(group);
  QList<Json> members;
  // Counts by the same rule as the "/groups/{id}/contacts/" answer, so both agree on who is a
  // member.
  for (const auto& c : contacts)
    for (const auto& g : c.value("groups", Json::array()))
      if (idOf(g) == id) members << c;
  // As the service does: the group's size, and with "include=contacts" its first members
  // themselves in place of the ids it stores.
  if (!group.contains("contacts_count")) group["contacts_count"] = members.size();
  // `value` returns a copy, so assigning "contacts" further down doesn't alter what is tested
  // here.
  const Json& listed = group.value("contacts", Json::array());
  // Only a list that starts with an id is replaced; an empty one stays empty, and records a test
  // put there stay as they are.
  if (!withContacts || listed.empty() || !listed.front().is_number_integer()) return;
  Json rows = Json::array();
  // Five rows at most: a group of 7 members shows 5, while a count worked out above still says 7.
  for (qsizetype i = 0; i < members.size() && i < 5; ++i) rows.push_back(members[i]);
  group["contacts"] = rows;
}

void FakeRelationshipService::useMember(const QString& member) { members_.use(member); }

// The first id is 1001, clear of the seeded ones, and all kinds of record share the counter.
// `reset` doesn't rewind it, so an id from before a reset isn't given out again.
qint64 FakeRelationshipService::nextId() { return ++lastId_; }

// A new switch or list has to be cleared here as well, or it leaks into whatever runs next on the
// same fake.
void FakeRelationshipService::reset() {
  for (auto* list : {&contacts, &groups, &tags, &reminders, &interactions, &notifications})
    list->clear();
  currentUser = Json();
  statistics = Json::object();
  connections.clear();
  leadContacts.clear();
  opportunityContacts.clear();
  // This and the values below repeat the initial values in the class and have to change together
  // with them.
  groupPageSize = 2;
  failStatus.reset();
  detailsGate.reset();
  searchGate.reset();
  readGates.clear();
  failBody = Json{{"detail", "refused"}};
  stall = false;
  refuseGroupDeletion = false;
  refuseTagDeletion = false;
  refusedTagNames.clear();
  refusedGroupTitles.clear();
  attachmentAnswerWithout.clear();
  memberOf = nullptr;
  applicationToken.reset();
  foreignTokens.clear();
  members_.forgetOthers();
}

// Assigns only the fields named here; reminders, interactions and connections keep what they hold,
// so call `reset` first for a known start.
void FakeRelationshipService::seed() {
  currentUser = Json{{"id", "17"},
                     {"email", "ann@example.org"},
                     {"first_name", "Ann"},
                     {"last_name", "Lee"},
                     {"phone", "+40712345678"},
                     {"job_title", "Designer"},
                     {"organization", {{"id", 3}, {"name", "Tarvo"}}},
                     {"is_active", true},
                     {"date_joined", "2024-01-02T09:00:00Z"}};
  const Json family{{"id", 1},
                    {"title", "Family"},
                    {"parent", 0},
                    {"is_public", false},
                    {"user", "17"},
                    {"contacts", Json::array({101})},
                    {"subgroups", Json::array()}};
  const Json work{{"id", 2},
                  {"title", "Work"},
                  {"parent", 0},
                  {"is_public", true},
                  {"user", "17"},
                  {"contacts", Json::array({102})},
                  {"subgroups", Json::array({Json{{"id", 3},
                                                  {"title", "Design"},
                                                  {"parent", 2},
                                                  {"user", "17"},
                                                  {"contacts", Json::array()}}})}};
  groups = {family, work};
  tags = {Json{{"id", 4}, {"name", "Friends"}}, Json{{"id", 5}, {"name", "Mentor"}}};
  // Built after the groups and tags because it copies them: contact 101 is in group 1 with tag 4,
  // contact 102 in group 2 without tags.
  contacts = {Json{{"id", 101},
                   {"first_name", "Maria"},
                   {"last_name", "Popescu"},
                   {"phone", "+40711111111"},
                   {"groups", Json::array({family})},
                   {"tags", Json::array({tags[0]})},
                   {"created_at", "2024-05-01"}},
              Json{{"id", 102},
                   {"first_name", "Ion"},
                   {"last_name", "Rusu"},
                   {"phone", "+40722222222"},
                   {"groups", Json::array({work})},
                   {"crm_contact_id", 55}}};
  // The second one belongs to "99", so it lets a test check that someone else's notification is
  // told apart, and `handOver` leaves it alone.
  notifications = {Json{{"id", 1},
                        {"title", "Add Maria"},
                        {"body", "Keep in touch"},
                        {"user", "17"},
                        {"updated_at", "2024-06-01T10:00:00Z"}},
                   Json{{"id", 2}, {"title", "Other"}, {"body", "Not yours"}, {"user", "99"}}};
  // Fixed numbers, not counted from the lists: one active reminder is reported although none is
  // seeded.
  statistics = Json{{"all_relationships", 2}, {"active_reminders", 1}};
}

// Needs a current member, so `seed` comes first: reading the id of a null member throws.
void FakeRelationshipService::handOver(const std::string& memberId) {
  const Json from = currentUser.value("id", Json());
  const Json to = memberId;
  for (auto* list : {&contacts, &groups, &notifications, &reminders, &interactions})
    for (auto& item : *list) replaceOwner(item, from, to);
  // Sets the owner on contacts that had none, as the seeded ones do, which the replacement above
  // passes over.
  for (auto& contact : contacts) contact["user"] = to;
  currentUser["id"] = to;
}
