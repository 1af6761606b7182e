/*
 * Turns names, keys, channel codes and message or conversation entities into plain display values:
 * strings, colours and maps for QML. The two map builders sit on top: crmBubbleMap combines the
 * bold runs, the meta line and the file or picture details of a message, while crmConversationMap
 * combines the title, initials, colour, photo address and channel badge. Channels are read in two
 * ways, by exact name for the label and tint and by substring for the badge. The maps carry
 * translated text, not keys. Nothing here keeps state between calls beyond constant tables, and
 * openImage is the one function that acts, by pushing a page.
 */
#include "crm/avatars/crm_avatars.h"

#include "common/detached_task.h"
#include "common/graphemes.h"
#include "crm/crm_app_router.h"
#include "desktop/app_router.h"
#include "localization/translations.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
// Runs of whitespace count as one separator, and skipping empty parts means leading or trailing
// blanks add no word; a blank name gives an empty list.
QStringList words(const QString& name) {
  static const QRegularExpression space(QStringLiteral("\\s+"));
  return name.split(space, Qt::SkipEmptyParts);
}

bool isMark(uint c) {
  const auto category = QChar::category(c);
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing;
}

// Letters and digits of any script; a combining mark stays with the letter it belongs to, so a
// decomposed "É" keeps its accent.
QString lettersAndDigits(const QString& word) {
  QList<uint> kept;
  bool keptPrevious = false;
  // Works on code points, not UTF-16 units, so a letter outside the basic plane is tested whole
  // rather than as two surrogates.
  for (const uint c : word.toUcs4()) {
    const bool keep = QChar::isLetter(c) || QChar::isDigit(c) || (keptPrevious && isMark(c));
    if (keep) kept << c;
    // A kept mark counts as kept too, so several marks in a row stay on their letter, while a mark
    // that follows a dropped character is dropped with it.
    keptPrevious = keep;
  }
  // The list has no terminating zero, so its length has to be passed along.
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

QColor paletteColor(const QString& key, const QRgb* palette, int length) {
  // Widened to 64 bits before abs, because the lowest 32-bit value has no positive counterpart:
  // -2147483648 becomes 2147483648, and modulo 6 that is index 2. The index depends on the
  // palette's length and order, so adding or moving a colour recolours existing keys. The key "ab"
  // hashes to 3105, which is index 3 of the six colours but index 4 of the seven.
  const qint64 h = std::abs(qint64(crmStableHash(key)));
  return QColor::fromRgba(palette[h % length]);
}

// Label for a channel without a name of its own: "live_chat" becomes "Live chat". Only the first
// character changes case, and a name of nothing but underscores or blanks falls back to the
// general chat label.
QString readable(const QString& channel) {
  QString name = channel;
  name.replace(QLatin1Char('_'), QLatin1Char(' '));
  name = name.trimmed();
  if (name.isEmpty()) return tr(QStringLiteral("crm_channel_chat"));
  // A first character stored as a surrogate pair takes two units; cutting after one would split it
  // and upper-casing would miss it.
  const qsizetype firstLength = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
  return name.left(firstLength).toUpper() + name.mid(firstLength);
}

QString noteIcon(bool deleted) {
  return deleted ? QStringLiteral("closeCircleThin") : QStringLiteral("questionIcon");
}

QString fileIcon(const CrmMessageAttachmentEntity& a) {
  if (a.isVideo()) return QStringLiteral("playRecordIcon");
  if (a.isAudio()) return QStringLiteral("soundWave");
  return QStringLiteral("documentText");
}

QString fileDetail(const CrmMessageAttachmentEntity& a) {
  QStringList parts;
  // The type shown is whatever follows the last dot, so "report.pdf" gives "PDF". A title without
  // a dot adds no part, and one ending in a dot adds an empty part, which removeAll takes out so
  // that no stray separator appears.
  const qsizetype dot = a.title.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) parts << a.title.mid(dot + 1).toUpper();
  if (a.size) parts << crmFileSize(*a.size);
  parts.removeAll(QString());
  return parts.join(QStringLiteral(" · "));
}

// The small line under a message, always in the order author, time, edited, seen. The author
// appears only on outgoing messages not sent by automation, "seen" only on outgoing ones, and a
// deleted message no longer says it was edited.
QString metaText(const CrmMessageEntity& m) {
  QStringList parts;
  if (m.isOutbound && !m.isByAutomation && !m.authorName.isEmpty()) parts << m.authorName;
  if (m.createdAt) parts << m.createdAt->toLocalTime().toString(QStringLiteral("HH:mm"));
  if (m.editedAt && !m.isDeleted) parts << tr(QStringLiteral("crm_message_edited"));
  if (m.isOutbound && m.readAt) parts << tr(QStringLiteral("crm_message_seen"));
  return parts.join(QStringLiteral(" · "));
}
}  // namespace

qint32 crmStableHash(const QString& text) {
  // Unsigned, so that overflow wraps by definition. The signed result can be negative, which
  // paletteColor allows for. "ab" gives 31 * 97 + 98 = 3105, and an empty text gives 0, the first
  // colour.
  quint32 h = 0;
  for (const QChar c : text) h = 31 * h + c.unicode();
  return qint32(h);
}

QColor crmPhotoColorOf(const QString& key) {
  return paletteColor(key, kCrmPhotoPalette, int(std::size(kCrmPhotoPalette)));
}

QColor crmColorOf(const QString& key) {
  return paletteColor(key, kCrmDeskPalette, int(std::size(kCrmDeskPalette)));
}

QString crmPhotoInitials(const QString& name) { return firstGraphemes(name, 2, LetterCase::upper); }

QString crmInitials(const QString& name, CrmAvatarRule rule) {
  return rule == CrmAvatarRule::photo ? crmPhotoInitials(name) : crmInitialsOf(name);
}

QColor crmAvatarColor(const QString& key, CrmAvatarRule rule) {
  return rule == CrmAvatarRule::photo ? crmPhotoColorOf(key) : crmColorOf(key);
}

QVariantMap crmInitialsAvatar(const QString& name, const QString& seed, CrmAvatarRule rule) {
  // Initials follow the name and the colour follows the seed, so with an unchanging seed a renamed
  // person keeps the colour.
  return {{"initials", crmInitials(name, rule)},
          {"color", crmAvatarColor(seed, rule).name(QColor::HexArgb)}};
}

QString crmInitialsOf(const QString& name) {
  QString out;
  // Counts the words that gave an initial, not the words read: in "- Ann (Lee)" the dash is passed
  // over and the result is "AL".
  int taken = 0;
  for (const QString& word : words(name)) {
    const QString kept = lettersAndDigits(word);
    if (kept.isEmpty()) continue;
    out += firstGrapheme(kept, LetterCase::upper);
    if (++taken == 2) break;
  }
  return out.isEmpty() ? QStringLiteral("?") : out;
}

int crmPhotoFontSize(double size) {
  // The limits belong to the larger step: 30 gives 13 and 50 gives 20.
  if (size < 30) return 10;
  return size < 50 ? 13 : 20;
}

QString crmPhotoAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
  return web && url.isValid() && !url.host().isEmpty() ? url.toString() : QString();
}

CrmChannelStyle CrmChannelStyle::of(const QString& channel) {
  // These comparisons are exact and case-sensitive, unlike those of crmChannelMark: "Email" misses
  // the email entry and ends at the readable name with the slate tint.
  if (channel == QLatin1String("widget"))
    return {tr(QStringLiteral("crm_channel_web_chat")), MiniAppTints::teal};
  if (channel == QLatin1String("tarvo_chat"))
    return {tr(QStringLiteral("crm_channel_tarvo_chat")), MiniAppTints::green};
  if (channel == QLatin1String("email"))
    return {tr(QStringLiteral("crm_channel_email")), MiniAppTints::violet};
  if (channel == QLatin1String("whatsapp"))
    return {QStringLiteral("WhatsApp"), {QColor(0xFFE8F5E9), QColor(0xFF1B6E2A)}};
  if (channel == QLatin1String("telegram")) return {QStringLiteral("Telegram"), MiniAppTints::blue};
  if (channel == QLatin1String("phone") || channel == QLatin1String("call"))
    return {tr(QStringLiteral("crm_channel_phone")), MiniAppTints::amber};
  return {readable(channel), MiniAppTints::slate};
}

QString crmDisplayTitle(const CrmConversationEntity& conversation) {
  if (!conversation.title.isEmpty()) return conversation.title;
  return CrmChannelStyle::of(conversation.channel).label;
}

CrmChannelMark crmChannelMark(const QString& channel, const QString& channelCode) {
  // Both values are searched as one lower-case text; the space keeps a needle from matching across
  // the end of one and the start of the other.
  const QString match = (channel + QLatin1Char(' ') + channelCode).toLower();
  auto has = [&](std::initializer_list<const char*> needles) {
    return std::any_of(needles.begin(), needles.end(),
                       [&](const char* n) { return match.contains(QLatin1String(n)); });
  };
  // The circle is left invalid on purpose: callers test isValid() and hand QML an empty value,
  // which means the logo stands alone.
  if (has({"telegram"})) return {QStringLiteral("telegram"), QColor(), QColor(0xFF229ED9)};
  struct Rule {
    std::initializer_list<const char*> needles;
    QRgb circle;
    const char* icon;
  };
  // The first matching rule wins, so order matters: "webmail" contains both "web" and "mail" and
  // gets the globe. A channel "widget" with a code containing "whatsapp" gets the WhatsApp mark.
  // The needle lists do not own their elements, so a Rule must not outlive this array.
  const Rule rules[] = {
      {{"whatsapp"}, 0xFF25D366, "whatsApp"},
      {{"viber"}, 0xFF7360F2, "call"},
      {{"messenger", "facebook"}, 0xFF0084FF, "message"},
      {{"instagram"}, 0xFFE1306C, "attachCamera"},
      {{"widget", "web"}, 0xFF0F7B5F, "globeIcon"},
      {{"tarvo"}, 0xFF0B5E48, "forum"},
      {{"mail"}, 0xFF5B21B6, "mailIcon"},
      {{"phone", "call", "sip"}, 0xFFB54708, "phoneIcon"},
  };
  for (const Rule& rule : rules)
    if (has(rule.needles)) return {QLatin1String(rule.icon), QColor(rule.circle), QColor()};
  return {QStringLiteral("chatSimpleIcon"), QColor(0xFF5B6470), QColor()};
}

QVariantList crmBoldRuns(const QString& text) {
  const QStringList pieces = text.split(QStringLiteral("**"));
  QVariantList runs;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    // Skipped pieces still advance the index, which keeps odd and even right: "**b**" splits into
    // "", "b", "" and only "b", at index 1, is added, in bold.
    if (pieces[i].isEmpty()) continue;
    // Pieces at odd positions follow an opening "**". In "a **b** c" that is "b"; in "a **b" it is
    // also the last piece, so nothing closed it.
    const bool odd = i % 2 == 1;
    const bool last = i == pieces.size() - 1;
    // An opening "**" without its closing one is shown as typed.
    const QString piece = odd && last ? QStringLiteral("**") + pieces[i] : pieces[i];
    runs << QVariantMap{{"text", piece}, {"bold", odd && !last}};
  }
  return runs;
}

QString crmFileSize(qint64 bytes) {
  if (bytes < 1024) return tr(QStringLiteral("crm_size_bytes"), {QString::number(bytes)});
  static const char* const units[] = {"crm_size_kb", "crm_size_mb", "crm_size_gb"};
  double value = double(bytes) / 1024;
  int unit = 0;
  // Stops at gigabytes, the last entry of the table, so 5 TB reads as 5120 of them. Below 10 one
  // decimal is kept: 1536 bytes give "1.5", 10240 give "10".
  while (value >= 1024 && unit < 2) {
    value /= 1024;
    ++unit;
  }
  const QString number =
      value < 10 ? QString::number(value, 'f', 1) : QString::number(value, 'f', 0);
  return tr(QLatin1String(units[unit]), {number});
}

double crmImageRatio(std::optional<qint64> width, std::optional<qint64> height) {
  // A missing or non-positive side would make the ratio meaningless or divide by zero. Otherwise
  // 1080 x 1920 (0.5625) is raised to 0.6 and 1000 x 200 (5.0) is lowered to 2.4.
  if (!width || !height || *width < 1 || *height < 1) return 4.0 / 3.0;
  return std::clamp(double(*width) / double(*height), 0.6, 2.4);
}

QString crmMessageTypeKey(const QString& type) {
  static const std::pair<const char*, const char*> labels[] = {
      {"sticker", "crm_message_sticker"}, {"location", "crm_message_location"},
      {"venue", "crm_message_location"},  {"contact", "crm_message_contact"},
      {"poll", "crm_message_poll"},       {"animation", "crm_message_gif"},
      {"gif", "crm_message_gif"},         {"video_note", "crm_message_video_note"},
      {"voice", "crm_message_voice"},     {"audio", "crm_message_audio"},
      {"video", "crm_message_video"},     {"photo", "crm_message_photo"},
      {"image", "crm_message_photo"},     {"document", "crm_message_file"},
      {"file", "crm_message_file"},
  };
  // Exact match on the type; several types share one key, and an unknown or empty type ends at the
  // unsupported note.
  for (const auto& [name, key] : labels)
    if (type == QLatin1String(name)) return QLatin1String(key);
  return QStringLiteral("crm_message_unsupported");
}

QVariantMap crmBubbleMap(const CrmMessageEntity& m) {
  const QString text = m.text.trimmed();
  QVariantMap map{{"outgoing", m.isOutbound},
                  {"text", text},
                  {"runs", crmBoldRuns(text)},
                  {"automation", m.isByAutomation},
                  {"automationLabel", tr(QStringLiteral("crm_message_ai_agent"))},
                  {"meta", metaText(m)},
                  {"failed", m.hasFailed()},
                  {"failedText", tr(QStringLiteral("crm_message_not_sent"))}};
  // Marks the bubble as a note; the key is translated here, so callers pass the key itself.
  auto note = [&](bool deleted, const QString& key) {
    map.insert(QStringLiteral("content"), QStringLiteral("note"));
    map.insert(QStringLiteral("noteIcon"), noteIcon(deleted));
    map.insert(QStringLiteral("noteText"), tr(key));
  };
  map.insert(QStringLiteral("showText"), !text.isEmpty());
  // Deletion is tested first so that it wins over text and attachment. The text and runs stay in
  // the map, and showText is what tells the bubble to leave them out; this insert replaces the
  // value set above, so it has to come after it.
  if (m.isDeleted) {
    note(true, QStringLiteral("message_deleted"));
    map.insert(QStringLiteral("showText"), false);
  } else if (!m.attachment) {
    // Without an attachment, an empty text leaves only the type to describe: "sticker" gives the
    // sticker note.
    if (text.isEmpty())
      note(false, crmMessageTypeKey(m.type));
    else
      map.insert(QStringLiteral("content"), QStringLiteral("text"));
  } else if (m.attachment->isImage() && m.attachment->url) {
    // Needs an address to show, so an image without one takes the file branch below.
    const auto& a = *m.attachment;
    map.insert(QStringLiteral("content"), QStringLiteral("image"));
    map.insert(QStringLiteral("imageUrl"), *a.url);
    map.insert(QStringLiteral("imageRatio"), crmImageRatio(a.width, a.height));
    map.insert(QStringLiteral("fileTitle"),
               a.title.isEmpty() ? tr(QStringLiteral("attachment")) : a.title);
    map.insert(QStringLiteral("fileAddress"), a.downloadUrl.value_or(a.url.value_or(QString())));
  } else {
    // Also holds images without an address. The file address prefers the download one, then the
    // plain one, and is empty when neither is set.
    const auto& a = *m.attachment;
    map.insert(QStringLiteral("content"), QStringLiteral("file"));
    map.insert(QStringLiteral("fileTitle"),
               a.title.isEmpty() ? tr(QStringLiteral("attachment")) : a.title);
    map.insert(QStringLiteral("fileDetail"), fileDetail(a));
    map.insert(QStringLiteral("fileIcon"), fileIcon(a));
    map.insert(QStringLiteral("fileAddress"), a.downloadUrl.value_or(a.url.value_or(QString())));
  }
  return map;
}

QVariantMap crmConversationMap(const CrmConversationEntity& conversation) {
  // The initials come from the shown title, so an untitled WhatsApp conversation gets "W". The
  // colour comes from the id and therefore survives a change of title.
  const QString title = crmDisplayTitle(conversation);
  const CrmChannelMark mark = crmChannelMark(conversation.channel, conversation.channelCode);
  QVariantMap map{{"title", title},
                  {"channel", conversation.channel},
                  {"channelCode", conversation.channelCode},
                  {"initials", crmInitialsOf(title)},
                  {"color", crmColorOf(conversation.id)},
                  {"photo", crmPhotoAddress(conversation.avatarUrl.value_or(QString()))},
                  {"channelLabel", CrmChannelStyle::of(conversation.channel).label},
                  {"markIcon", mark.icon},
                  {"markLogoTint", mark.logoTint},
                  {"markCircle", mark.circle.isValid() ? QVariant(mark.circle) : QVariant()}};
  return map;
}

QVariantMap CrmAvatars::channelMark(const QString& channel, const QString& channelCode) const {
  // The code affects only the mark; the label depends on the channel alone, so the two can name
  // different services.
  const CrmChannelMark mark = crmChannelMark(channel, channelCode);
  return {{"icon", mark.icon},
          {"circle", mark.circle.isValid() ? QVariant(mark.circle) : QVariant()},
          {"logoTint", mark.logoTint},
          {"label", CrmChannelStyle::of(channel).label}};
}

void CrmAvatars::openImage(const QString& imageUrl, const QString& title,
                           const QString& downloadAddress) const {
  // The global tr is named explicitly because inside a QObject class plain tr means the class's
  // own static function.
  const QVariantMap properties{
      {"imageUrl", imageUrl},
      {"title", title.isEmpty() ? ::tr(QStringLiteral("attachment")) : title},
      {"downloadAddress", downloadAddress}};
  detachLogged(AppRouter::pushSlideRight(CrmAppRouter::pageUrl("CrmImageViewerPage"), properties),
               "a CRM message picture");
}

#include "moc_crm_avatars.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
