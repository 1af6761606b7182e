/*
 * Marks the completion done and queues its waiters on the application's event loop.
 */
#include "auth_data/completion.h"

#include <QCoreApplication>
#include <QMetaObject>

void Completion::complete() {
  done_ = true;
  // Emptying the list first keeps a second call from resuming a handle twice.
  for (auto handle : std::exchange(waiters_, {}))
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}
