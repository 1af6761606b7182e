/*
 * Holds a name and a single-shot timer per ssoId. note restarts the timer, and both expiry and an
 * explicit stop end in remove, so names_ and timers_ lose their entries together.
 */
#include "conversation/pages/messages/typing_marks.h"

#include <QDateTime>
#include <QTimer>

TypingMarks::TypingMarks(int markMs, QObject* parent) : QObject(parent), markMs_(markMs) {}

void TypingMarks::note(const QString& ssoId, const QString& name) {
  names_[ssoId] = name;
  QTimer*& timer = timers_[ssoId];
  if (!timer) {
    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, ssoId] { remove(ssoId); });
  }
  timer->start(markMs_);
  emit changed();
}

void TypingMarks::remove(const QString& ssoId) {
  // This can run inside the timer's own timeout, so the timer is deleted later rather than while
  // it is still emitting.
  if (QTimer* timer = timers_.take(ssoId)) timer->deleteLater();
  if (names_.remove(ssoId) > 0) emit changed();
}

void TypingMarks::clear() {
  for (QTimer* timer : std::as_const(timers_)) timer->deleteLater();
  timers_.clear();
  if (!names_.isEmpty()) {
    names_.clear();
    emit changed();
  }
}

QStringList TypingMarks::names() const {
  QStringList names = names_.values();
  names.sort();
  return names;
}

bool TypingSignalPacer::due(const QDateTime& now) {
  // A refusal leaves lastSentAt_ alone, so steady typing still signals once per spacing.
  if (lastSentAt_ && lastSentAt_->msecsTo(now) < spacingMs_) return false;
  lastSentAt_ = now;
  return true;
}

#include "moc_typing_marks.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
