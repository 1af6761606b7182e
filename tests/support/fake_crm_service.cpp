/*
 * Plays a CRM over HTTP from in-memory records, so that what one request writes a later one reads
 * back. handle() takes a scripted answer first, then chooses the member, checks the authorization
 * and application headers, and matches the path; contacts, companies and leads are left to
 * records(). Paged lists are cut by page(). Bare ids in a change become nested objects in
 * crmTaskShape(), expandTaskReferences() and applyRecordChange(). The constructor hands the state
 * fields to members_, and useMember() switches between members, so the member has to be chosen
 * before a route touches those fields.
 */
#include "support/fake_crm_service.h"

#include <QRegularExpression>

namespace {
StubResponse crmNotFound(const RecordedRequest& r) {
  return StubResponse::json(Json{{"detail", "Not found."}, {"path", toStd(r.path)}}, 404);
}

// The value under `key`, or its "id" when it is an object.
Json crmIdOf(const Json& value) {
  if (value.is_object() && value.contains("id")) return value["id"];
  return value;
}

// Query values are text while ids may be numbers or text, so both are compared as text: 7, "7" and
// {"id": 7} match "7". A null or missing value matches nothing.
bool crmMatchesId(const Json& value, const QString& wanted) {
  const Json id = crmIdOf(value);
  if (id.is_number()) return QString::number(id.get<qint64>()) == wanted;
  if (id.is_string()) return fromStd(id.get<std::string>()) == wanted;
  return false;
}

void crmMerge(Json& target, const Json& changes) {
  // Replaces top-level keys whole: a nested object in `changes` is not merged into the old one,
  // and a null is stored as null.
  for (const auto& [key, value] : changes.items()) target[key] = value;
}

// A task as the service answers it: the ids a request sends come back as objects.
Json crmTaskShape(Json task) {
  for (const char* key :
       {"owner", "status", "priority", "lead", "opportunity", "contact", "company"}) {
    if (!task.contains(key)) continue;
    Json& value = task[key];
    // {"owner": 7} becomes {"owner": {"id": 7}}. Objects and nulls stay as they are, so a task
    // that was shaped before can pass through again.
    if (value.is_number() || value.is_string()) value = Json{{"id", value}};
  }
  return task;
}

QString crmDay(const Json& value) {
  return value.is_string() ? fromStd(value.get<std::string>()).left(10) : QString();
}
}  // namespace

// Lists the fields that belong to a member. The starting values given here are the ones reset()
// assigns, so a new state field or a changed default has to be entered in both places.
FakeCrmService::FakeCrmService() {
  members_.keep(domains, Json::array());
  members_.keep(options);
  members_.keep(countries);
  members_.keep(sourceAssets);
  members_.keep(customFields);
  members_.keep(fieldsByPipeline);
  members_.keep(activity);
  members_.keep(opportunities);
  members_.keep(products);
  members_.keep(statusesByPipeline);
  members_.keep(tasks);
  members_.keep(board, Json{{"columns", Json::array()}});
  members_.keep(conversations);
  members_.keep(messages);
  members_.keep(meetings);
  members_.keep(companyMeetings);
  members_.keep(contactMeetings);
  members_.keep(contacts);
  members_.keep(companies);
  members_.keep(leads);
  members_.keep(contactPermissions);
  members_.keep(leadStatusesByType);
  members_.keep(callsConfig, Json::object());
  members_.keep(profile, Json{{"id", 42}});
  members_.keep(viewConfigs, Json::object());
  members_.keep(nextId, qint64(1000));
  members_.keep(applicationToken);
}

// The unnamed member is made current before the others are dropped, so that the clearing below
// works on the fields that remain in use.
void FakeCrmService::reset() {
  useMember(QString());
  members_.forgetOthers();
  clearScripts();
  server_->clearRequests();
  alwaysNext.clear();
  domains = Json::array();
  options.clear();
  countries.clear();
  sourceAssets.clear();
  customFields.clear();
  fieldsByPipeline.clear();
  activity.clear();
  opportunities.clear();
  products.clear();
  statusesByPipeline.clear();
  tasks.clear();
  board = Json{{"columns", Json::array()}};
  conversations.clear();
  messages.clear();
  meetings.clear();
  companyMeetings.clear();
  contactMeetings.clear();
  contacts.clear();
  companies.clear();
  leads.clear();
  contactPermissions.clear();
  leadStatusesByType.clear();
  callsConfig = Json::object();
  profile = Json{{"id", 42}};
  viewConfigs = Json::object();
  nextId = 1000;
}

void FakeCrmService::useMember(const QString& member) { members_.use(member); }

// Cuts one page out of `items` and names its neighbours by number; "count" is the length of the
// full list. `path` serves the lookup in `alwaysNext` and has no leading slash, since the callers
// strip it.
Json FakeCrmService::page(const QList<Json>& items, const RecordedRequest& r, int defaultSize,
                          const QString& path) const {
  const int size = r.hasQuery("per_page") ? r.queryValue("per_page").toInt() : defaultSize;
  const int number = r.hasQuery("page") ? r.queryValue("page").toInt() : 1;
  Json results = Json::array();
  // With 3 items and a size of 2, page 2 covers indexes 2 and 3 and gives one result. Page 0 or an
  // unreadable number gives an empty list.
  for (int i = (number - 1) * size; number >= 1 && i < number * size && i < items.size(); ++i)
    results.push_back(items[i]);
  // For those 3 items page 1 has 2 < 3 and names page 2, while page 2 has 4 < 3, which is false,
  // so "next" is null. A path in `alwaysNext` names a further page even past the end of the list.
  const bool more = alwaysNext.contains(path) || (number >= 1 && number * size < items.size());
  return Json{{"count", items.size()},
              {"next", more ? Json(number + 1) : Json()},
              {"previous", number > 1 ? Json(number - 1) : Json()},
              {"results", results}};
}

StubResponse FakeCrmService::handle(const RecordedRequest& r) {
  // Scripted answers come before the member and header checks, so a test can script a route
  // whatever credentials the request carries, and the member in use does not change.
  if (auto answer = scripted(r)) return *answer;
  // The member is switched before anything below reads a field, because those fields hold the
  // state of the member in use.
  if (memberOf) useMember(memberOf(r));
  if (acceptsAuthorization && !acceptsAuthorization(r.header("Authorization")))
    return StubResponse::json(Json{{"code", "token_not_valid"}}, 401);
  // The call recorder's configuration is read with the member's access token alone.
  if (r.method == QLatin1String("GET") &&
      r.path == QLatin1String("/integrations/tarvo-calls/config"))
    return StubResponse::json(callsConfig);
  if (applicationToken && r.header("SAAS-APP-TOKEN") != applicationToken->toUtf8())
    return StubResponse::json(Json{{"detail", "unknown application"}}, 403);

  // Without the leading slash, "/opportunities/12/move" splits into "opportunities", "12" and
  // "move", so part 1 is the record id. A trailing slash stays and matters in the comparison with
  // "custom-fields/".
  const QString path = r.path.mid(1);
  const QStringList parts = path.split('/');
  const bool get = r.method == QLatin1String("GET");
  auto id = [&](int i) { return parts.value(i).toLongLong(); };

  // ---- Lifecycle, options, custom fields, activity ----
  if (get && path == QLatin1String("lifecycle/domains")) return StubResponse::json(domains);
  // ---- Saved views: one configuration per record kind, the saved keys merged into it ----
  if (get && path == QLatin1String("users/profile")) return StubResponse::json(profile);
  if (get && path == QLatin1String("view-settings/resolved")) {
    const std::string entity = toStd(r.queryValue("entity"));
    return StubResponse::json(
        Json{{"config", viewConfigs.contains(entity) ? viewConfigs[entity] : Json::object()}});
  }
  if (r.method == QLatin1String("POST") && path == QLatin1String("view-settings/save")) {
    const Json body = r.json();
    const std::string entity = body.value("entity", std::string());
    if (!viewConfigs.contains(entity)) viewConfigs[entity] = Json::object();
    if (body.contains("config") && body["config"].is_object())
      for (const auto& [key, value] : body["config"].items()) viewConfigs[entity][key] = value;
    return StubResponse::json(Json{{"config", viewConfigs[entity]}});
  }
  // `options` is keyed by the whole path, such as "tags/list" or "users/list", and stands before
  // the routes below, so an entry under one of their paths answers a GET in their place.
  if (get && options.contains(path)) return StubResponse::json(page(options[path], r, 200, path));
  if (get && path == QLatin1String("countries"))
    return StubResponse::json(page(countries, r, 200, path));
  if (get && path == QLatin1String("integrations/source-assets"))
    return StubResponse::json(page(sourceAssets, r, 200, path));
  if (get && path == QLatin1String("custom-fields/"))
    return StubResponse::json(page(customFields.value(r.queryValue("entity_type")), r, 200, path));
  if (get && path == QLatin1String("custom-fields/by-pipeline/"))
    return StubResponse::json(fieldsByPipeline.value(r.queryValue("pipeline").toLongLong(),
                                                     Json{{"fields", Json::object()}}));
  if (get && path == QLatin1String("logs/inbox/feed")) {
    // An entry without a category text passes whatever was asked. With "a,b" the entries of both
    // categories are kept; without the parameter the split gives one empty name, which leaves the
    // entries with no category or an empty one.
    const QStringList wanted = r.queryValue("category").split(',');
    QList<Json> items;
    for (const auto& entry : activity)
      if (!entry.contains("category") || !entry["category"].is_string() ||
          wanted.contains(fromStd(entry["category"].get<std::string>())))
        items << entry;
    return StubResponse::json(page(items, r, 20, path));
  }

  // ---- Opportunities ----
  if (parts.value(0) == QLatin1String("opportunities")) {
    if (get && path == QLatin1String("opportunities")) {
      const QString pipeline = r.queryValue("pipeline");
      QList<Json> items;
      // value() returns a copy, so reading ["pipeline"] from a deal without a status creates the
      // null key in the copy and not in the stored deal. Such a deal matches no pipeline and
      // appears just in the unfiltered list.
      for (const auto& o : opportunities)
        if (pipeline.isNull() || crmMatchesId(o.value("status", Json())["pipeline"], pipeline))
          items << o;
      return StubResponse::json(page(items, r, 50, path));
    }
    if (get && path == QLatin1String("opportunities/products"))
      return StubResponse::json(
          Json{{"results", Json(products.value(r.queryValue("opportunity").toLongLong()))}});
    if (r.method == QLatin1String("POST") && path == QLatin1String("opportunities")) {
      Json body = r.json();
      // The first pair raises the counter and the second uses it, so with the counter at 1000 the
      // deal gets id 1001 and "OPP-1001". Tasks and checklist items draw from the same counter.
      Json created{{"id", ++nextId},
                   {"opportunity_number", toStd(QStringLiteral("OPP-%1").arg(nextId))}};
      crmMerge(created, body);
      // A deal created without a name is known by its number.
      if (!created.contains("name")) created["name"] = created["opportunity_number"];
      // The request's flat ids move into the shape the pipeline filter reads: status 5 and
      // pipeline 2 become {"id": 5, "pipeline": {"id": 2}}.
      if (body.contains("status"))
        created["status"] = Json{{"id", body["status"]},
                                 {"pipeline", Json{{"id", body.value("pipeline", Json())}}}};
      else
        created.erase("status");
      opportunities.insert(nextId, created);
      return StubResponse::json(created, 201);
    }
    // Tested first because operator[] would create the deal. The reference below points into the
    // map, so changes to `o` are stored without another insert.
    if (parts.size() >= 2 && opportunities.contains(id(1))) {
      Json& o = opportunities[id(1)];
      if (get && parts.size() == 2) return StubResponse::json(o);
      if (r.method == QLatin1String("POST") && parts.value(2) == QLatin1String("move")) {
        const Json body = r.json();
        // Starts from the old status so that keys a stage does not carry survive the move. An id
        // that no stage in `domains` has changes the id alone.
        Json status = o.value("status", Json::object());
        if (!status.is_object()) status = Json::object();
        status["id"] = body.value("status", Json());
        // The stage's own name, kind, colour and pipeline, as the service would read them back.
        for (const auto& domain : domains)
          for (const auto& pipeline : domain.value("pipelines", Json::array()))
            for (const auto& stage : pipeline.value("stages", Json::array()))
              if (stage.value("id", Json()) == status["id"]) {
                for (const char* key : {"name", "kind", "color"})
                  if (stage.contains(key)) status[key] = stage[key];
                status["pipeline"] = Json{{"id", pipeline.value("id", Json())},
                                          {"name", pipeline.value("name", Json())}};
              }
        o["status"] = status;
        if (body.contains("reason")) {
          o["reason"] = Json{{"id", body["reason"]}};
          for (const auto& reason : options.value(QStringLiteral("reasons/list")))
            if (reason.value("key", Json()) == body["reason"])
              o["reason"]["name"] = reason.value("label", Json());
        }
        return StubResponse::json(Json{{"ok", true}});
      }
      if (r.method == QLatin1String("PATCH") && parts.size() == 2) {
        crmMerge(o, r.json());
        // A linked contact or company is sent as its id and read back as the record.
        for (const auto& [key, records] :
             {std::pair{"contact", &contacts}, std::pair{"company", &companies}}) {
          // Acts on a number that names a stored record; another value stays as sent. The record
          // is copied in, so a later change to the contact does not reach this deal.
          const Json linked = o.value(key, Json());
          if (linked.is_number() && records->contains(linked.get<qint64>()))
            o[key] = records->value(linked.get<qint64>());
        }
        return StubResponse::json(o);
      }
      if (r.method == QLatin1String("PATCH") &&
          parts.value(2) == QLatin1String("custom-field-values")) {
        o["custom_field_values_sent"] = r.json().value("custom_field_values", Json::array());
        return StubResponse::json(Json{{"ok", true}});
      }
    }
    return crmNotFound(r);
  }
  if (get && path == QLatin1String("opportunities-statuses/list"))
    return StubResponse::json(statusesByPipeline.value(r.queryValue("pipeline").toLongLong(),
                                                       Json{{"results", Json::array()}}));

  // ---- Tasks ----
  if (get && path == QLatin1String("v2/tasks/board")) return StubResponse::json(board);
  if (parts.value(0) == QLatin1String("tasks")) {
    if (get && parts.size() == 1) {
      QList<Json> items;
      for (const auto& t : tasks) {
        bool keep = true;
        for (const char* key : {"owner", "opportunity", "contact", "company", "lead"})
          if (r.hasQuery(QLatin1String(key)))
            keep = keep && crmMatchesId(t.value(key, Json()), r.queryValue(QLatin1String(key)));
        if (keep) items << t;
      }
      return StubResponse::json(page(items, r, 50, path));
    }
    if (r.method == QLatin1String("POST") && parts.size() == 1) {
      Json created{{"id", ++nextId}};
      crmMerge(created, r.json());
      created = crmTaskShape(created);
      tasks.insert(nextId, created);
      return StubResponse::json(created, 201);
    }
    if (parts.size() >= 2 && tasks.contains(id(1))) {
      Json& t = tasks[id(1)];
      if (get && parts.size() == 2) return StubResponse::json(t);
      if (r.method == QLatin1String("PATCH") && parts.size() == 2) {
        crmMerge(t, r.json());
        t = crmTaskShape(t);
        // Needs the shaped task, because it looks for objects that have an id and no name.
        expandTaskReferences(t);
        return StubResponse::json(t);
      }
      if (r.method == QLatin1String("POST") && parts.value(2) == QLatin1String("checklist-items")) {
        // The service takes the position as its decimal quantities travel: a JSON text of a
        // decimal number with twenty digits after the point ("3.00000000000000000000").
        static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]{20}$"));
        const Json body = r.json();
        if (!body.is_object() || !body.contains("order") || !body["order"].is_string() ||
            !decimal.match(fromStd(body["order"].get<std::string>())).hasMatch())
          return StubResponse::json(Json{{"order", Json::array({"A valid number is required."})}},
                                    400);
        Json item{{"id", ++nextId}};
        crmMerge(item, r.json());
        // push_back() throws on a value that is neither an array nor null, so anything but an
        // array is replaced by an empty list first.
        if (!t.contains("checklist_items") || !t["checklist_items"].is_array())
          t["checklist_items"] = Json::array();
        t["checklist_items"].push_back(item);
        return StubResponse::json(item, 201);
      }
    }
    return crmNotFound(r);
  }

  // ---- Inbox ----
  if (get && path == QLatin1String("integrations/conversations")) {
    QList<Json> items;
    const QString search = r.queryValue("search");
    const QString state = r.queryValue("state");
    for (const auto& c : conversations) {
      const QString title = fromStd(c.value("title", std::string()));
      if (!search.isNull() && !title.contains(search, Qt::CaseInsensitive)) continue;
      if (!state.isNull() && fromStd(c.value("state", std::string("open"))) != state) continue;
      items << c;
    }
    Json answer = page(items, r, 20, path);
    answer.erase("count");
    return StubResponse::json(answer);
  }
  if (get && parts.size() == 3 && parts[0] == QLatin1String("integrations") &&
      parts[2] == QLatin1String("messages")) {
    const QString identity = r.queryValue("identity");
    bool known = false;
    // One conversation has to match both the identity in the query and the channel in the path,
    // which is compared in its percent-encoded form. A known conversation without messages gives
    // an empty page, not a 404.
    for (const auto& c : conversations)
      known |=
          fromStd(c.value("conversation_id", std::string())) == identity &&
          QUrl::toPercentEncoding(fromStd(c.value("channel", std::string()))) == parts[1].toUtf8();
    if (!known) return crmNotFound(r);
    Json answer = page(messages.value(identity), r, 20, path);
    // Here "next" becomes a full address on this server in place of the page number, ending for
    // instance in "&page=2". On the last page it is null and is left so.
    if (answer["next"].is_number())
      answer["next"] = toStd(server_
                                 ->url(QStringLiteral("/%1?identity=%2&page=%3")
                                           .arg(path, identity)
                                           .arg(answer["next"].get<int>()))
                                 .toString());
    answer.erase("count");
    answer.erase("previous");
    return StubResponse::json(answer);
  }

  // ---- Meetings ----
  if (get && path == QLatin1String("meetings")) {
    QList<Json> items;
    if (r.hasQuery("opportunity")) {
      for (const auto& m : meetings)
        if (crmMatchesId(m.value("opportunity", Json()), r.queryValue("opportunity"))) items << m;
    } else {
      // ISO days compare as text and both bounds are included. The two belong together: without
      // `date_to` the bound is empty and each dated meeting lies after it. Meetings without a
      // start pass the date test.
      const QString from = r.queryValue("date_from"), to = r.queryValue("date_to");
      for (const auto& m : meetings) {
        const QString day = crmDay(m.value("starts_at", Json()));
        if (!day.isEmpty() && (day < from || day > to)) continue;
        if (r.hasQuery("owner") &&
            !crmMatchesId(m.value("organizer", Json()), r.queryValue("owner")))
          continue;
        items << m;
      }
    }
    return StubResponse::json(page(items, r, 200, path));
  }
  if (get && parts.size() == 3 && parts[2] == QLatin1String("meetings")) {
    if (parts[0] == QLatin1String("companies"))
      return StubResponse::json(page(companyMeetings.value(id(1)), r, 100, path));
    if (parts[0] == QLatin1String("contacts"))
      return StubResponse::json(page(contactMeetings.value(id(1)), r, 100, path));
  }

  // ---- Records ----
  if (auto answer = records(r)) return *answer;
  return crmNotFound(r);
}

// Turns a PATCH body into what a later read shows, key by key. A key with no rule of its own, or
// whose value has another type than its rule expects, is stored as sent, so a null status is
// stored as null.
void FakeCrmService::applyRecordChange(Json& record, const Json& body) const {
  // An id with no matching option gives {"id": key} without a name. JSON equality keeps 7 and "7"
  // apart, so the caller has to pass the type the option's key has.
  auto optionNamed = [&](const char* list, const Json& key) {
    for (const auto& option : options.value(QLatin1String(list)))
      if (option.value("key", Json()) == key)
        return Json{{"id", key}, {"name", option.value("label", Json())}};
    return Json{{"id", key}};
  };
  for (const auto& [key, value] : body.items()) {
    if (key == "tags" && value.is_array()) {
      Json tags = Json::array();
      for (const auto& id : value) tags.push_back(optionNamed("tags/list", id));
      record["tags"] = tags;
    } else if (key == "company_ids" && value.is_array()) {
      Json list = Json::array();
      for (const auto& id : value) {
        const qint64 companyId = id.is_number() ? id.get<qint64>() : 0;
        list.push_back(companies.contains(companyId) ? companies[companyId] : Json{{"id", id}});
      }
      record["companies"] = list;
      // The first company of the list is also the record's main one. An empty list empties
      // "companies" and leaves "company" as it was.
      if (!list.empty()) record["company"] = list.front();
    } else if (key == "contact" && value.is_object()) {
      const Json id = value.value("id", Json());
      const qint64 contactId = id.is_number() ? id.get<qint64>() : 0;
      record["contact"] = contacts.contains(contactId) ? contacts[contactId] : value;
    } else if (key == "company" && value.is_number()) {
      // A lead's company goes out as its id and is read back whole.
      const qint64 companyId = value.get<qint64>();
      record["company"] =
          companies.contains(companyId) ? companies[companyId] : Json{{"id", value}};
    } else if (key == "status" && (value.is_number() || value.is_string())) {
      Json status = Json{{"id", value}};
      // The lists are keyed by lead type while the value is an id alone, so the lists of all types
      // are searched for it.
      for (const auto& answer : leadStatusesByType)
        for (const auto& option : answer.value("results", Json::array()))
          if (option.value("key", Json()) == value) {
            status["name"] = option.value("label", Json());
            if (option.contains("color")) status["color"] = option["color"];
          }
      // Carries these two keys over from the old status, which therefore has to be read before it
      // is replaced below.
      if (record.contains("status") && record["status"].is_object())
        for (const char* k : {"lead_type", "pipeline"})
          if (record["status"].contains(k)) status[k] = record["status"][k];
      record["status"] = status;
    } else if ((key == "responsible" || key == "owner") && value.is_string()) {
      // The user id arrives as text but option keys may be numbers: "42" is looked up as 42, and a
      // text that is no number is looked up unchanged.
      bool numeric = false;
      const qint64 userId = fromStd(value.get<std::string>()).toLongLong(&numeric);
      record[key] = optionNamed("users/list", numeric ? Json(userId) : value);
    } else if (key == "phone_numbers" && value.is_array()) {
      Json list = value;
      // Phone numbers without an id get 501, 502 and so on, in list order; ids that were sent
      // stay.
      qint64 next = 1;
      for (auto& phone : list)
        if (!phone.contains("id")) phone["id"] = 500 + next++;
      record[key] = list;
    } else {
      record[key] = value;
    }
  }
}

std::optional<StubResponse> FakeCrmService::records(const RecordedRequest& r) {
  const QString path = r.path.mid(1);
  const QStringList parts = path.split('/');
  const bool get = r.method == QLatin1String("GET");
  auto id = [&](int i) { return parts.value(i).toLongLong(); };
  if (get && parts.size() == 4 && parts[0] == QLatin1String("gdpr") &&
      contactPermissions.contains(id(2)))
    return StubResponse::json(contactPermissions[id(2)]);
  if (get && path == QLatin1String("leads-statuses/list"))
    return StubResponse::json(leadStatusesByType.value(r.queryValue("lead_type").toLongLong(),
                                                       Json{{"results", Json::array()}}));
  for (auto* kind : {&contacts, &companies, &leads}) {
    const char* name = kind == &contacts ? "contacts" : kind == &companies ? "companies" : "leads";
    if (parts.value(0) != QLatin1String(name)) continue;
    if (get && parts.size() == 1) {
      const QString search = r.queryValue("search");
      QList<Json> items;
      // Searches the record's whole JSON text, so key names match as well as values, and case does
      // not count.
      for (const auto& record : *kind)
        if (search.isNull() ||
            QString::fromStdString(record.dump()).contains(search, Qt::CaseInsensitive))
          items << record;
      return StubResponse::json(page(items, r, 50, path));
    }
    if (parts.size() < 2 || !kind->contains(id(1))) return std::nullopt;
    Json& record = (*kind)[id(1)];
    if (get && parts.size() == 2) return StubResponse::json(record);
    if (r.method == QLatin1String("PATCH") && parts.size() == 2) {
      applyRecordChange(record, r.json());
      return StubResponse::json(record);
    }
    if (r.method == QLatin1String("PATCH") &&
        parts.value(2) == QLatin1String("custom-field-values")) {
      record["custom_field_values_sent"] = r.json().value("custom_field_values", Json::array());
      return StubResponse::json(Json{{"ok", true}});
    }
    if (r.method == QLatin1String("POST") && parts.value(2) == QLatin1String("detach-contact")) {
      // The ids are compared as JSON, so 5 does not detach a contact stored under "5". Without a
      // match nothing changes and the answer is the same.
      const Json wanted = r.json().value("contact_id", Json());
      if (record.contains("contact") && crmIdOf(record["contact"]) == wanted)
        record.erase("contact");
      return StubResponse::json(Json{{"ok", true}});
    }
  }
  return std::nullopt;
}

void FakeCrmService::expandTaskReferences(Json& task) const {
  // A changed status or priority comes back whole, as another task or the board holds it; a
  // changed owner with the name of the CRM's user list.
  for (const char* key : {"status", "priority"}) {
    if (!task.contains(key) || !task[key].is_object() || task[key].contains("name")) continue;
    const Json id = task[key].value("id", Json());
    // At the call in handle(), `task` is itself an entry of `tasks`. Its own value has no name
    // yet, so it cannot be taken as the source.
    for (const auto& other : tasks)
      if (other.contains(key) && other[key].is_object() && other[key].value("id", Json()) == id &&
          other[key].contains("name"))
        task[key] = other[key];
    // The board is asked second: a column is used just when no task gave a name. Column key 3 with
    // the label "Doing" gives {"id": 3, "name": "Doing"} plus code and color.
    for (const auto& column : board.value("columns", Json::array()))
      if (column.value("key", Json()) == id && !task[key].contains("name"))
        task[key] = Json{{"id", id},
                         {"name", column.value("label", std::string())},
                         {"code", column.value("code", Json())},
                         {"color", column.value("color", Json())}};
  }
  if (task.contains("owner") && task["owner"].is_object() && !task["owner"].contains("name")) {
    // Ids are compared as text, because a request may send the owner as "42" while the user list
    // holds 42. A user that is not listed leaves the owner without a name.
    const QString id = task["owner"]["id"].is_string()
                           ? fromStd(task["owner"]["id"].get<std::string>())
                           : QString::number(task["owner"].value("id", qint64(0)));
    for (const auto& user : options.value(QStringLiteral("users/list")))
      if (QString::number(user.value("key", qint64(0))) == id)
        task["owner"]["name"] = user.value("label", std::string());
  }
}
