#pragma once
// The message being written: recipients, subject and body, and for an answer the message it
// answers and how. Prefilled at creation; the compose pane edits it in place.
#include "mail_domain/entities/mail_entities.h"

class MailDraft {
public:
  MailDraft(std::optional<MailMessageEntity> replyTo = std::nullopt,
            std::optional<MailReplyKind> kind = std::nullopt, const QString& me = {});

  std::optional<MailMessageEntity> replyTo;
  std::optional<MailReplyKind> kind;
  QList<MailAddressEntity> to;
  QList<MailAddressEntity> cc;
  QString toText;  // typed in the To field, not yet a recipient
  QString ccText;
  QList<MailAddressEntity> bcc;  // blind copies, sent in the envelope only
  QString bccText;
  QString subject;
  QString body;  // as typed; the quotation is added when sending
  bool showCc = false;

  // Whether this draft answers the message: the same one, or one of the same conversation.
  bool answers(const MailMessageEntity& message) const;
  // The quotation appended to the body when an answer is sent; `fullDate` formats its date.
  QString quotation(const std::function<QString(const QDateTime&)>& fullDate) const;

  // The subject without leading answer prefixes (Re:, Fwd:, Fw:, AW:, WG:).
  static QString bare(const QString& subject);
  static bool has(const QList<MailAddressEntity>& list, const MailAddressEntity& address);
};
