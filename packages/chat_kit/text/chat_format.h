#pragma once
// The small rules the chat list's rows are drawn by: emoji-only texts shown large, file sizes,
// the time in a bubble, which neighbouring rows are grouped, the day labels and which addresses
// may be opened.
#include "chat_kit/rows/chat_row.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <optional>

namespace ChatFormat {
// 56, 46 or 38 for a text of one, two or three emoji (and white space) alone; none otherwise.
std::optional<int> jumboEmojiSize(const QString& text);
// "1023 B", "1.0 KB", "10 KB", "1024 KB", "1.0 MB"; empty without a size.
QString fileSize(std::optional<qint64> bytes);
// The local time of day as "HH:mm".
QString timeOfDay(const QDateTime& time);
// Both moments fall on one calendar day of the local time zone.
bool isSameLocalDay(const QDateTime& a, const QDateTime& b);
// Whether two neighbouring rows are drawn as one group: the same author, neither a system row nor
// a thread post, the same local day and less than five minutes apart.
bool joins(const ChatRow* a, const ChatRow* b);
// The day label above the first row of a day: "today" and "yesterday" translated, any other day
// (also in the future) as day/month/year without leading zeros. Calendar days of the local time
// zone, so a change of daylight-saving time counts as one day.
QString dayLabel(const QDateTime& time, const std::optional<QDateTime>& now = std::nullopt);
// The address a tapped link opens: "www." gets "https://" in front; only http and https
// addresses with a host are opened, anything else gives none.
std::optional<QUrl> openableLink(const QString& address);
}  // namespace ChatFormat
