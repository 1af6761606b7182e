/*
 * Turns the chat's enumerations into text and back, and works out what the entities derive from
 * their fields. Where an enumeration has a wire table, that one table serves both reading and
 * writing, so the two directions agree. The enumText functions give a separate form prefixed with
 * the type's name, taken from a name array or from the wire text. The entity methods leave their
 * object unchanged and return new values. Those that depend on time take an optional instant and
 * read the clock only without one.
 */
#include "conversation_domain/entities/chat_entities.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The match is exact and case-sensitive: "dm" gives a kind, while "DM" or an empty text gives
// none. The fallback is the caller's choice, as with systemEventTypeFromValue, which turns none
// into `unknown`.
template <class E, std::size_t N>
std::optional<E> lookup(const std::pair<const char*, E> (&table)[N],
                        const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  for (const auto& [wire, value] : table)
    if (*text == QLatin1String(wire)) return value;
  return std::nullopt;
}

// A value without a row gives an empty text instead of an error, so a new enumerator needs its row
// in the table as well.
template <class E, std::size_t N>
QString wireOf(const std::pair<const char*, E> (&table)[N], E value) {
  for (const auto& [wire, v] : table)
    if (v == value) return QString::fromLatin1(wire);
  return {};
}

const std::pair<const char*, ConversationKind> kKinds[] = {
    {"channel", ConversationKind::channel}, {"group", ConversationKind::group},
    {"dm", ConversationKind::dm},           {"external", ConversationKind::external},
    {"agent", ConversationKind::agent},     {"room", ConversationKind::room}};
const std::pair<const char*, SupportThreadMode> kThreadModes[] = {
    {"single", SupportThreadMode::single},
    {"per_request", SupportThreadMode::perRequest},
    {"per_deal", SupportThreadMode::perDeal}};
const std::pair<const char*, AutoNotesMode> kAutoNotes[] = {{"never", AutoNotesMode::never},
                                                            {"meetings", AutoNotesMode::meetings},
                                                            {"all", AutoNotesMode::all}};
const std::pair<const char*, MessageKind> kMessageKinds[] = {
    {"text", MessageKind::text},         {"file", MessageKind::file},
    {"system", MessageKind::system},     {"agent", MessageKind::agent},
    {"approval", MessageKind::approval}, {"notes", MessageKind::notes},
    {"poll", MessageKind::poll}};
const std::pair<const char*, SharedItemsTab> kTabs[] = {{"media", SharedItemsTab::media},
                                                        {"files", SharedItemsTab::files},
                                                        {"voice", SharedItemsTab::voice},
                                                        {"links", SharedItemsTab::links}};
const std::pair<const char*, SystemEventType> kSystemEvents[] = {
    {"member_joined", SystemEventType::memberJoined},
    {"member_left", SystemEventType::memberLeft},
    {"member_added", SystemEventType::memberAdded},
    {"member_removed", SystemEventType::memberRemoved},
    {"conversation_renamed", SystemEventType::conversationRenamed},
    {"conversation_photo_changed", SystemEventType::conversationPhotoChanged},
    {"dm_converted_to_group", SystemEventType::dmConvertedToGroup},
    {"call", SystemEventType::call},
    {"meeting_scheduled", SystemEventType::meetingScheduled},
    {"unknown", SystemEventType::unknown}};

// Passing one instant to several checks makes them agree with each other; without it each call
// reads the clock anew.
QDateTime nowOr(const std::optional<QDateTime>& now) {
  return now ? *now : QDateTime::currentDateTime();
}

}  // namespace

QString wireText(ConversationKind kind) { return wireOf(kKinds, kind); }
QString enumText(ConversationKind kind) {
  // Indexed by the enumerator's number, so the names must keep the declaration order: `external`
  // is 3 and gives "ConversationKind.external". A kind missing here would read past the end of the
  // array.
  static const char* names[] = {"channel", "group", "dm", "external", "agent", "room"};
  return QStringLiteral("ConversationKind.") + QLatin1String(names[int(kind)]);
}
std::optional<ConversationKind> conversationKindFromValue(const std::optional<QString>& text) {
  return lookup(kKinds, text);
}
const QList<ConversationKind>& allConversationKinds() {
  // Built once, on the first call, so the returned reference stays valid afterwards. The list is
  // written by hand and must grow with the enumeration.
  static const QList<ConversationKind> all{ConversationKind::channel, ConversationKind::group,
                                           ConversationKind::dm,      ConversationKind::external,
                                           ConversationKind::agent,   ConversationKind::room};
  return all;
}

QString wireText(SupportThreadMode mode) { return wireOf(kThreadModes, mode); }
QString enumText(SupportThreadMode mode) {
  // The wire text cannot be reused here because it is spelled differently: perRequest travels as
  // "per_request".
  static const char* names[] = {"single", "perRequest", "perDeal"};
  return QStringLiteral("SupportThreadMode.") + QLatin1String(names[int(mode)]);
}
std::optional<SupportThreadMode> supportThreadModeFromValue(const std::optional<QString>& text) {
  return lookup(kThreadModes, text);
}

QString wireText(AutoNotesMode mode) { return wireOf(kAutoNotes, mode); }
// Works through the wire text because those texts equal the enumerator names. A wire text with
// another spelling would change this form too.
QString enumText(AutoNotesMode mode) { return QStringLiteral("AutoNotesMode.") + wireText(mode); }
AutoNotesMode autoNotesModeFromValue(const std::optional<QString>& text) {
  return lookup(kAutoNotes, std::optional<QString>(text.value_or(QString())))
      .value_or(AutoNotesMode::never);
}

QString enumText(PresenceLevel level) {
  static const char* names[] = {"active", "idle", "offline"};
  return QStringLiteral("PresenceLevel.") + QLatin1String(names[int(level)]);
}

QString wireText(MessageKind kind) { return wireOf(kMessageKinds, kind); }
QString enumText(MessageKind kind) { return QStringLiteral("MessageKind.") + wireText(kind); }
std::optional<MessageKind> messageKindFromValue(const std::optional<QString>& text) {
  return lookup(kMessageKinds, text);
}

QString enumText(AttachmentType type) {
  static const char* names[] = {"media", "voice", "document"};
  return QStringLiteral("AttachmentType.") + QLatin1String(names[int(type)]);
}

QString wireText(SharedItemsTab tab) { return wireOf(kTabs, tab); }
QString enumText(SharedItemsTab tab) { return QStringLiteral("SharedItemsTab.") + wireText(tab); }

QString wireText(SystemEventType type) { return wireOf(kSystemEvents, type); }
QString enumText(SystemEventType type) {
  // Must stay in the enumerators' order, since the position alone selects the name.
  static const char* names[] = {"memberJoined",        "memberLeft",
                                "memberAdded",         "memberRemoved",
                                "conversationRenamed", "conversationPhotoChanged",
                                "dmConvertedToGroup",  "call",
                                "meetingScheduled",    "unknown"};
  return QStringLiteral("SystemEventType.") + QLatin1String(names[int(type)]);
}
SystemEventType systemEventTypeFromValue(const QString& text) {
  // An event type that has no row still yields a usable value. `unknown` has a row of its own, so
  // it can be written back as well.
  return lookup(kSystemEvents, std::optional<QString>(text)).value_or(SystemEventType::unknown);
}

bool MemberStatusEntity::isActive(const std::optional<QDateTime>& now) const {
  // The comparison is strict: a status that expires exactly at `now` is no longer active.
  return !expiresAt || *expiresAt > nowOr(now);
}

QString MemberStatusEntity::label() const {
  QStringList parts;
  if (!emoji.isEmpty()) parts << emoji;
  if (!text.isEmpty()) parts << text;
  return parts.join(' ');
}

std::optional<MemberStatusEntity> ConversationMemberEntity::activeStatus(
    const std::optional<QDateTime>& now) const {
  if (status && status->isActive(now)) return status;
  return std::nullopt;
}

UnreadCountsEntity UnreadCountsEntity::without(const UnreadCountsEntity& other) const {
  auto clamp = [](qint64 mine, qint64 theirs) {
    // std::clamp needs its lower bound not to exceed the upper one; a negative counter as upper
    // bound would make the call undefined, so it is refused first.
    if (mine < 0) throw std::invalid_argument("an unread counter is negative");
    // With 5 here, subtracting 2 gives 3, subtracting 7 stops at 0, and subtracting -1 stops at 5
    // instead of rising to 6.
    return std::clamp<qint64>(mine - theirs, 0, mine);
  };
  return UnreadCountsEntity{clamp(unreadConversations, other.unreadConversations),
                            clamp(totalUnread, other.totalUnread),
                            clamp(totalUnreadMentions, other.totalUnreadMentions)};
}

AttachmentType AttachmentEntity::type() const {
  const QString t = contentType.value_or(QString());
  // The slash is part of the prefix, so only a whole main type matches. A missing content type
  // becomes an empty text and falls through to `document`.
  if (t.startsWith(QLatin1String("image/")) || t.startsWith(QLatin1String("video/")))
    return AttachmentType::media;
  if (t.startsWith(QLatin1String("audio/"))) return AttachmentType::voice;
  return AttachmentType::document;
}

bool AttachmentEntity::isImage() const {
  return contentType && contentType->startsWith(QLatin1String("image/"));
}

bool AttachmentEntity::isVideo() const {
  // The stored kind alone is enough, so an attachment marked "video" counts even without a content
  // type.
  return kind == QStringLiteral("video") ||
         (contentType && contentType->startsWith(QLatin1String("video/")));
}

qint64 PollEntity::totalVotes() const {
  qint64 sum = 0;
  for (const auto& o : options) sum += o.votes;
  return sum;
}

bool PollEntity::isClosed(const std::optional<QDateTime>& now) const {
  // A recorded closing settles it without looking at the clock. The planned closing below counts
  // only once it has passed: at that very instant the poll is still open.
  if (closedAt) return true;
  return closesAt && *closesAt < nowOr(now);
}

PollEntity PollEntity::withMyVotes(const QList<qint64>& optionIds) const {
  PollEntity next = *this;
  // Only the copy gets the new choice. The unqualified `myVotes` in the lines below is still this
  // poll's old choice, which the differences are counted from.
  next.myVotes = optionIds;
  for (auto& option : next.options) {
    // Moving from option 1 to option 2 takes one vote from the first and adds one to the second.
    // An option in both choices gets +1 and -1 and keeps its count.
    option.votes += (optionIds.contains(option.id) ? 1 : 0) - (myVotes.contains(option.id) ? 1 : 0);
  }
  // Voters are counted once whatever they pick, so the number moves only between no choice and
  // some choice; swapping options leaves it alone.
  if (myVotes.isEmpty() && !optionIds.isEmpty()) ++next.totalVoters;
  if (!myVotes.isEmpty() && optionIds.isEmpty()) --next.totalVoters;
  return next;
}

// A start at 10:00 with 90 minutes adds 5400 seconds and ends at 11:30.
QDateTime MeetingEntity::endsAt() const { return startsAt.addSecs(durationMinutes * 60); }

QList<MeetingOccurrenceEntity> MeetingEntity::times() const {
  if (!occurrences.isEmpty()) return occurrences;
  return {MeetingOccurrenceEntity{startsAt, endsAt()}};
}

bool MeetingEntity::repeats() const { return repeat != QLatin1String("none"); }

QList<MeetingInvitationEntity> MeetingEntity::guestInvitations() const {
  // Without a known creator there is nobody to leave out, so the whole list is returned.
  if (!createdBy) return invitations;
  QList<MeetingInvitationEntity> out;
  // An invitation without a user cannot be matched to the creator and stays in the list.
  for (const auto& i : invitations)
    if (!i.user || i.user->ssoId != createdBy->ssoId) out << i;
  return out;
}

std::optional<MeetingInvitationEntity> MeetingEntity::invitationOf(const QString& ssoId) const {
  for (const auto& i : invitations)
    if (i.user && i.user->ssoId == ssoId) return i;
  return std::nullopt;
}

bool MeetingNotesEntity::isReady() const { return !status || *status == QLatin1String("ready"); }

bool MeetingNotesEntity::hasDetails() const {
  return !decisions.isEmpty() || !actionItems.isEmpty() || !openQuestions.isEmpty() ||
         !topics.isEmpty();
}

namespace {
std::optional<QString> payloadText(const std::optional<Json>& payload, const char* key) {
  // A payload that is not an object has no keys to look up, so it counts as having no value.
  if (!payload || !payload->is_object()) return std::nullopt;
  auto it = payload->find(key);
  // An explicit null is treated like a missing key, while an empty string is kept as a value.
  if (it == payload->end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return fromStd(it->get<std::string>());
  return jsonText(*it);
}
}  // namespace

std::optional<QString> MessageEntity::runId() const { return payloadText(payload, "run_id"); }
std::optional<QString> MessageEntity::runStatus() const { return payloadText(payload, "status"); }

bool ConversationEntity::canCall() const {
  // An absent kind differs from `external`, so a conversation whose kind was not recognised passes
  // this first test.
  return kind != ConversationKind::external && !support && !archivedAt;
}

// Trimming removes the joining space when one name is empty: "" and "Lee" give "Lee", and two
// empty names give an empty text.
QString UserEntity::fullName() const { return (firstName + ' ' + lastName).trimmed(); }
