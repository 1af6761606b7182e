#pragma once
// A caller's action handed to a chat page or sheet: the page calls it with its value (a picked
// kind, a saved list, a new title) and reads what it gives back. An asynchronous action answers
// through `finished` once its work completes. The router deletes it when the route has closed.
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QVariant>
#include <functional>

class RouteAction : public QObject {
  Q_OBJECT
public:
  using Sync = std::function<QVariant(const QVariant&)>;
  using Async = std::function<QCoro::Task<QVariant>(QVariant)>;

  explicit RouteAction(Sync run, QObject* parent = nullptr);
  explicit RouteAction(Async run, QObject* parent = nullptr);

  // Runs the action; an asynchronous one starts and gives an invalid value at once.
  Q_INVOKABLE QVariant call(const QVariant& value = {});
  Q_INVOKABLE bool isAsync() const { return bool(async_); }

signals:
  void finished(const QVariant& result);

private:
  Sync sync_;
  Async async_;
};

// An action from a callback that takes nothing back; null when `run` is empty.
RouteAction* routeAction(std::function<void(const QVariant&)> run, QObject* parent = nullptr);
