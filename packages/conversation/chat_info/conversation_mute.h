#pragma once
// Muting one conversation, shared by the chat settings and chat info controllers: the toggle
// unmutes at once or offers a duration in the mute options sheet; each completed change is
// recorded in the host and announced as "conversationUpdated". A refusal shows the error and
// changes nothing.
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QDateTime>
#include <QString>
#include <optional>

enum class MuteOption { oneHour, eightHours, oneDay, untilTurnedOn };

namespace mute_options {
const QList<MuteOption>& all();
QString labelKey(MuteOption option);
// The option's name as the sheet hands it back ("oneHour", ...).
QString name(MuteOption option);
std::optional<MuteOption> fromName(const QString& name);
// The length of the mute; none for one that lasts until turned on.
std::optional<qint64> durationSeconds(MuteOption option);
}  // namespace mute_options

class ConversationMuteMixin {
public:
  virtual ~ConversationMuteMixin() = default;
  // Unmutes a muted conversation; otherwise opens the options sheet.
  void toggleMute();
  // What a choice in the options sheet runs, and the unmute of the toggle.
  void mute(MuteOption option);
  void unmute();

protected:
  virtual BaseGetXController* muteHost() = 0;
  virtual QString muteConversationId() const = 0;
  virtual bool isMutedNow() const = 0;
  // The change has been accepted by the service.
  virtual void recordMuteChange(bool muted, const std::optional<QDateTime>& until) = 0;

private:
  void muteChanged(bool muted, const std::optional<QDateTime>& until);
};
