#pragma once
// The mail screens' small pure rules: date groups and formats, sizes, file kinds, the search
// highlighter, the avatar colour and the icon drawing. They read their arguments and the clock.
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Whole calendar days from the date's local day to today's (positive: the past). Counted by the
// calendar, so a day with a daylight-saving change is still one day.
qint64 mailDayDistance(const QDateTime& date, const QDate& today = QDate::currentDate());

QString mailDateGroup(const QDateTime& date, const QDate& today = QDate::currentDate());
QString mailListDate(const QDateTime& date, const QDate& today = QDate::currentDate());
QString mailReaderDate(const QDateTime& date, const QDate& today = QDate::currentDate());
QString mailFullDate(const QDateTime& date);
QString mailDetailsDate(const QDateTime& date);

QString mailFileSize(qint64 bytes);

struct MailFileKind {
  QString icon;  // a role of mailIconPaths: "file", "fileText", "fileGrid", "picture"
  QColor color;
};
MailFileKind mailFileKind(const QString& fileName);

// The text as rich text with every search word (trimmed, split at blanks, longer than one
// character) marked; every other character is escaped. Empty `words` means no marks.
QStringList mailSearchWords(const QString& search);
QString mailHighlighted(const QString& text, const QString& search);

// One of eight colours for the address, the same in every run (a fixed hash, not the
// process-seeded one) and for every letter case.
QColor mailAvatarColor(const QString& email);

// The path data of an outline icon on the 24 grid by role; empty for an unknown role.
QStringList mailIconPaths(const QString& role);
// The SVG document of an icon (stroke 1.5, round caps and joins, the colour's alpha as opacity).
QByteArray mailIconSvg(const QStringList& paths, const QColor& color, bool filled);
