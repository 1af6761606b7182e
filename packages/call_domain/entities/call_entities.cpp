/*
 * Translates the calls' states to and from the service's texts and derives what is shown or logged
 * from the entities. Reading and writing go through the same tables, so the two directions cannot
 * disagree. The text forms of a session and its room access both rely on the address redaction at
 * the end.
 */
#include "call_domain/entities/call_entities.h"

#include <QUrl>

namespace {
// Compares row by row and returns the first exact match: "ended" gives CallStatus::ended, "Ended"
// gives none, and so does a missing text.
template <class E, std::size_t N>
std::optional<E> scan(const std::optional<QString>& text,
                      const std::pair<const char*, E> (&table)[N]) {
  if (!text) return std::nullopt;
  for (const auto& [wire, constant] : table)
    if (*text == QLatin1String(wire)) return constant;
  return std::nullopt;
}
// A constant without a row gives an empty string, and enumText would then end at the dot, as in
// "CallStatus.".
template <class E, std::size_t N>
QString wireOf(E constant, const std::pair<const char*, E> (&table)[N]) {
  for (const auto& [wire, c] : table)
    if (c == constant) return QString::fromLatin1(wire);
  return {};
}

// The compiler does not check these tables against the enums, so a new constant needs its row here
// to be read or written.
constexpr std::pair<const char*, CallStatus> kStatuses[] = {{"ringing", CallStatus::ringing},
                                                            {"active", CallStatus::active},
                                                            {"ended", CallStatus::ended},
                                                            {"missed", CallStatus::missed},
                                                            {"declined", CallStatus::declined}};
constexpr std::pair<const char*, CallMode> kModes[] = {{"ring", CallMode::ring},
                                                       {"huddle", CallMode::huddle}};
constexpr std::pair<const char*, CallParticipantState> kStates[] = {
    {"ringing", CallParticipantState::ringing},   {"busy", CallParticipantState::busy},
    {"joined", CallParticipantState::joined},     {"left", CallParticipantState::left},
    {"declined", CallParticipantState::declined}, {"missed", CallParticipantState::missed}};
}  // namespace

QString value(CallStatus status) { return wireOf(status, kStatuses); }
QString value(CallMode mode) { return wireOf(mode, kModes); }
QString value(CallParticipantState state) { return wireOf(state, kStates); }
QString enumText(CallStatus status) { return QStringLiteral("CallStatus.") + value(status); }
QString enumText(CallMode mode) { return QStringLiteral("CallMode.") + value(mode); }
QString enumText(CallParticipantState state) {
  return QStringLiteral("CallParticipantState.") + value(state);
}

template <>
std::optional<CallStatus> fromValue<CallStatus>(const std::optional<QString>& text) {
  return scan(text, kStatuses);
}
template <>
std::optional<CallMode> fromValue<CallMode>(const std::optional<QString>& text) {
  return scan(text, kModes);
}
template <>
std::optional<CallParticipantState> fromValue<CallParticipantState>(
    const std::optional<QString>& text) {
  return scan(text, kStates);
}

QString CallUserEntity::name() const {
  if (!displayName.isEmpty()) return displayName;
  // Trimming removes the joining space when one part is missing: "" and "Lee" give "Lee", and two
  // empty names give "".
  return (firstName + ' ' + lastName).trimmed();
}

bool CallEntity::isLive() const {
  // An empty status equals neither constant, so a call whose state was not recognised is not live.
  return status == CallStatus::ringing || status == CallStatus::active;
}

std::optional<CallParticipantEntity> CallEntity::participant(const QString& ssoId) const {
  // The result is a copy, so changing it leaves the call's own list as it was.
  for (const auto& p : participants)
    if (p.user.ssoId == ssoId) return p;
  return std::nullopt;
}

QString CallLiveKitEntity::toString() const {
  return QStringLiteral("CallLiveKitEntity(url: ") + redactedRoomUrl(url) + ')';
}

QString CallSessionEntity::toString() const {
  // Using the room access's own text form keeps the token and key out of this one too.
  return QStringLiteral("CallSessionEntity(call: ") + call.toString() +
         QStringLiteral(", livekit: ") + livekit.toString() + ')';
}

QString CallRingingEntity::title() const {
  // A direct conversation ignores its name even when one is set. A missing kind counts as not
  // direct, so a name such as "Team" is used.
  if (!isDirect() && !conversationName.isEmpty()) return conversationName;
  return caller ? caller->name() : QString();
}

bool CallAlreadyActiveFailure::equals(const FailureBase& other) const {
  // The base comparison must come first: the cast below is unchecked and relies on it having
  // turned away failures of another type.
  if (!ServerFailure::equals(other)) return false;
  return static_cast<const CallAlreadyActiveFailure&>(other).call == call;
}

std::optional<QString> callFailureCode(const Failure& failure) {
  const auto* server = failure.as<ServerFailure>();
  // The object check comes before the lookup, so a null body or an array such as ["odd"] gives
  // none. A "code" that is null gives none as well, and one that is not a string is returned in
  // its text form.
  if (!server || !server->errorObject.is_object()) return std::nullopt;
  const auto it = server->errorObject.find("code");
  if (it == server->errorObject.end() || it->is_null()) return std::nullopt;
  return textForm(*it);
}

QString redactedRoomUrl(const QString& url) {
  QUrl parsed(url);
  // An address that does not parse cannot be split into parts, so a fixed text replaces it instead
  // of echoing it. An empty address also ends here, since QUrl treats it as invalid.
  if (!parsed.isValid()) return QStringLiteral("<invalid address>");
  return parsed.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
      .toString();
}
