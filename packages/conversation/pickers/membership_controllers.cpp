/*
 * Fills the members page and carries out removals, invitations and the making of a new group
 * through use cases. In MembersController, rows handed over by QML and rows answered by the
 * service both pass through setMembers, which ranks and sorts them. Answers come later, so each
 * callback checks a QPointer and isClosed before it touches the controller. A successful removal
 * or addition is announced as a conversationUpdated event, on which a MembersController with that
 * conversation id reads its list again. The inputs must be set before componentComplete, which
 * uses them at once.
 */
#include "conversation/pickers/membership_controllers.h"

#include "conversation/list/conversations_controller.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation/router/conversation_app_router.h"
#include "ui_kit/routing/app_popup.h"

#include <QPointer>
#include <algorithm>

namespace {
// The members page knows the member by e-mail too, for rows the service sent without sso id.
QString myEmail() {
  const std::optional<CurrentUserModel> user = MessagesController::currentUser();
  // Empty both without a current user and for a user without e-mail; fromEntity then recognises
  // the member by sso id alone.
  return user ? user->email.value_or(QString()) : QString();
}

int rankOf(const MemberViewItem& m) {
  // Tested before the roles, so a signed-in owner ranks 0 and not 1. A role that is empty or
  // unknown ends at 3 with the ordinary members.
  if (m.isMe) return 0;
  if (m.role == QLatin1String("owner")) return 1;
  if (m.role == QLatin1String("admin")) return 2;
  return 3;
}

ConversationMemberEntity memberFromMap(const QVariantMap& map) {
  ConversationMemberEntity m;
  m.ssoId = map.value("ssoId").toString();
  m.email = map.value("email").toString();
  m.firstName = map.value("firstName").toString();
  m.lastName = map.value("lastName").toString();
  m.displayName = map.value("displayName").toString();
  // A missing key leaves the entity's own default in place, where toString would have stored an
  // empty string as if a role had been given.
  if (map.contains("role")) m.role = map.value("role").toString();
  if (map.contains("photoUrl")) m.photoUrl = map.value("photoUrl").toString();
  return m;
}
}  // namespace

// ---- Members ----

MemberViewItem MemberViewItem::fromEntity(const ConversationMemberEntity& member,
                                          const QString& myEmail, const QString& mySsoId) {
  MemberViewItem item;
  item.ssoId = member.ssoId;
  // Trimming matters when a name is missing: two empty names join to a single space, which would
  // otherwise count as a name and hide the e-mail below.
  const QString joined = (member.firstName + QLatin1Char(' ') + member.lastName).trimmed();
  // The first non-empty candidate wins, so the name stays empty only when all four are. "Ann" with
  // no display name and no last name shows as "Ann".
  for (const QString& candidate : {member.displayName, joined, member.email, member.ssoId})
    if (!candidate.isEmpty()) {
      item.name = candidate;
      break;
    }
  item.email = member.email;
  item.role = member.role.value_or(QString());
  item.photoUrl = member.photoUrl.value_or(QString());
  // Empty values are ruled out first, because two unknown ids would compare equal and mark
  // somebody else as the member. Either match is enough, and the e-mail's letter case does not
  // count.
  item.isMe = (!member.ssoId.isEmpty() && member.ssoId == mySsoId) ||
              (!member.email.isEmpty() && !myEmail.isEmpty() &&
               member.email.compare(myEmail, Qt::CaseInsensitive) == 0);
  return item;
}

QVariantMap MemberViewItem::toVariantMap() const {
  return {{"ssoId", ssoId}, {"name", name},         {"email", email},
          {"role", role},   {"photoUrl", photoUrl}, {"isMe", isMe}};
}

QList<MemberViewItem> sortedMembers(const QList<ConversationMemberEntity>& members,
                                    const QString& myEmail, const QString& mySsoId) {
  QList<MemberViewItem> rows;
  for (const auto& m : members) rows << MemberViewItem::fromEntity(m, myEmail, mySsoId);
  // Rows of equal rank and equal lower-case name keep the order they came in, so a reload does not
  // shuffle them. With Max signed in, the members Bea, admin adam, owner Zoe and Max become Max,
  // Zoe, adam, Bea.
  std::stable_sort(rows.begin(), rows.end(), [](const MemberViewItem& a, const MemberViewItem& b) {
    const int ra = rankOf(a), rb = rankOf(b);
    if (ra != rb) return ra < rb;
    return a.name.toLower() < b.name.toLower();
  });
  return rows;
}

QString MembersController::signedInEmail() { return myEmail(); }

MembersController::MembersController(QObject* parent) : BaseGetXController(parent) {}

MembersController::~MembersController() {
  // started_ is set along with start(), so a controller destroyed before QML completed it is not
  // closed.
  if (started_) close();
}

void MembersController::componentComplete() {
  started_ = true;
  start();
  // The rows passed in show without waiting for the service. Its answer then replaces them, and a
  // failed read leaves them standing.
  QList<ConversationMemberEntity> given;
  for (const QVariant& v : initialMembers_) given << memberFromMap(v.toMap());
  setMembers(given);
  loadMembers();
}

QVariantList MembersController::membersList() const {
  QVariantList out;
  for (const auto& m : members_) out << m.toVariantMap();
  return out;
}

void MembersController::setMembers(const QList<ConversationMemberEntity>& members) {
  // The signed-in identity is read again on each call, so isMe follows the current user and not
  // the one at construction.
  members_ = sortedMembers(members, myEmail(), MessagesController::currentUserId());
  emit membersChanged();
}

void MembersController::loadMembers() {
  isLoading_ = true;
  // isLoading shares its notify signal with the rows, so a change of the flag alone has to emit
  // membersChanged too.
  emit membersChanged();
  QPointer<MembersController> self(this);
  launchUseCase<QList<ConversationMemberEntity>, GetConversationMembersUseCaseParams>(
      getUseCase<GetConversationMembersUseCase>(),
      GetConversationMembersUseCaseParams{conversationId_}, {},
      [this, self](const Either<QList<ConversationMemberEntity>>& result) {
        // self is null once the controller is destroyed, and must be tested before isClosed, which
        // needs a living object.
        if (!self || isClosed()) return;
        isLoading_ = false;
        // setMembers emits by itself, so either branch notifies once, after isLoading_ has been
        // cleared.
        if (result)
          setMembers(*result);
        else
          emit membersChanged();
      },
      false);
}

bool MembersController::canRemove(const QString& ssoId) const {
  if (myRole_ != QLatin1String("owner") && myRole_ != QLatin1String("admin")) return false;
  // The first row with the id decides. An admin may remove another admin, but not an owner or
  // themselves; an id found in no row gives false, and so does an empty one.
  for (const auto& m : members_)
    if (m.ssoId == ssoId) return !m.isMe && m.role != QLatin1String("owner") && !ssoId.isEmpty();
  return false;
}

void MembersController::confirmRemove(const QString& ssoId) {
  // Asked again here because QML can call this directly, without having asked canRemove first.
  if (!canRemove(ssoId)) return;
  ui_kit::AppPopup::actionPopup(
      QStringLiteral("remove"), QStringLiteral("remove_member_description"),
      [self = QPointer<MembersController>(this), ssoId] { return remove(self, ssoId); },
      QStringLiteral("remove_member_title"));
}

// Static and with its arguments by value, so the coroutine's frame holds its own copies and does
// not depend on a page that may go during the wait.
QCoro::Task<Either<void>> MembersController::remove(QPointer<MembersController> self,
                                                    QString ssoId) {
  if (!self || self->isClosed()) co_return left(OtherFailure(QStringLiteral("the page closed")));
  // Copied before the wait, so the event below names the conversation the member was removed from
  // even if the property changes meanwhile.
  const QString conversation = self->conversationId_;
  const auto useCase = getUseCase<RemoveConversationMemberUseCase>();
  // Named before the wait: g++ 12 destroys a temporary inside a co_await twice.
  const RemoveConversationMemberUseCaseParams params{conversation, ssoId};
  auto pending = useCase->call(params);
  Either<void> result = co_await std::move(pending);
  // The page may have gone during the wait, so it is checked again. The sheet still gets the
  // service's result, whether or not a page is left to update.
  if (!self || self->isClosed() || !result) co_return result;
  self->members_.removeIf([&](const MemberViewItem& m) { return m.ssoId == ssoId; });
  emit self->membersChanged();
  self->emitEvent(EventViewModel{QStringLiteral("conversationUpdated"), conversation});
  co_return result;
}

void MembersController::invite() const {
  QSet<QString> ids;
  // Rows known only by e-mail have no id to pass on and are left out.
  for (const auto& m : members_)
    if (!m.ssoId.isEmpty()) ids.insert(m.ssoId);
  ConversationAppRouter::openInviteMembersPage(conversationId_, ids);
}

void MembersController::onNewEvent(const EventViewModel& event) {
  if (event.tag == QLatin1String("conversationUpdated") &&
      event.payload.toString() == conversationId_)
    loadMembers();
}

// ---- Invite ----

InviteMembersController::InviteMembersController(QObject* parent)
    : ColleaguePickerController(parent) {}

void InviteMembersController::componentComplete() {
  ColleaguePickerController::componentComplete();
  // Known ids are entered and announced before the request goes out, so isMember already answers
  // for them. The service's answer only adds ids; a failed one leaves these as they are.
  for (const QString& id : knownMemberIds_)
    if (!memberIds_.contains(id)) memberIds_ << id;
  emit membersChanged();
  QPointer<InviteMembersController> self(this);
  launchUseCase<QList<ConversationMemberEntity>, GetConversationMembersUseCaseParams>(
      getUseCase<GetConversationMembersUseCase>(),
      GetConversationMembersUseCaseParams{conversationId_}, {},
      [this, self](const Either<QList<ConversationMemberEntity>>& result) {
        if (!self || isClosed() || !result) return;
        for (const auto& m : *result) {
          if (m.ssoId.isEmpty()) continue;
          if (!memberIds_.contains(m.ssoId)) memberIds_ << m.ssoId;
          // Kept for createGroup, which names the group after its people. Until this answer
          // arrives the existing members have no name there.
          memberNames_.insert(m.ssoId, m.displayName);
        }
        emit membersChanged();
      },
      false);
}

void InviteMembersController::invite() {
  if (selected().isEmpty()) return;
  if (startsNewGroup_) {
    createGroup();
    return;
  }
  AddConversationMembersUseCaseParams params;
  params.conversationId = conversationId_;
  for (const auto& u : selected()) params.ssoIds << u.ssoId;
  QPointer<InviteMembersController> self(this);
  // The answer may come after the property has changed; the event must name the conversation the
  // picks went to.
  const QString conversation = conversationId_;
  launchUseCase<void, AddConversationMembersUseCaseParams>(
      getUseCase<AddConversationMembersUseCase>(), params, {QString::fromLatin1(pendingId)},
      [this, self, conversation](const Either<void>& result) {
        // Refused: the error shows, the page keeps its picks, nothing is told.
        if (!self || isClosed() || !result) return;
        // Sent before added(), since the page closes on that signal.
        emitEvent(EventViewModel{QStringLiteral("conversationUpdated"), conversation});
        emit added();
      });
}

void InviteMembersController::createGroup() {
  const QString me = MessagesController::currentUserId();
  QStringList others;
  // The signed-in member is left out of both the existing members and the picks. With members me
  // and a, and picks a and b, the request carries a and b, existing members first.
  for (const QString& id : memberIds_)
    if (id != me) others << id;
  CreateConversationUseCaseParams params;
  params.kind = ConversationKind::group;
  params.memberSsoIds = others;
  for (const auto& u : selected())
    if (!params.memberSsoIds.contains(u.ssoId) && u.ssoId != me) params.memberSsoIds << u.ssoId;
  QStringList names;
  // An id without a known name gives an empty string, which the loop below skips so that no stray
  // comma appears.
  for (const QString& id : others) names << memberNames_.value(id);
  for (const auto& u : selected()) names << u.name;
  QStringList words;
  // Only the part before the first space is used: "Ann Lee" and "Bob Ray" give "Ann, Bob".
  for (const QString& n : names)
    if (!n.isEmpty()) words << n.section(QLatin1Char(' '), 0, 0);
  const QString fallback = words.join(QStringLiteral(", "));
  QPointer<InviteMembersController> self(this);
  launchUseCase<ConversationEntity, CreateConversationUseCaseParams>(
      getUseCase<CreateConversationUseCase>(), params, {QString::fromLatin1(pendingId)},
      [this, self, fallback](const Either<ConversationEntity>& result) {
        if (!self || isClosed() || !result) return;
        const ConversationViewItem row = ConversationViewItem::fromEntity(*result, fallback);
        // The list may not be registered, and the group is then announced by the signal alone.
        // Otherwise its row is in the list before groupCreated opens it.
        if (auto list = ControllerRegistry::instance().find<ConversationsController>(
                QString::fromLatin1(ConversationsController::tag)))
          list->addConversation(row);
        emit groupCreated(row.id);
      });
}

// ---- Call people ----

QStringList AddCallPeopleController::pickedSsoIds() const {
  QStringList out;
  for (const auto& u : selected()) out << u.ssoId;
  return out;
}

void registerMembershipPages() {
  ConversationAppRouter::registerPages(
      {ConversationAppRouter::newConversationPage, ConversationAppRouter::membersPage,
       ConversationAppRouter::inviteMembersPage, ConversationAppRouter::addCallPeoplePage});
}

#include "moc_membership_controllers.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
