/*
 * Wraps a channel's current handler in one that sets the named methods' calls aside with their
 * reply functions. Releasing them replays each call to the wrapped handler and sends its answer
 * both to the waiting caller and to the test.
 */
#include "support/held_host_calls.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "support/async.h"

// The old handler is looked up through `channel_`, as the parameter has been moved from by then;
// `channel_` must stay declared before `passedTo_`.
HeldHostCalls::HeldHostCalls(HostMessenger& messenger, HostMessenger::Side side, QString channel,
                             const QStringList& methods)
    : messenger_(messenger),
      side_(side),
      channel_(std::move(channel)),
      passedTo_(messenger.handler(side, channel_)) {
  messenger_.setHandler(side_, channel_,
                        [this, methods](const QString& method, const QVariant& arguments,
                                        std::function<void(HostReply)> reply) {
                          if (methods.contains(method)) {
                            kept_.append({method, arguments, std::move(reply)});
                            return;
                          }
                          if (passedTo_)
                            passedTo_(method, arguments, std::move(reply));
                          else
                            reply(HostReply::missingHandler());
                        });
}

HeldHostCalls::~HeldHostCalls() { messenger_.setHandler(side_, channel_, passedTo_); }

QList<HostReply> HeldHostCalls::finishLate() {
  // Shared with the reply functions, so an answer that comes after the wait has ended still has a
  // place to go.
  auto answers = std::make_shared<QList<std::optional<HostReply>>>();
  // Emptied first, so calls kept during the wait are left for the next release.
  const QList<Kept> kept = std::exchange(kept_, {});
  for (const Kept& call : kept) {
    const qsizetype index = answers->size();
    answers->append(std::nullopt);
    if (!passedTo_) {
      (*answers)[index] = HostReply::missingHandler();
      call.reply(HostReply::missingHandler());
      continue;
    }
    passedTo_(call.method, call.arguments, [answers, index, reply = call.reply](HostReply answer) {
      (*answers)[index] = answer;
      reply(std::move(answer));
    });
  }
  waitUntil([&] {
    return std::all_of(answers->begin(), answers->end(),
                       [](const auto& a) { return a.has_value(); });
  });
  QList<HostReply> out;
  // A call still unanswered when the wait ends is listed as a missing handler.
  for (const auto& a : std::as_const(*answers)) out.append(a.value_or(HostReply::missingHandler()));
  return out;
}
