/*
 * Turns the shared items of a conversation into the rows the chat info tabs show, then filters,
 * groups and formats them. An entity becomes a view item according to its tab, the view items are
 * filtered and gathered under month labels, and each can be handed to QML as a map. Items and
 * members are filtered through the same normalised query, so both ignore case and outer spaces. No
 * state is kept between calls beyond constant tables.
 */
#include "conversation/chat_info/chat_info_items.h"

#include "chat_kit/text/chat_format.h"
#include "localization/cldr_date_format.h"

#include <QHash>
#include <QRegularExpression>

namespace chat_info {

QString labelKey(ChatInfoTab tab) {
  switch (tab) {
    case ChatInfoTab::media:
      return QStringLiteral("media");
    case ChatInfoTab::files:
      return QStringLiteral("files");
    case ChatInfoTab::links:
      return QStringLiteral("links");
    case ChatInfoTab::voice:
      return QStringLiteral("voice");
    case ChatInfoTab::members:
      return QStringLiteral("members_key");
  }
  // Reached only by a value outside the enumerators; without a default case the compiler can warn
  // when a new tab is not handled.
  return {};
}

std::optional<SharedItemsTab> sharedKind(ChatInfoTab tab) {
  switch (tab) {
    case ChatInfoTab::media:
      return SharedItemsTab::media;
    case ChatInfoTab::files:
      return SharedItemsTab::files;
    case ChatInfoTab::links:
      return SharedItemsTab::links;
    case ChatInfoTab::voice:
      return SharedItemsTab::voice;
    case ChatInfoTab::members:
      // Members are not shared items, so a caller must be ready for no kind here.
      return std::nullopt;
  }
  return std::nullopt;
}

const QList<ChatInfoTab>& sharedTabs() {
  static const QList<ChatInfoTab> tabs{ChatInfoTab::media, ChatInfoTab::files, ChatInfoTab::links,
                                       ChatInfoTab::voice};
  return tabs;
}

const QList<ChatInfoTab>& allTabs() {
  static const QList<ChatInfoTab> tabs{ChatInfoTab::media, ChatInfoTab::files, ChatInfoTab::links,
                                       ChatInfoTab::voice, ChatInfoTab::members};
  return tabs;
}

// The index is a position in `allTabs`, so reordering that list changes what an index means: 0 is
// media, 4 is members, -1 and 5 give nothing.
std::optional<ChatInfoTab> tabFromIndex(int index) {
  if (index < 0 || index >= allTabs().size()) return std::nullopt;
  return allTabs().at(index);
}

// Minutes are not split into hours: 65 gives "1:05", 3725 gives "62:05", and a negative length
// gives "0:00".
QString formatDuration(qint64 seconds) {
  const qint64 s = std::max<qint64>(0, seconds);
  return QString::number(s / 60) + QLatin1Char(':') +
         QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString linkTitle(const QString& url) {
  static const QRegularExpression scheme(QStringLiteral("^https?://(www\\.)?"));
  QString title = url;
  const QRegularExpressionMatch match = scheme.match(title);
  if (match.hasMatch()) title.remove(0, match.capturedLength());
  return title;
}

QString filterText(const QString& query) { return query.trimmed().toLower(); }

// `filter` must already have gone through `filterText`: only the haystack is lowered here, so a
// capital in the filter would never match. An empty filter matches everything.
bool matches(const ChatAttachmentViewItem& item, const QString& filter) {
  if (filter.isEmpty()) return true;
  const QString haystack = item.title + QLatin1Char(' ') + item.subtitle.value_or(QString());
  return haystack.toLower().contains(filter);
}

// Nothing is sorted: groups stand in the order their month is first met, and items keep their
// input order within a group. A month met again later joins its earlier group.
QList<ChatAttachmentGroupViewItem> groupByMonth(const QList<ChatAttachmentViewItem>& items,
                                                const QString& query) {
  const QString filter = filterText(query);
  QList<ChatAttachmentGroupViewItem> groups;
  // Month key (year * 12 + month, or -1 undated) to its group's index; the label is formatted
  // once per group, not per item.
  QHash<qint64, qsizetype> indexOf;
  for (const ChatAttachmentViewItem& item : items) {
    if (!matches(item, filter)) continue;
    qint64 key = -1;
    QDate day;
    if (item.date && item.date->isValid()) {
      // The month is taken in local time, so an item sent near midnight at a month's end falls
      // under the month the user's clock showed.
      day = item.date->toLocalTime().date();
      // Months run 1 to 12, so keys never collide across years: December 2023 is 24288 and January
      // 2024 is 24289.
      key = qint64(day.year()) * 12 + day.month();
    }
    auto found = indexOf.constFind(key);
    if (found == indexOf.cend()) {
      ChatAttachmentGroupViewItem group;
      // The undated group keeps its default label. Midday is used because a clock change can skip
      // midnight in some time zones.
      if (key >= 0)
        group.label = formatDatePattern(QDateTime(QDate(day.year(), day.month(), 1), QTime(12, 0)),
                                        QStringLiteral("MMMM yyyy"));
      // Must come before the append, while the size is still the index the new group will get.
      found = indexOf.insert(key, groups.size());
      groups << group;
    }
    groups[*found].items << item;
  }
  return groups;
}

QList<MemberViewItem> filterMembers(const QList<MemberViewItem>& members, const QString& query) {
  const QString filter = filterText(query);
  if (filter.isEmpty()) return members;
  QList<MemberViewItem> out;
  for (const MemberViewItem& m : members)
    if ((m.name + QLatin1Char(' ') + m.email).toLower().contains(filter)) out << m;
  return out;
}

// Decoded mode takes a percent sign in the address literally instead of reading it as the start of
// an escape.
QUrl mailtoUrl(const QString& email) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(email, QUrl::DecodedMode);
  return url;
}

// Spaces, brackets and dashes are dropped: "+12 (34) 56-78" becomes "+12345678".
QUrl telUrl(const QString& phone) {
  QString digits;
  for (const QChar c : phone)
    if (c.isDigit() || c == QLatin1Char('+')) digits.append(c);
  QUrl url;
  url.setScheme(QStringLiteral("tel"));
  url.setPath(digits);
  return url;
}

bool isWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Expects a lower-case extension without its dot, as `extension()` returns it. The match is exact,
// so "xls" gets the general FILE badge while "xlsx" gets XLS.
QVariantMap fileBadge(const QString& extension) {
  struct Badge {
    const char* extension;
    const char* text;
    const char* colour;
  };
  static constexpr Badge badges[] = {{"pdf", "PDF", "dangerStrong"},
                                     {"xlsx", "XLS", "successStrong"},
                                     {"docx", "DOC", "avatarBlue"},
                                     {"fig", "FIG", "avatarViolet"}};
  for (const Badge& b : badges)
    if (extension == QLatin1String(b.extension))
      return {{QStringLiteral("text"), QString::fromLatin1(b.text)},
              {QStringLiteral("colour"), QString::fromLatin1(b.colour)}};
  return {{QStringLiteral("text"), QStringLiteral("FILE")},
          {QStringLiteral("colour"), QStringLiteral("textTertiary")}};
}

}  // namespace chat_info

// Only the part after the last dot counts: "report.final.PDF" gives "pdf". No dot, or a dot at the
// end, gives an empty string.
QString ChatAttachmentViewItem::extension() const {
  const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : title.mid(dot + 1).toLower();
}

// Absent values become empty strings, so QML cannot tell missing from empty. The date is not
// passed on; it shows only through subtitles and group labels.
QVariantMap ChatAttachmentViewItem::toVariantMap() const {
  QVariantList samples;
  for (qint64 s : waveform) samples << s;
  return {{QStringLiteral("id"), id},
          {QStringLiteral("title"), title},
          {QStringLiteral("subtitle"), subtitle.value_or(QString())},
          {QStringLiteral("thumbnailUrl"), thumbnailUrl.value_or(QString())},
          {QStringLiteral("url"), url.value_or(QString())},
          {QStringLiteral("isVideo"), isVideo},
          {QStringLiteral("durationText"), durationText.value_or(QString())},
          {QStringLiteral("waveform"), samples},
          {QStringLiteral("badge"), chat_info::fileBadge(extension())}};
}

ChatAttachmentViewItem ChatAttachmentViewItem::fromShared(ChatInfoTab tab,
                                                          const SharedItemEntity& item) {
  ChatAttachmentViewItem v;
  const std::optional<AttachmentEntity>& a = item.attachment;
  // Without an attachment the id joins message and address, which keeps different links of one
  // message apart.
  v.id = a ? a->id : item.messageId + QLatin1Char('-') + item.url.value_or(QString());
  // Set before the switch because the files and voice subtitles read it. The sending time wins
  // over the attachment's creation time.
  v.date = item.sentAt ? item.sentAt : (a ? a->createdAt : std::nullopt);
  const std::optional<QString> attachmentUrl = a ? a->url : std::nullopt;
  switch (tab) {
    case ChatInfoTab::media:
      v.title = a ? a->filename : QString();
      v.thumbnailUrl = a && a->thumbnailUrl ? a->thumbnailUrl : attachmentUrl;
      v.url = attachmentUrl;
      v.isVideo = a && a->isVideo();
      // Whole seconds only, the rest is cut off: 65900 ms becomes 65 and shows as "1:05".
      if (a && a->duration)
        v.durationText = chat_info::formatDuration(a->duration->milliseconds / 1000);
      break;
    case ChatInfoTab::files: {
      v.title = a ? a->filename : QString();
      QStringList parts;
      if (a && a->size) parts << ChatFormat::fileSize(*a->size);
      if (v.date) parts << formatDatePattern(v.date->toLocalTime(), QStringLiteral("d MMM"));
      // The separator appears only when both size and date are known; with neither, the subtitle
      // stays unset.
      if (!parts.isEmpty()) v.subtitle = parts.join(QStringLiteral(" · "));
      v.url = attachmentUrl;
      break;
    }
    case ChatInfoTab::links: {
      // The item's own address comes first, then the attachment's. With neither, `url` holds an
      // empty string rather than nothing.
      const QString address = item.url.value_or(attachmentUrl.value_or(QString()));
      v.title = chat_info::linkTitle(address);
      v.subtitle = item.senderName;
      v.url = address;
      break;
    }
    case ChatInfoTab::voice:
      v.title = item.senderName.value_or(QString());
      if (v.date)
        v.subtitle = formatDatePattern(v.date->toLocalTime(), QStringLiteral("d MMM, HH:mm"));
      v.url = attachmentUrl;
      if (a) v.waveform = a->waveform;
      break;
    case ChatInfoTab::members:
      break;
  }
  return v;
}
