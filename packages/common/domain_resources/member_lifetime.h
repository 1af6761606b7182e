#pragma once
// Everything the program keeps for the signed-in member ends in one place. Sign-out, session
// expiry and an organisation switch each run every registered end, so nothing of one member (a
// token, a mailbox, a kept controller, a cache, a window) is seen or used by the next. What
// outlives members (the last e-mail and organisation on the sign-in page, the language) registers
// nothing here.
//
// Process-wide, like the controller registry: areas register when their objects are made, at
// start-up or when a mini-app first opens, and screens and windows register from packages that
// have no container at hand.
#include "common/stream.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <functional>

enum class MemberEnd { signOut, sessionExpired, organizationSwitch };
QString memberEndName(MemberEnd why);

class MemberLifetime {
public:
  using End = std::function<void(MemberEnd)>;

  static MemberLifetime& instance();

  // `end` runs at every member end until the subscription is dropped; `area` names it in the log
  // line of each end.
  [[nodiscard]] Subscription add(QString area, End end);
  // For what lives as long as the process (registrations made once).
  void addForProcess(QString area, End end);

  // Runs every end registered, newest first, so screens and windows end before the data they
  // show. An end that throws is logged and the others still run; an end added or dropped while
  // ending takes effect at the next end. An end asked for while one runs is run after it.
  void end(MemberEnd why);

  // What must still reach a service under the member's tokens before they go (a call's leave):
  // the sign-out (before it signs out at the service) and an organisation switch (once the new
  // organisation has taken the member; a refused one says no goodbye) await every farewell, one
  // after the other; the end comes after. Lives as long as the process.
  using Farewell = std::function<QCoro::Task<void>()>;
  void addFarewellForProcess(QString area, Farewell farewell);
  // Runs every farewell; one that throws is logged and the next still runs. Each is waited for at
  // most `farewellBoundMs`: a service that does not answer holds up neither the sign-out nor the
  // switch for longer. One that outlasts its bound is logged and goes on by itself.
  QCoro::Task<void> farewell();
  // The bound on each farewell's wait (5 s); tests shorten it.
  int farewellBoundMs = 5000;

  // The areas registered now, oldest first.
  QStringList areas() const;
  // How many ends have run: work started for one member compares it after each wait and drops
  // what it brings once it changed.
  quint64 generation() const { return generation_; }
  // How many of those ends ended the member's session (sign-out, expiry): the sign-in tokens are
  // the session's, and an organisation switch keeps them, so work that brings tokens compares this.
  quint64 sessionGeneration() const { return sessionGeneration_; }

private:
  struct Entry {
    quint64 id;
    QString area;
    End end;
  };
  QList<Entry> entries_;
  QList<std::pair<QString, Farewell>> farewells_;
  quint64 nextId_ = 1;
  quint64 generation_ = 0;
  quint64 sessionGeneration_ = 0;
  bool ending_ = false;
  QList<MemberEnd> queued_;
};
