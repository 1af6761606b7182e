#include "crm_data/modules/crm_pages.h"

#include "common/logger.h"
#include "crm_data/models/crm_json.h"

QCoro::Task<QList<Json>> crmEveryPage(QString operation, int maxPages,
                                      std::function<QCoro::Task<Json>(qint64 page)> fetch) {
  QList<Json> items;
  for (qint64 page = 1;; ++page) {
    const Json answer = co_await fetch(page);
    const Json& list = answer.is_object() ? crmMember(answer, "results") : answer;
    if (list.is_array())
      for (const auto& item : list) items.append(item);
    const bool more = answer.is_object() && !crmMember(answer, "next").is_null();
    if (!more) break;
    if (page >= maxPages) {
      consoleLog(operation + QStringLiteral(" stopped at its cap of %1 pages").arg(maxPages));
      break;
    }
  }
  co_return items;
}
