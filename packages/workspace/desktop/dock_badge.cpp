/*
 * Pushes a launcher badge number to the host in a detached coroutine, so callers never wait for
 * the reply. Repeats of the remembered number are dropped before any message is built.
 */
#include "workspace/desktop/dock_badge.h"

#include "common/detached_task.h"
#include "common/host/host_channel.h"
#include "common/logger.h"

DockBadge& DockBadge::instance() {
  static DockBadge badge(HostMessenger::instance());
  return badge;
}

DockBadge::DockBadge(HostMessenger& messenger) : messenger_(messenger) {}

void DockBadge::set(int count) {
  // Before the first call the optional is empty and equals no count, so even a first 0 goes out.
  if (lastSent_ == count) return;
  lastSent_ = count;
  detachLogged(send(count), "Dock badge");
}

QCoro::Task<void> DockBadge::send(int count) {
  // Built before the await: g++ 12 cannot keep QStringLiteral's array inside a co_await.
  QString channel = QStringLiteral("tarvo/dock");
  QString method = QStringLiteral("setBadge");
  QVariantMap arguments{{QStringLiteral("count"), count}};
  const HostReply reply = co_await messenger_.invokeHost(channel, method, arguments);
  if (!reply.isValue()) consoleLog(QStringLiteral("Dock badge failed ") + reply.describe());
}
