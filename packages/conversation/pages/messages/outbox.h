#pragma once
// The member's sends once the member pressed send: they belong to the member, not to the page
// they were written on. The outbox uploads each send's files and asks the service to store it in
// the conversation it was written in, whether or not a page still shows that conversation; a
// send that failed stays, to be sent again, until the member ends. It is kept for the member
// (dropped with everything unsent at sign-out, session expiry and organisation switch), and the
// messages pages draw its sends and their outcome in the conversation they show.
#include "common/domain_resources/core/failure.h"
#include "conversation/pages/messages/pending_sends.h"
#include "ui_kit/controllers/base/controller.h"

#include <QCoro/QCoroTask>
#include <memory>

class Outbox : public Controller {
  Q_OBJECT
public:
  using Controller::Controller;
  // The member's outbox, made with the member's first send or page.
  static std::shared_ptr<Outbox> kept();

  const PendingSends& sends() const { return sends_; }
  // A provisional message whose stored copy came with a page: it no longer shows as sending.
  void confirmed(const QString& clientId) { sends_.finished(clientId); }
  // Forgets a failed send; false when there was none.
  bool drop(const QString& clientId) { return sends_.drop(clientId); }

  // Uploads the send's files and stores it in its conversation; ends once it is stored or has
  // failed. A send again of a failed one goes the same way.
  QCoro::Task<void> deliver(OutgoingMessage out);

signals:
  // The send is on its way (again): pages showing its conversation draw it as sending.
  void sendStarted(const OutgoingMessage& out);
  void sendStored(const OutgoingMessage& out, const MessageEntity& stored);
  void sendFailed(const OutgoingMessage& out, const Failure& failure);

protected:
  void onClose() override;

private:
  PendingSends sends_;
};
