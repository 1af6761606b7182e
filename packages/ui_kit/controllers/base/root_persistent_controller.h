#pragma once
// The app-wide event bus and the app-wide list of busy ("pending") identifiers.
#include "common/stream.h"
#include "common/value_type.h"
#include "ui_kit/controllers/base/controller.h"

#include <QtQml/qqml.h>
#include <QStringList>
#include <QVariant>

class QJSEngine;
class QQmlEngine;

// An app-wide event: its name and an optional payload.
struct EventViewModel {
  QString tag;
  QVariant payload;
  TARVO_VALUE(EventViewModel, tag, payload)
};

class RootPersistentController : public Controller {
  Q_OBJECT
  Q_PROPERTY(QStringList pendingIds READ pendingIds NOTIFY pendingIdsChanged)
public:
  // QML is handed the one shared object, which no engine may delete.
  static RootPersistentController* create(QQmlEngine*, QJSEngine*);
  // Listeners get an event on a later turn of the event loop, after the sender's current step.
  StreamController<EventViewModel> eventBus;

  void addNewEvent(EventViewModel event) { eventBus.add(std::move(event)); }

  // Both apply on the next turn of the event loop, in the order asked; an empty list does nothing.
  void addPendingIds(const QStringList& ids);
  void removePendingIds(const QStringList& ids);

  // An identifier may occur more than once.
  const QStringList& pendingIds() const { return pendingIds_; }
  Q_INVOKABLE bool hasPendingId(const QString& id) const { return pendingIds_.contains(id); }

signals:
  void pendingIdsChanged();

private:
  QStringList pendingIds_;
};

// QML's `RootController`: the one shared RootPersistentController. Qt makes a fresh object of a
// singleton type it can construct by default instead of calling its create(), so the shared one is
// handed over through this wrapper, whose create() Qt does call.
struct RootPersistentControllerQmlSingleton {
  Q_GADGET
  QML_FOREIGN(RootPersistentController)
  QML_NAMED_ELEMENT(RootController)
  QML_SINGLETON
public:
  static RootPersistentController* create(QQmlEngine* engine, QJSEngine* js) {
    return RootPersistentController::create(engine, js);
  }
};

// The one root controller, registered permanent at first use.
RootPersistentController& rootPersistentController();
