/*
 * Turns message data into the display decisions of a chat list: text size, grouping, labels and
 * whether an address may be opened. The functions keep no state between calls except two compiled
 * patterns, so they can be called in any order. Moments are converted to local time before their
 * hours or dates are read, and an optional result without a value means that the special treatment
 * does not apply.
 */
#include "chat_kit/text/chat_format.h"

#include "common/parser.h"
#include "localization/translations.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <QRegularExpression>

#include <memory>

namespace ChatFormat {

std::optional<int> jumboEmojiSize(const QString& text) {
  // Emoji_Component also covers the digits, # and *, so "123" passes this pattern; the per-cluster
  // check against the second pattern is what turns it down.
  static const QRegularExpression emojiOnly(
      QStringLiteral(
          "^(?:\\p{Extended_Pictographic}|\\p{Emoji_Component}|\\x{200D}|\\x{FE0F}|\\s)+$"),
      QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression pictographic(
      QStringLiteral("\\p{Extended_Pictographic}|\\p{Regional_Indicator}"),
      QRegularExpression::UseUnicodePropertiesOption);
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || !emojiOnly.match(trimmed).hasMatch()) return std::nullopt;
  // ICU's clusters follow the current Unicode rules, in which a family joined by zero-width
  // joiners and a pair of regional indicators are one character each.
  QStringList clusters;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> finder(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return std::nullopt;
  const icu::UnicodeString unicode(reinterpret_cast<const UChar*>(trimmed.utf16()),
                                   int32_t(trimmed.size()));
  // The iterator keeps referring to this string, so it must stay alive and unchanged during the
  // loop. Its boundaries count UTF-16 units, as QString does, so they can be passed to mid()
  // directly.
  finder->setText(unicode);
  qsizetype start = finder->first();
  for (int32_t end = finder->next(); end != icu::BreakIterator::DONE; end = finder->next()) {
    const QString cluster = trimmed.mid(start, end - start);
    if (!cluster.trimmed().isEmpty()) clusters.append(cluster);
    start = end;
    // Stops long texts early and keeps the index into the three sizes in range.
    if (clusters.size() > 3) return std::nullopt;
  }
  if (clusters.isEmpty()) return std::nullopt;
  for (const QString& c : clusters)
    if (!pictographic.match(c).hasMatch()) return std::nullopt;
  static constexpr int sizes[] = {56, 46, 38};
  return sizes[clusters.size() - 1];
}

QString fileSize(std::optional<qint64> bytes) {
  if (!bytes) return {};
  const qint64 b = *bytes;
  if (b < 1024) return QString::number(b) + QStringLiteral(" B");
  // The unit is chosen before rounding: 10239 bytes gives "10.0 KB", 10240 gives "10 KB", and
  // 1048575 still gives "1024 KB".
  if (b < 10240) return QString::number(double(b) / 1024.0, 'f', 1) + QStringLiteral(" KB");
  if (b < 1048576) return QString::number(double(b) / 1024.0, 'f', 0) + QStringLiteral(" KB");
  return QString::number(double(b) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

QString timeOfDay(const QDateTime& time) {
  return time.toLocalTime().toString(QStringLiteral("HH:mm"));
}

bool isSameLocalDay(const QDateTime& a, const QDateTime& b) {
  return a.toLocalTime().date() == b.toLocalTime().date();
}

bool joins(const ChatRow* a, const ChatRow* b) {
  if (!a || !b) return false;
  if (a->authorId != b->authorId) return false;
  if (a->kind == ChatRowKind::system || b->kind == ChatRowKind::system) return false;
  if (a->flag(ChatRowKeys::threadPost) || b->flag(ChatRowKeys::threadPost)) return false;
  if (!isSameLocalDay(a->createdAt, b->createdAt)) return false;
  // The absolute value makes the order of the rows irrelevant. A gap of 299999 ms joins them,
  // exactly 300000 does not.
  return std::abs(a->createdAt.msecsTo(b->createdAt)) < 300000;
}

QString dayLabel(const QDateTime& time, const std::optional<QDateTime>& now) {
  const QDateTime local = time.toLocalTime();
  const qint64 days =
      daysBeforeToday(local, now ? std::optional<QDateTime>(now->toLocalTime()) : std::nullopt);
  if (days == 0) return tr(QStringLiteral("today"));
  if (days == 1) return tr(QStringLiteral("yesterday"));
  // Future days have a negative count and also end here.
  const QDate d = local.date();
  return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

std::optional<QUrl> openableLink(const QString& address) {
  QString text = address.trimmed();
  if (text.toLower().startsWith(QStringLiteral("www."))) text.prepend(QStringLiteral("https://"));
  const QUrl url(text, QUrl::TolerantMode);
  if (!url.isValid()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if ((scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
      url.host().isEmpty())
    return std::nullopt;
  return url;
}

}  // namespace ChatFormat
