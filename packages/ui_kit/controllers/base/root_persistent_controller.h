#pragma once
// The app-wide event bus and the app-wide list of busy ("pending") identifiers.
#include "common/stream.h"
#include "common/value_type.h"
#include "ui_kit/controllers/base/controller.h"

#include <QStringList>
#include <QVariant>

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

// The one root controller, registered permanent at first use.
RootPersistentController& rootPersistentController();
