/*
 * Carries a mute toggle from the tap to the service and back to the host. The host supplies the
 * conversation id, the current state and the launcher of requests through the protected virtuals;
 * a picked option name becomes an end time here. Both requests finish in muteChanged, which runs
 * only on success.
 */
#include "conversation/chat_info/conversation_mute.h"

#include "common/time/clock.h"
#include "conversation/router/conversation_app_router.h"
#include "conversation_domain/usecases/conversation_usecases.h"

#include <QPointer>

namespace mute_options {

// fromName walks this list, so an option missing from it could not be picked.
const QList<MuteOption>& all() {
  static const QList<MuteOption> options{MuteOption::oneHour, MuteOption::eightHours,
                                         MuteOption::oneDay, MuteOption::untilTurnedOn};
  return options;
}

QString labelKey(MuteOption option) {
  switch (option) {
    case MuteOption::oneHour:
      return QStringLiteral("mute_for_one_hour");
    case MuteOption::eightHours:
      return QStringLiteral("mute_for_eight_hours");
    case MuteOption::oneDay:
      return QStringLiteral("mute_for_one_day");
    case MuteOption::untilTurnedOn:
      return QStringLiteral("mute_until_turned_on");
  }
  return {};
}

QString name(MuteOption option) {
  switch (option) {
    case MuteOption::oneHour:
      return QStringLiteral("oneHour");
    case MuteOption::eightHours:
      return QStringLiteral("eightHours");
    case MuteOption::oneDay:
      return QStringLiteral("oneDay");
    case MuteOption::untilTurnedOn:
      return QStringLiteral("untilTurnedOn");
  }
  return {};
}

std::optional<MuteOption> fromName(const QString& text) {
  for (MuteOption option : all())
    if (name(option) == text) return option;
  return std::nullopt;
}

// Eight hours give 28800. An empty result means no end time, not an error.
std::optional<qint64> durationSeconds(MuteOption option) {
  switch (option) {
    case MuteOption::oneHour:
      return 3600;
    case MuteOption::eightHours:
      return 8 * 3600;
    case MuteOption::oneDay:
      return 24 * 3600;
    case MuteOption::untilTurnedOn:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace mute_options

void ConversationMuteMixin::toggleMute() {
  if (isMutedNow()) {
    unmute();
    return;
  }
  // The mixin is no QObject and cannot be tracked itself, so the weak pointer to its host tells
  // whether it may still be used once the sheet answers.
  QPointer<BaseGetXController> host(muteHost());
  ConversationAppRouter::openMuteOptionsSheet([this, host](const QVariant& picked) {
    if (!host || host->isClosed()) return;
    // A result that names no option, such as an empty one, changes nothing.
    if (const auto option = mute_options::fromName(picked.toString())) mute(*option);
  });
}

void ConversationMuteMixin::mute(MuteOption option) {
  BaseGetXController* host = muteHost();
  std::optional<QDateTime> until;
  // The end is counted from the moment of the choice: one hour picked at 10:00 gives 11:00. For
  // untilTurnedOn it stays empty.
  if (const auto seconds = mute_options::durationSeconds(option))
    until = Clock::current().now().addSecs(*seconds);
  QPointer<BaseGetXController> guard(host);
  host->launchUseCase<void, MuteConversationUseCaseParams>(
      BaseGetXController::getUseCase<MuteConversationUseCase>(),
      MuteConversationUseCaseParams{muteConversationId(), until}, {},
      [this, guard, until](const Either<void>& result) {
        if (guard && result) muteChanged(true, until);
      });
}

void ConversationMuteMixin::unmute() {
  BaseGetXController* host = muteHost();
  QPointer<BaseGetXController> guard(host);
  host->launchUseCase<void, UnmuteConversationUseCaseParams>(
      BaseGetXController::getUseCase<UnmuteConversationUseCase>(),
      UnmuteConversationUseCaseParams{muteConversationId()}, {},
      [this, guard](const Either<void>& result) {
        if (guard && result) muteChanged(false, std::nullopt);
      });
}

void ConversationMuteMixin::muteChanged(bool muted, const std::optional<QDateTime>& until) {
  // Read before recording, because the host may close its sheet in recordMuteChange.
  const QString id = muteConversationId();
  recordMuteChange(muted, until);
  if (BaseGetXController* host = muteHost())
    host->emitEvent(EventViewModel{QStringLiteral("conversationUpdated"), id});
}
