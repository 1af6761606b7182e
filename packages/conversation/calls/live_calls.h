#pragma once
// The one register of calls going on right now, by conversation, kept without asking the service
// each time: seeded from the first page of the call history, then kept current by the realtime
// call events, and rebuilt from the service after a reconnect that missed events. Screens ask it
// whether a conversation has a call the member can join.
#include "call_domain/entities/call_entities.h"
#include "common/domain_resources/injector.h"
#include "common/stream.h"

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <optional>

class LiveCalls : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // Changes with the map, the member and the call running here; bindings read it to redraw.
  Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
  static LiveCalls& instance();
  static LiveCalls* create(QQmlEngine*, QJSEngine*);
  void setLocator(ServiceLocator* locator) { locator_ = locator; }

  void start();
  void stop();
  bool running() const { return events_.active(); }

  const QHash<QString, CallEntity>& byConversation() const { return byConversation_; }
  std::optional<CallEntity> joinable(const QString& conversationId, const QString& ssoId) const;
  static bool isInCallElsewhere(const CallEntity& call, const QString& ssoId);
  bool isInAnyCall(const QString& ssoId) const;
  // For the signed-in member.
  Q_INVOKABLE bool hasJoinableCall(const QString& conversationId) const;
  int revision() const { return revision_; }

  // Joins the conversation's joinable call: the two-choice sheet when the member is in it from
  // another device, else the join page at once.
  Q_INVOKABLE void join(const QString& conversationId, const QString& title);
  // The two choices of the sheet.
  Q_INVOKABLE void moveHere(const QString& callId, const QString& title, bool video);
  Q_INVOKABLE void addThisDevice(const QString& callId, const QString& title);

  // Applies one call from a realtime event.
  void put(const CallEntity& call);

signals:
  void changed();

private:
  LiveCalls();
  ServiceLocator& locator() const;
  QCoro::Task<void> seed(bool replace);
  void onEvent(const Json& body);
  void touch();

  QHash<QString, CallEntity> byConversation_;
  // Calls seen ending since the start: the first seed's older answer never brings them back.
  QSet<QString> endedSinceStart_;
  Subscription events_;
  Subscription reconnects_;
  Subscription late_;
  int generation_ = 0;
  int revision_ = 0;
  ServiceLocator* locator_ = nullptr;
};
