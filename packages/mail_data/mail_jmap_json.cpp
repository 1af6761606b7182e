/*
 * Builds JMAP method calls and reads their replies. Calls are linked by fixed ids: `wholeEmailGet`
 * is call "g", and `threadSizesCall` takes its thread ids from the result of "g", so it must
 * follow that call in the same request. On the way back `reply` picks an answer by id, and `at`,
 * `text` and `objectsIn` give empty values for missing members, so lookups can be nested without
 * checks.
 */
#include "mail_data/mail_jmap_json.h"

namespace mail_jmap {

namespace {
// 1 MiB for each body value; the server truncates longer ones.
constexpr qint64 kMaxBodyValueBytes = 1048576;
// The null that `at` and `reply` return by reference when nothing is found; it is static so that
// the reference stays valid.
const Json kNothing;
}  // namespace

// A found member is returned as a reference into `object`, so it must not outlive that object or
// be kept across a change to it.
const Json& at(const Json& object, const char* key) {
  if (!object.is_object()) return kNothing;
  const auto it = object.find(key);
  return it == object.end() ? kNothing : *it;
}

const Json& reply(const JmapResponses& responses, const char* id) {
  const auto it = responses.constFind(QString::fromLatin1(id));
  return it == responses.cend() ? kNothing : *it;
}

QList<Json> objectsIn(const Json& array) {
  QList<Json> out;
  if (!array.is_array()) return out;
  for (const auto& item : array)
    if (item.is_object()) out << item;
  return out;
}

QString text(const Json& value) {
  return value.is_string() ? fromStd(value.get<std::string>()) : QString();
}

qint64 count(const Json& value) { return lenientInteger(value).value_or(0); }

Json ref(const char* resultOf, const char* name, const char* path) {
  return Json{{"resultOf", resultOf}, {"name", name}, {"path", path}};
}

Json call(const char* method, Json arguments, const char* id) {
  return Json::array({method, std::move(arguments), id});
}

Json listProperties() {
  return Json::array({"id", "threadId", "mailboxIds", "keywords", "from", "to", "cc", "subject",
                      "receivedAt", "sentAt", "preview", "hasAttachment", "attachments",
                      "textBody"});
}

Json bodyProperties() {
  return Json::array({"partId", "blobId", "size", "name", "type", "disposition", "cid"});
}

// `idsKey` is "ids" for a literal list, or "#ids" when `ids` is a result reference made by `ref`;
// JMAP tells the two apart by the "#".
Json wholeEmailGet(const std::string& account, const char* idsKey, Json ids) {
  Json properties = listProperties();
  for (const char* p : {"textBody", "htmlBody", "bodyValues"}) properties.push_back(p);
  return call("Email/get",
              Json{{"accountId", account},
                   {idsKey, std::move(ids)},
                   {"properties", std::move(properties)},
                   {"fetchTextBodyValues", true},
                   {"fetchHTMLBodyValues", true},
                   {"maxBodyValueBytes", kMaxBodyValueBytes}},
              "g");
}

Json inFolder(const QString& folderId) {
  if (folderId == QLatin1String("starred")) return Json{{"hasKeyword", "$flagged"}};
  return Json{{"inMailbox", toStd(folderId)}};
}

// The "*" in the path collects the threadId of each listed message, so the threads need not be
// known before the request is sent.
Json threadSizesCall(const QString& account) {
  return call(
      "Thread/get",
      Json{{"accountId", toStd(account)}, {"#ids", ref("g", "Email/get", "/list/*/threadId")}},
      "t");
}

// A thread with the emailIds ["a", "b", "c"] is stored as 3, and one without an id array as 0. If
// a thread id repeats, the later entry wins.
QHash<QString, qint64> sizesOf(const Json& threadReply) {
  QHash<QString, qint64> sizes;
  for (const auto& thread : objectsIn(at(threadReply, "list"))) {
    const Json& ids = at(thread, "emailIds");
    sizes.insert(text(at(thread, "id")), ids.is_array() ? qint64(ids.size()) : 0);
  }
  return sizes;
}

Json addressJson(const MailAddressEntity& a) {
  Json out = Json::object();
  // A name that is blank after trimming is left out instead of being sent as an empty string; the
  // email is written unchanged.
  const QString name = trimMailText(a.name);
  if (!name.isEmpty()) out["name"] = toStd(name);
  out["email"] = toStd(a.email);
  return out;
}

QDateTime parseSendAt(const Json& value) {
  if (!value.is_string()) return {};
  const QDateTime d = QDateTime::fromString(text(value), Qt::ISODateWithMs);
  // The instant stays the same and only its zone changes: 09:00Z becomes 10:00 where local time is
  // one hour ahead.
  return d.isValid() ? d.toLocalTime() : QDateTime();
}

}  // namespace mail_jmap
