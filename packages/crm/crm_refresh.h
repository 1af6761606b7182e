#pragma once
// A page's pull to refresh: `running` counts the refreshes under way (a pull while one runs starts
// another), so the page's header says "refreshing" until the last one's loads are in. The owner
// is told through `changed` when the count leaves and reaches zero; once the owner is gone the
// count is left alone.
#include <qcoro/qcorotask.h>
#include <QPointer>

template <class Owner, class T>
QCoro::Task<void> crmHeldRefresh(Owner* owner, int Owner::*running, void (Owner::*changed)(),
                                 QCoro::Task<T> load) {
  QPointer<Owner> self(owner);
  if (++(owner->*running) == 1) emit(owner->*changed)();
  co_await std::move(load);
  if (!self) co_return;
  if (--(owner->*running) == 0) emit(owner->*changed)();
}
