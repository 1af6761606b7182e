/*
 * Turns an answered message into a prefilled draft: the constructor derives subject and recipients
 * with the help of `bare` and `has`, and `quotation` later reads the stored `replyTo`. Addresses
 * are compared in lower case throughout.
 */
#include "mail/mail_draft.h"

#include <QRegularExpression>

MailDraft::MailDraft(std::optional<MailMessageEntity> answered, std::optional<MailReplyKind> how,
                     const QString& me)
    : replyTo(std::move(answered)), kind(how) {
  if (!replyTo) return;
  const bool forward = kind == MailReplyKind::forward;
  // Old prefixes are stripped first, so answering "Re: AW: Plan" gives "Re: Plan" and not a
  // growing chain.
  subject = (forward ? QStringLiteral("Fwd") : QStringLiteral("Re")) + QStringLiteral(": ") +
            bare(replyTo->subject);
  if (forward) return;
  const QString self = me.toLower();
  // Answering one's own message writes to its recipients again, not to oneself.
  if (replyTo->from.email.toLower() == self)
    to = replyTo->to;
  else
    to = {replyTo->from};
  if (kind == MailReplyKind::replyAll) {
    // With sender A, `to` = me and B, `cc` = B and C, the draft gets `to` = A and `cc` = B, C:
    // self is skipped and B is added once.
    for (const auto& list : {replyTo->to, replyTo->cc})
      for (const auto& a : list)
        if (a.email.toLower() != self && !has(to, a) && !has(cc, a)) cc << a;
  }
  showCc = !cc.isEmpty();
}

QString MailDraft::bare(const QString& subject) {
  static const QRegularExpression prefixes(QStringLiteral("^\\s*((re|fwd?|aw|wg)\\s*:\\s*)+"),
                                           QRegularExpression::CaseInsensitiveOption);
  QString out = subject;
  const auto m = prefixes.match(out);
  if (m.hasMatch()) out.remove(m.capturedStart(), m.capturedLength());
  return out;
}

bool MailDraft::has(const QList<MailAddressEntity>& list, const MailAddressEntity& address) {
  const QString key = address.email.toLower();
  for (const auto& a : list)
    if (a.email.toLower() == key) return true;
  return false;
}

bool MailDraft::answers(const MailMessageEntity& message) const {
  if (!replyTo) return false;
  if (message.id == replyTo->id) return true;
  // The differing fallbacks ("" and "-") keep two messages without a thread id from counting as
  // one conversation.
  return replyTo->threadId.value_or(QString()) == message.threadId.value_or(QStringLiteral("-"));
}

QString MailDraft::quotation(const std::function<QString(const QDateTime&)>& fullDate) const {
  if (!replyTo) return {};
  const auto& m = *replyTo;
  if (kind == MailReplyKind::forward) {
    return QStringLiteral("\n\n---------- Forwarded message ----------\nFrom: ") +
           m.from.display() + QStringLiteral(" <") + m.from.email + QStringLiteral(">\nDate: ") +
           fullDate(m.date) + QStringLiteral("\nSubject: ") + m.subject + QStringLiteral("\n\n") +
           m.body;
  }
  // Empty lines are marked as well, so the quoted block has no gaps.
  QStringList lines = m.body.split(QLatin1Char('\n'));
  for (auto& line : lines) line.prepend(QLatin1String("> "));
  return QStringLiteral("\n\nOn ") + fullDate(m.date) + QStringLiteral(", ") + m.from.display() +
         QStringLiteral(" wrote:\n") + lines.join(QLatin1Char('\n'));
}
