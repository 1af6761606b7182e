/*
 * Makes this object a body document's parent, which is where QTextDocument turns for resources it
 * does not hold, and passes each such request to mailResourceAnswer.
 */
#include "mail/mail_resource_gate.h"

#include "mail/mail_body.h"

#include <QTextDocument>
#include <utility>

MailResourceGate::MailResourceGate(Own own, QObject* parent)
    : QObject(parent), own_(std::move(own)) {}

void MailResourceGate::guard(QTextDocument* document) { document->setParent(this); }

QVariant MailResourceGate::loadResource(int type, const QUrl& name) {
  return mailResourceAnswer(type, name, own_);
}

#include "moc_mail_resource_gate.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
