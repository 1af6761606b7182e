#pragma once
// A host that keeps some calls unanswered: put in front of a channel's answering end, it passes
// every call through except those of the methods named, whose replies it keeps and never gives
// (as a host whose work never finishes, or finishes only when `finishLate` says so). Its end puts
// the channel's own handler back; the kept calls stay unanswered.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/host/host_channel.h"

class HeldHostCalls {
public:
  HeldHostCalls(HostMessenger& messenger, HostMessenger::Side side, QString channel,
                const QStringList& methods);
  ~HeldHostCalls();
  HeldHostCalls(const HeldHostCalls&) = delete;
  HeldHostCalls& operator=(const HeldHostCalls&) = delete;

  // The calls kept so far.
  int count() const { return int(kept_.size()); }
  // The host's work on the kept calls ends now (late): each goes to the channel's own handler,
  // which answers it as it would have. The answers, in the calls' order, once each has come.
  QList<HostReply> finishLate();

private:
  struct Kept {
    QString method;
    QVariant arguments;
    std::function<void(HostReply)> reply;
  };
  HostMessenger& messenger_;
  HostMessenger::Side side_;
  QString channel_;
  HostCallHandler passedTo_;
  QList<Kept> kept_;
};
