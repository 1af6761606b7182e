// Lenient readers of the free-form parts of a message: they accept several shapes of the same data
// and never fail.
#include "conversation_data/models/chat_dtos.h"

#include "common/parser.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Returns null for a non-object too, so callers can look up a key without checking the shape
// first. The pointer leads into o and lives no longer than it does.
const Json* member(const Json& o, const char* key) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}
// One shared null with static lifetime, so that at() can return a reference even when the key is
// missing.
const Json& nullJson() {
  static const Json n = nullptr;
  return n;
}
// A missing key and a non-object both give JSON null, which lets lookups be nested, as in
// at(at(voter, "user"), "sso_id").
const Json& at(const Json& o, const char* key) {
  const Json* v = member(o, key);
  return v ? *v : nullJson();
}
// An explicit null counts as absent, so the key loops below move on to the next name.
bool isPresent(const Json& o, const char* key) {
  const Json* v = member(o, key);
  return v && !v->is_null();
}

// A number as its integer part; anything else as text, parsed; 0 when that fails.
qint64 pollInteger(const Json& v) {
  // Truncation goes towards zero: 3.9 gives 3 and -3.9 gives -3. The text "7" gives 7, but "7.5"
  // is not a whole number and gives 0.
  if (v.is_number()) return qint64(std::trunc(v.get<double>()));
  const QString text = v.is_null() ? QString() : textForm(v);
  bool ok = false;
  const qint64 n = text.toLongLong(&ok);
  return ok ? n : 0;
}

std::optional<QDateTime> pollTime(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  return toLocalDateTime(fromStd(v.get<std::string>()));
}

QString plainText(const Json& v) { return v.is_null() ? QString() : textForm(v); }

// A voter may be a bare name, a person, or an object wrapping the person in "user". A blank
// display name falls through to first and last name, where the final trim removes the joining
// space if one is missing: no first name and "Lee" gives "Lee".
QString nameOf(const Json& voter) {
  if (!voter.is_object()) return voter.is_null() ? QString() : textForm(voter);
  const Json& person = at(voter, "user").is_object() ? at(voter, "user") : voter;
  QString display = plainText(at(person, "display_name")).trimmed();
  if (!display.isEmpty()) return display;
  return (plainText(at(person, "first_name")) + ' ' + plainText(at(person, "last_name"))).trimmed();
}

// The notes' text of a value: a text trimmed; an object's "text", else "title", else "summary".
QString notesText(const Json& v) {
  if (v.is_string()) return fromStd(v.get<std::string>()).trimmed();
  if (v.is_object()) {
    // The first key that is not null decides, even if its text turns out empty: {"text": "",
    // "title": "A"} gives an empty text. The recursion unwraps nested objects, so {"text":
    // {"title": "A"}} gives "A".
    for (const char* key : {"text", "title", "summary"})
      if (isPresent(v, key)) return notesText(at(v, key));
  }
  return {};
}

QStringList notesTextList(const Json& v) {
  QStringList out;
  if (!v.is_array()) return out;
  for (const auto& item : v) {
    // Items without any usable text are left out, so the list can be shorter than the array.
    const QString t = notesText(item);
    if (!t.isEmpty()) out << t;
  }
  return out;
}

// Returns none rather than 0 for an unreadable value, so the caller can leave its field unset. "
// 90 " gives 90, "90s" gives none.
std::optional<qint64> notesInteger(const Json& v) {
  if (v.is_number()) return qint64(std::trunc(v.get<double>()));
  if (v.is_string()) {
    bool ok = false;
    const qint64 n = fromStd(v.get<std::string>()).trimmed().toLongLong(&ok);
    if (ok) return n;
  }
  return std::nullopt;
}

// Without trim an empty text is kept as a value; with trim a blank one becomes none.
std::optional<QString> optionalTextForm(const Json& v, bool trim) {
  if (v.is_null()) return std::nullopt;
  QString t = textForm(v);
  if (trim) {
    t = t.trimmed();
    if (t.isEmpty()) return std::nullopt;
  }
  return t;
}

}  // namespace

std::optional<PollEntity> pollFrom(const std::optional<Json>& poll) {
  if (!poll || !poll->is_object()) return std::nullopt;
  const Json& p = *poll;
  PollEntity e;
  e.question = at(p, "question").is_string() ? fromStd(at(p, "question").get<std::string>())
                                             : plainText(at(p, "question"));
  // The type check comes first because get<bool>() throws on other types. A text "true" therefore
  // counts as false.
  e.anonymous = at(p, "anonymous").is_boolean() && at(p, "anonymous").get<bool>();
  e.multiple = at(p, "multiple").is_boolean() && at(p, "multiple").get<bool>();
  e.closesAt = pollTime(at(p, "closes_at"));
  e.closedAt = pollTime(at(p, "closed_at"));
  e.totalVoters = pollInteger(at(p, "total_voters"));
  if (at(p, "my_votes").is_array())
    for (const auto& v : at(p, "my_votes"))
      e.myVotes << pollInteger(v.is_object() ? at(v, "id") : v);
  if (at(p, "options").is_array()) {
    qint64 position = 0;
    for (const auto& o : at(p, "options")) {
      // The position advances before the shape check, so a skipped entry still uses up its number.
      // In ["x", {"text": "A"}] the option A has index 1, which becomes its id when it brings
      // none.
      const qint64 index = position++;
      if (!o.is_object()) continue;
      PollOptionEntity option;
      option.id = isPresent(o, "id") ? pollInteger(at(o, "id")) : index;
      option.text = plainText(at(o, "text"));
      option.votes = pollInteger(at(o, "votes"));
      if (at(o, "voters").is_array()) {
        for (const auto& voter : at(o, "voters")) {
          const QString name = nameOf(voter);
          // Names and ids are collected independently: a bare name adds no id, and a nameless
          // person can add just an id. The two lists must not be paired by index.
          if (!name.isEmpty()) option.voterNames << name;
          if (voter.is_object()) {
            const Json& sso = at(voter, "user").is_object() ? at(at(voter, "user"), "sso_id")
                                                            : at(voter, "sso_id");
            if (!sso.is_null()) option.voterIds << textForm(sso);
          }
        }
      }
      e.options << option;
    }
  }
  return e;
}

std::optional<MessagePinEntity> pinFrom(const Json& pinned) {
  // Null and false mean not pinned. Any other non-object, such as true, means pinned with no
  // details known, hence the empty pin below.
  if (pinned.is_null() || (pinned.is_boolean() && !pinned.get<bool>())) return std::nullopt;
  if (!pinned.is_object()) return MessagePinEntity{};
  MessagePinEntity pin;
  // The first key present settles the time, even if its value cannot be read as one; later keys
  // are not tried.
  for (const char* key : {"pinned_at", "at", "created_at"}) {
    if (!isPresent(pinned, key)) continue;
    pin.pinnedAt = pollTime(at(pinned, key));
    break;
  }
  for (const char* key : {"pinned_by", "by", "user"}) {
    if (!isPresent(pinned, key)) continue;
    const Json& user = at(pinned, key);
    QString name;
    if (user.is_object()) {
      // Unlike in nameOf, a display name that is present but blank is not replaced by first and
      // last name; the pin then has no name.
      name = isPresent(user, "display_name")
                 ? plainText(at(user, "display_name"))
                 : plainText(at(user, "first_name")) + ' ' + plainText(at(user, "last_name"));
    } else {
      name = textForm(user);
    }
    name = name.trimmed();
    if (!name.isEmpty()) pin.pinnedByName = name;
    break;
  }
  return pin;
}

std::optional<SystemEventEntity> systemEventFrom(const std::optional<Json>& event,
                                                 const std::optional<QString>& body,
                                                 const std::optional<QString>& kind) {
  const bool hasObject = event && event->is_object();
  const QString typeText = hasObject ? plainText(at(*event, "type")) : QString();
  // An event that names its type is complete and becomes the payload as it is; the body is not
  // read.
  if (hasObject && !typeText.isEmpty())
    return SystemEventEntity{systemEventTypeFromValue(typeText), *event};
  // The body is parsed only if it is non-empty and either the kind is "system" or there is an
  // event object lacking a type. Otherwise an object is kept as an unknown event, and without one
  // there is no event.
  if (!body || body->isEmpty() || (kind != QStringLiteral("system") && !hasObject)) {
    if (!hasObject) return std::nullopt;
    return SystemEventEntity{SystemEventType::unknown, *event};
  }
  // The body holds the type, then key=value pieces split by "|". From "x|a=1|b=c=d" come type "x",
  // a "1" and b "c=d": the first "=" divides, and values stay texts. Pieces with no "=" or no key
  // are skipped.
  const QStringList pieces = body->split('|');
  Json payload = Json::object();
  for (qsizetype i = 1; i < pieces.size(); ++i) {
    const qsizetype eq = pieces[i].indexOf('=');
    if (eq <= 0) continue;
    payload[toStd(pieces[i].left(eq))] = toStd(pieces[i].mid(eq + 1));
  }
  // The event's fields go in after the body's and win on equal keys. The type is set last, so an
  // empty one in the event cannot replace the body's.
  if (hasObject)
    for (auto it = event->begin(); it != event->end(); ++it) payload[it.key()] = it.value();
  payload["type"] = toStd(pieces[0]);
  return SystemEventEntity{systemEventTypeFromValue(pieces[0]), payload};
}

std::optional<MeetingNotesEntity> meetingNotesFrom(const std::optional<Json>& notes,
                                                   const std::optional<QString>& body) {
  // Only missing notes give none. Notes of another shape still give an entity, since lookups in
  // them yield null and title and overview can come from the body.
  if (!notes) return std::nullopt;
  const Json& n = *notes;
  const Json summary = at(n, "summary").is_object() ? at(n, "summary") : Json::object();
  static const QRegularExpression blankLine(QStringLiteral("\n\\s*\n"));
  QStringList paragraphs;
  for (const QString& piece : body.value_or(QString()).split(blankLine)) {
    const QString t = piece.trimmed();
    if (!t.isEmpty()) paragraphs << t;
  }
  MeetingNotesEntity e;
  // Here a blank text does not end the search: the loop goes on until a key holds a non-blank one.
  for (const char* key : {"overview", "tldr", "summary", "text", "abstract", "description"}) {
    const Json& v = at(summary, key);
    if (!v.is_string()) continue;
    const QString t = fromStd(v.get<std::string>()).trimmed();
    if (!t.isEmpty()) {
      e.overview = t;
      break;
    }
  }
  // The first paragraph serves as the title's fallback, so the overview takes the second and needs
  // at least two.
  if (e.overview.isEmpty() && paragraphs.size() >= 2) e.overview = paragraphs[1];
  if (auto s = notesInteger(at(n, "duration_seconds"))) e.duration = Duration::fromSeconds(*s);
  e.transcriptionId = optionalTextForm(at(n, "transcription_id"), false);
  e.callId = optionalTextForm(at(n, "call_id"), false);
  e.status = optionalTextForm(at(n, "status"), false);
  e.people = notesInteger(at(n, "people"));
  e.title = notesText(at(summary, "title"));
  if (e.title.isEmpty()) {
    // Drops a leading label up to the first colon: "Notes: Budget: May" becomes "Budget: May". A
    // paragraph without a colon stays whole.
    static const QRegularExpression label(QStringLiteral("^[^:]*:\\s*"));
    e.title = paragraphs.isEmpty() ? QString() : QString(paragraphs[0]).replace(label, QString());
  }
  e.decisions = notesTextList(at(summary, "decisions"));
  if (at(summary, "action_items").is_array()) {
    for (const auto& item : at(summary, "action_items")) {
      const QString t = notesText(item);
      if (t.isEmpty()) continue;
      MeetingActionItemEntity a{t, std::nullopt, std::nullopt};
      // An item given as plain text has no owner or due date to look up.
      if (item.is_object()) {
        a.ownerName = optionalTextForm(at(item, "owner_name"), true);
        a.due = optionalTextForm(at(item, "due"), true);
      }
      e.actionItems << a;
    }
  }
  e.openQuestions = notesTextList(at(summary, "open_questions"));
  if (at(summary, "topics").is_array()) {
    for (const auto& topic : at(summary, "topics")) {
      if (!topic.is_object()) continue;
      const QString title = notesText(at(topic, "title"));
      // A topic needs a title; its summary may be empty and its start none.
      if (title.isEmpty()) continue;
      MeetingTopicEntity t{title, std::nullopt, notesText(at(topic, "summary"))};
      // start_ms goes into Duration unchanged, whereas duration_seconds above is converted by
      // fromSeconds.
      if (auto ms = notesInteger(at(topic, "start_ms"))) t.start = Duration{*ms};
      e.topics << t;
    }
  }
  return e;
}
