/*
 * Applies one proportional line height to all blocks of the attached document, and again after
 * each change of its contents, the document or the factor.
 */
#include "mail/mail_line_height.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

void MailLineHeight::setDocument(QQuickTextDocument* document) {
  if (document_ == document) return;
  // The old document's changes must no longer trigger `apply`, which works on the new one.
  disconnect(changes_);
  document_ = document;
  if (QTextDocument* doc = document_ ? document_->textDocument() : nullptr)
    changes_ = connect(doc, &QTextDocument::contentsChanged, this, &MailLineHeight::apply);
  apply();
  emit documentChanged();
}

void MailLineHeight::setFactor(qreal factor) {
  if (qFuzzyCompare(factor_, factor)) return;
  factor_ = factor;
  apply();
  emit factorChanged();
}

void MailLineHeight::apply() {
  QTextDocument* doc = document_ ? document_->textDocument() : nullptr;
  // Setting the format changes the contents too: that change is this one.
  if (!doc || applying_) return;
  applying_ = true;
  QTextCursor cursor(doc);
  cursor.select(QTextCursor::Document);
  QTextBlockFormat format;
  format.setLineHeight(factor_ * 100, QTextBlockFormat::ProportionalHeight);
  // Merging sets only the line height (a factor of 1.2 gives 120 percent) and keeps the blocks'
  // other formatting.
  cursor.mergeBlockFormat(format);
  applying_ = false;
}

#include "moc_mail_line_height.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
