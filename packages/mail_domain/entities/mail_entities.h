#pragma once
// What the mail screens speak in: the member's mailbox, its folders and tags, messages as list
// rows or whole, the list filter and the failures that mean this member cannot use mail. Plain
// values built by the repository.
#include "common/domain_resources/core/failure.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Trims Unicode white space and U+FEFF at both ends: the one trimming of mail texts and names.
QString trimMailText(const QString& text);

struct MailAddressEntity {
  QString email;
  QString name;

  // The trimmed name, or the address when the name is blank.
  QString display() const;
  // "name <email>" when the trimmed name is not blank, else the bare e-mail.
  QString person() const;
  // Up to two upper-case letters from the first two pieces of `display`, "?" when none.
  QString initials() const;
};

struct MailAttachmentEntity {
  QString name = QStringLiteral("attachment");
  qint64 size = 0;
};

struct MailTagEntity {
  QString id;  // messages carry the keyword "tag_" + id
  QString name;
  quint32 color = 0;  // ARGB
};

// In the order the folders of a mailbox are listed.
enum class MailFolderKind { inbox, starred, drafts, scheduled, sent, archive, spam, trash, custom };

// "Inbox", "Starred", ... for the fixed kinds; empty for `custom`.
QString mailFolderKindName(MailFolderKind kind);

struct MailFolderEntity {
  QString id;  // the server's mailbox id, or "starred" / "scheduled" for the virtual folders
  QString name;
  MailFolderKind kind = MailFolderKind::custom;
  qint64 unreadEmails = 0;
  qint64 totalEmails = 0;
};

struct MailboxEntity {
  MailAddressEntity address;
  QString label = QStringLiteral("Personal mailbox");
  QList<MailFolderEntity> folders;
  QList<MailTagEntity> tags;

  std::optional<MailFolderEntity> folderOf(MailFolderKind kind) const;
};

struct MailMessageEntity {
  QString id;
  std::optional<QString> threadId;
  std::optional<QString> preferredFolderId;
  MailAddressEntity from;
  QList<MailAddressEntity> to;
  QList<MailAddressEntity> cc;
  QString subject;
  QString body;
  std::optional<QString> html;
  std::optional<QString> previewText;
  bool hasAttachment = false;
  bool isDraft = false;
  qint64 threadSize = 1;
  QList<MailAddressEntity> senders;
  QDateTime date;
  bool isRead = false;
  bool isStarred = false;
  QList<MailAttachmentEntity> attachments;
  QStringList tags;

  // The server's preview, else the body, with whitespace runs folded to one blank and trimmed.
  QString preview() const;
  bool hasAttachments() const { return hasAttachment || !attachments.isEmpty(); }
  // A copy with the given fields replaced; what is not given stays (html cannot go back to none).
  MailMessageEntity copyWith(std::optional<QString> html = std::nullopt,
                             std::optional<bool> isRead = std::nullopt,
                             std::optional<bool> isStarred = std::nullopt) const;
};

// One page of a folder's list: the conversations built, and how many the server's query named
// (some may be missing from its answer, so only this tells whether the page was full).
struct MailMessagesPage {
  QList<MailMessageEntity> messages;
  qint64 queried = 0;
};

struct MailFilter {
  bool unread = false;
  bool withAttachments = false;
  bool starred = false;

  MailFilter copyWith(std::optional<bool> starred = std::nullopt,
                      std::optional<bool> unread = std::nullopt,
                      std::optional<bool> withAttachments = std::nullopt) const;
  friend bool operator==(const MailFilter&, const MailFilter&) = default;
};

enum class MailReplyKind { reply, replyAll, forward };

// Why this member cannot use mail. The data layer never produces `other`.
enum class MailAccessError { notAMember, noMailbox, mailboxSuspended, mailSuspended, other };

// The wire code of an access error ("not_a_member", ...; "other" for `other`).
QString mailAccessErrorCode(MailAccessError error);

// A server failure that means this member cannot use mail: its error object is the access error's
// code, its status the answer's (403 when the refusal is the app's own).
class MailAccessFailure : public ServerFailure {
public:
  MailAccessFailure(MailAccessError error, int statusCode)
      : ServerFailure(Json(toStd(mailAccessErrorCode(error))), statusCode), error(error) {}
  MailAccessError error;
  bool equals(const FailureBase& other) const override;
};

// The access error a failure carries, if it is one.
std::optional<MailAccessError> mailAccessErrorOf(const Failure& failure);

struct GetMailMessagesParams {
  QString folderId;
  QString search;
  MailFilter filter;
  qint64 position = 0;
};

struct UpdateMailMessageParams {
  QString id;
  std::optional<bool> isRead;
  std::optional<bool> isStarred;
  std::optional<QString> folderId;
};

struct SendMailParams {
  QList<MailAddressEntity> to;
  QList<MailAddressEntity> cc;
  QString subject;
  QString body;
  // Blind copies: named in the submission's envelope only, never in a header.
  QList<MailAddressEntity> bcc;
};
