#pragma once
// A host that keeps some calls unanswered: put in front of a channel's answering end, it passes
// every call through except those of the methods named, whose replies it keeps and never gives
// (as a host whose work never finishes). Its end puts the channel's own handler back; the kept
// calls stay unanswered.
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

private:
  HostMessenger& messenger_;
  HostMessenger::Side side_;
  QString channel_;
  HostCallHandler passedTo_;
  QList<std::function<void(HostReply)>> kept_;
};
