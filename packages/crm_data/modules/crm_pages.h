#pragma once
// Reading every page of a list: page 1, then the next while the answer is an object whose "next"
// is present and not null, up to a cap. A cap that cuts the list is logged once.
#include "common/json.h"

#include <qcoro/qcorotask.h>
#include <QList>
#include <functional>

QCoro::Task<QList<Json>> crmEveryPage(QString operation, int maxPages,
                                      std::function<QCoro::Task<Json>(qint64 page)> fetch);
