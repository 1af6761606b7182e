/*
 * Maps the raw JSON of mailboxes and tags to the kinds, names and colours the app shows.
 * `mailboxKind` trusts a known role first and falls back to a table of English names.
 * `mailTagsFromMetadata` brings the accepted shapes of the tag list down to one array, then reads
 * it entry by entry with `mailTagColor` for the colour.
 */
#include "mail_data/mail_folder_kinds.h"

#include "mail_data/mail_jmap_json.h"

namespace {
using mail_jmap::at;
using mail_jmap::text;

constexpr quint32 kTagPalette[] = {0xFF4F7DF3, 0xFF2BB673, 0xFFF5A623, 0xFFE5484D,
                                   0xFF8E59FF, 0xFF00A3BF, 0xFFE05DAA};

std::optional<MailFolderKind> kindOfRole(const QString& role) {
  if (role == QLatin1String("inbox")) return MailFolderKind::inbox;
  if (role == QLatin1String("drafts")) return MailFolderKind::drafts;
  if (role == QLatin1String("sent")) return MailFolderKind::sent;
  if (role == QLatin1String("archive")) return MailFolderKind::archive;
  if (role == QLatin1String("junk")) return MailFolderKind::spam;
  if (role == QLatin1String("trash")) return MailFolderKind::trash;
  return std::nullopt;
}

// The whole name must match once trimmed and lowercased: " Sent Items " is sent, but "Sent 2" is
// custom. "Inbox" is not in the table, so that kind comes from a role alone.
MailFolderKind kindOfName(const QString& raw) {
  const QString name = raw.trimmed().toLower();
  static const QList<std::pair<QStringList, MailFolderKind>> table = {
      {{"archive", "archives"}, MailFolderKind::archive},
      {{"junk", "junk mail", "junk e-mail", "spam"}, MailFolderKind::spam},
      {{"trash", "deleted items", "deleted messages", "bin"}, MailFolderKind::trash},
      {{"sent", "sent items", "sent mail", "sent messages"}, MailFolderKind::sent},
      {{"drafts"}, MailFolderKind::drafts},
      {{"scheduled"}, MailFolderKind::scheduled},
  };
  for (const auto& [names, kind] : table)
    if (names.contains(name)) return kind;
  return MailFolderKind::custom;
}

}  // namespace

MailFolderKind mailboxKind(const Json& mailbox, const QList<Json>& all) {
  if (auto kind = kindOfRole(text(at(mailbox, "role")))) return *kind;
  // Tested after the role, so a nested mailbox with a known role keeps its kind, while a nested
  // "Archive" without one is custom.
  if (!at(mailbox, "parentId").is_null()) return MailFolderKind::custom;
  const MailFolderKind byName = kindOfName(text(at(mailbox, "name")));
  if (byName == MailFolderKind::custom) return byName;
  for (const auto& other : all) {
    if (&other == &mailbox || at(other, "id") == at(mailbox, "id")) continue;
    // An unknown role gives nullopt, which equals no kind and so blocks nothing. If another
    // mailbox has the role "trash", a roleless "Bin" becomes custom; roleless "Junk" and "Spam"
    // side by side both become spam.
    if (kindOfRole(text(at(other, "role"))) == byName) return MailFolderKind::custom;
  }
  return byName;
}

quint32 mailTagColor(const Json& value, qsizetype position) {
  if (value.is_number()) {
    // The top byte is forced to FF, so a number is always opaque: 0x4F7DF3 gives 0xFF4F7DF3.
    if (auto n = lenientInteger(value)) return quint32(*n) | 0xFF000000u;
  } else if (value.is_string()) {
    QString hex = text(value).trimmed();
    if (hex.startsWith(QLatin1Char('#'))) hex.remove(0, 1);
    // Short form: "#abc" becomes "aabbcc" here and "FFaabbcc" below.
    if (hex.size() == 3) {
      QString doubled;
      for (QChar c : hex) doubled += QString(2, c);
      hex = doubled;
    }
    if (hex.size() == 6) hex.prepend(QLatin1String("FF"));
    bool ok = false;
    const quint32 parsed = hex.toUInt(&ok, 16);
    // The length test turns away valid hex of other lengths, such as "12345". Eight digits are
    // read with alpha first and keep their own alpha.
    if (ok && hex.size() == 8) return parsed;
  }
  // The divisor must equal the palette's length; position 8 takes the second colour.
  return kTagPalette[position % 7];
}

QList<MailTagEntity> mailTagsFromMetadata(const Json& metadata) {
  Json found = at(at(metadata, "vendor.tarvo"), "tags");
  if (found.is_null()) found = at(metadata, "vendor.tarvo/tags");
  if (found.is_string()) {
    auto parsed = parseJson(text(found).toUtf8());
    if (!parsed) throw JsonTypeError(("the tag list is not JSON: " + parsed.error()).toStdString());
    found = std::move(*parsed);
  }
  // An object is either a wrapper with a "tags" member or a map whose values are the tags. The
  // map's keys are dropped, so a tag's id has to come from its own members.
  if (found.is_object()) {
    const Json& tags = at(found, "tags");
    if (!tags.is_null()) {
      found = tags;
    } else {
      Json values = Json::array();
      for (const auto& [k, v] : found.items()) values.push_back(v);
      found = std::move(values);
    }
  }
  QList<MailTagEntity> out;
  if (!found.is_array()) return out;
  // Skipped entries still count: in [5, {"name": "A"}] the tag A has position 1, which decides its
  // fallback id and colour.
  for (qsizetype i = 0; i < qsizetype(found.size()); ++i) {
    const Json& tag = found[std::size_t(i)];
    if (!tag.is_object()) continue;
    auto firstOf = [&tag](std::initializer_list<const char*> keys) -> std::optional<QString> {
      for (const char* k : keys)
        if (!at(tag, k).is_null()) return textForm(at(tag, k));
      return std::nullopt;
    };
    MailTagEntity t;
    // {"label": "Work"} at index 2 gets the id "2" and the name "Work".
    t.id = firstOf({"id", "name"}).value_or(QString::number(i));
    t.name = firstOf({"name", "label", "id"}).value_or(QString());
    t.color = mailTagColor(at(tag, "color"), i);
    out << t;
  }
  return out;
}
