/*
 * Derives what the mail screens show from plain values: names, initials, previews and folder
 * titles, along with changed copies and error codes. Name handling builds on one trimming
 * function, and the initials are cut from the display text, so a blank name falls back to the
 * address in each of them. The copy functions leave their source untouched and treat an empty
 * optional as "keep". Access errors travel as a failure subclass and are recognised again by that
 * type, not by their code text.
 */
#include "mail_domain/entities/mail_entities.h"

#include "common/graphemes.h"

#include <QRegularExpression>

QString trimMailText(const QString& text) {
  // U+FEFF is a format character that isSpace does not count as white space, so it is tested
  // separately.
  const auto isMailSpace = [](QChar c) { return c.isSpace() || c.unicode() == 0xFEFF; };
  qsizetype begin = 0;
  // `end` is exclusive. For a text of blanks only, `begin` runs up to it and the result is empty.
  qsizetype end = text.size();
  while (begin < end && isMailSpace(text[begin])) ++begin;
  while (end > begin && isMailSpace(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

QString MailAddressEntity::display() const {
  const QString trimmed = trimMailText(name);
  return trimmed.isEmpty() ? email : trimmed;
}

QString MailAddressEntity::person() const {
  const QString trimmed = trimMailText(name);
  return trimmed.isEmpty() ? email : trimmed + QStringLiteral(" <") + email + QLatin1Char('>');
}

QString MailAddressEntity::initials() const {
  // The hyphen stands last in the class, so it is a literal character and not a range.
  static const QRegularExpression separators(QStringLiteral("[\\s.@_-]+"));
  const QStringList pieces = display().split(separators, Qt::SkipEmptyParts);
  if (pieces.isEmpty()) return QStringLiteral("?");
  QString out;
  // Takes whole graphemes instead of single QChars, which would cut a surrogate pair in half or
  // lose a combining accent.
  for (qsizetype i = 0; i < pieces.size() && i < 2; ++i)
    out += firstGrapheme(pieces[i], LetterCase::upper);
  return out;
}

QString mailFolderKindName(MailFolderKind kind) {
  switch (kind) {
    case MailFolderKind::inbox:
      return QStringLiteral("Inbox");
    case MailFolderKind::starred:
      return QStringLiteral("Starred");
    case MailFolderKind::drafts:
      return QStringLiteral("Drafts");
    case MailFolderKind::scheduled:
      return QStringLiteral("Scheduled");
    case MailFolderKind::sent:
      return QStringLiteral("Sent");
    case MailFolderKind::archive:
      return QStringLiteral("Archive");
    case MailFolderKind::spam:
      return QStringLiteral("Spam");
    case MailFolderKind::trash:
      return QStringLiteral("Trash");
    case MailFolderKind::custom:
      break;
  }
  return {};
}

// Returns a copy of the first match in list order. Several folders may be `custom`, so asking for
// that kind finds just the first of them.
std::optional<MailFolderEntity> MailboxEntity::folderOf(MailFolderKind kind) const {
  for (const auto& f : folders)
    if (f.kind == kind) return f;
  return std::nullopt;
}

QString MailMessageEntity::preview() const {
  // The Unicode option lets \s match blanks beyond ASCII, such as the no-break space; U+FEFF still
  // has to be named.
  static const QRegularExpression blanks(QStringLiteral("[\\s\\x{FEFF}]+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  // A preview that is present but empty still wins over the body. value_or yields a copy, so the
  // replacement below does not alter the message.
  QString text = previewText.value_or(body);
  return trimMailText(text.replace(blanks, QStringLiteral(" ")));
}

MailMessageEntity MailMessageEntity::copyWith(std::optional<QString> newHtml,
                                              std::optional<bool> newIsRead,
                                              std::optional<bool> newIsStarred) const {
  // The tests below ask whether a value was given, not whether it is true, so passing false does
  // clear a flag.
  MailMessageEntity copy = *this;
  if (newHtml) copy.html = std::move(newHtml);
  if (newIsRead) copy.isRead = *newIsRead;
  if (newIsStarred) copy.isStarred = *newIsStarred;
  return copy;
}

// The parameters run starred, unread, withAttachments, while the struct declares unread,
// withAttachments, starred. All are bools, so a mix-up would still compile.
MailFilter MailFilter::copyWith(std::optional<bool> newStarred, std::optional<bool> newUnread,
                                std::optional<bool> newWithAttachments) const {
  MailFilter copy = *this;
  if (newStarred) copy.starred = *newStarred;
  if (newUnread) copy.unread = *newUnread;
  if (newWithAttachments) copy.withAttachments = *newWithAttachments;
  return copy;
}

QString mailAccessErrorCode(MailAccessError error) {
  switch (error) {
    case MailAccessError::notAMember:
      return QStringLiteral("not_a_member");
    case MailAccessError::noMailbox:
      return QStringLiteral("no_mailbox");
    case MailAccessError::mailboxSuspended:
      return QStringLiteral("mailbox_suspended");
    case MailAccessError::mailSuspended:
      return QStringLiteral("mail_suspended");
    case MailAccessError::other:
      break;
  }
  return QStringLiteral("other");
}

// A failure of another type makes the cast null and compares unequal, even with the same status
// code.
bool MailAccessFailure::equals(const FailureBase& other) const {
  const auto* o = dynamic_cast<const MailAccessFailure*>(&other);
  return o && o->error == error && o->statusCode == statusCode;
}

std::optional<MailAccessError> mailAccessErrorOf(const Failure& failure) {
  if (const auto* access = failure.as<MailAccessFailure>()) return access->error;
  return std::nullopt;
}
