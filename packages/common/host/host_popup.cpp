/*
 * Connects the library side of a popup to the host in both directions. One function puts a handler
 * on the channel that checks each "action" call and passes it on; the other sends a call to the
 * host and logs a failed reply.
 */
#include "common/host/host_popup.h"

#include "common/logger.h"

#include <QSet>

void listenToHostPopup(const QString& channel, const QString& idKey,
                       std::function<void(const QString& action, const QString& id)> deliver) {
  // Keyed by channel alone: a second call with another idKey or deliver leaves the first handler
  // in place instead of replacing it.
  static QSet<QString> listened;
  if (listened.contains(channel)) return;
  listened.insert(channel);
  HostMessenger::instance().setHandler(
      HostMessenger::Side::Library, channel,
      [idKey, deliver = std::move(deliver)](const QString& method, const QVariant& arguments,
                                            const std::function<void(HostReply)>& reply) {
        if (method == QLatin1String("action")) {
          if (arguments.typeId() != QMetaType::QVariantMap &&
              arguments.typeId() != QMetaType::QVariantHash) {
            reply(HostReply::failure(QStringLiteral("bad_arguments"),
                                     QStringLiteral("the arguments are not a map")));
            return;
          }
          const QVariantMap map = hostArgumentsMap(arguments);
          const QVariant id = map.value(idKey);
          // A missing or non-text id is skipped but still answered with success. A missing action
          // reaches deliver as empty text.
          if (id.typeId() == QMetaType::QString)
            deliver(map.value(QStringLiteral("action")).toString(), id.toString());
        }
        reply(HostReply::success());
      });
}

QCoro::Task<void> invokeHostPopup(const QLoggingCategory& log, QString channel, QString method,
                                  QVariantMap arguments, QString failureLine) {
  const QVariant carried(arguments);
  const HostReply reply = co_await HostMessenger::instance().invokeHost(channel, method, carried);
  if (!reply.isValue()) consoleLog(log, failureLine + reply.describe());
}
