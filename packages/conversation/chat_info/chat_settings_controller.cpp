/*
 * Drives the sheet of actions for one conversation. ChatSettingsState gathers the QML inputs,
 * registers the controller and calls init, which both watches the conversation and requests it;
 * the first copy to arrive fills current_ and releases the actions parked in withCurrent. A picked
 * row comes back as its option name and ends in a router call, a service request or the leave
 * question. Requests and popups can outlast the sheet, so their continuations hold a QPointer and
 * test it before touching the controller.
 */
#include "conversation/chat_info/chat_settings_controller.h"

#include "common/detached_task.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation/router/conversation_app_router.h"
#include "conversation/router/route_action.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "desktop/app_router.h"
#include "ui_kit/routing/app_popup.h"

#include <QDateTime>
#include <QPointer>

namespace chat_settings {

// These names travel to QML in optionsList and come back through onSelected, so they must stay
// distinct. A value outside the enum gives an empty string.
QString name(ChatSettingsOption option) {
  switch (option) {
    case ChatSettingsOption::members:
      return QStringLiteral("members");
    case ChatSettingsOption::changeGroupName:
      return QStringLiteral("changeGroupName");
    case ChatSettingsOption::inviteMembers:
      return QStringLiteral("inviteMembers");
    case ChatSettingsOption::mute:
      return QStringLiteral("mute");
    case ChatSettingsOption::archive:
      return QStringLiteral("archive");
    case ChatSettingsOption::leave:
      return QStringLiteral("leave");
  }
  return {};
}

// Compares against name(), so the two directions cannot drift apart. A new option has to join this
// list as well, or picking its row does nothing.
std::optional<ChatSettingsOption> fromName(const QString& text) {
  for (ChatSettingsOption option :
       {ChatSettingsOption::members, ChatSettingsOption::changeGroupName,
        ChatSettingsOption::inviteMembers, ChatSettingsOption::mute, ChatSettingsOption::archive,
        ChatSettingsOption::leave})
    if (name(option) == text) return option;
  return std::nullopt;
}

// The order of each list is the order of the rows on the sheet. Only a group offers renaming.
QList<ChatSettingsOption> optionsFor(ConversationKind kind) {
  using O = ChatSettingsOption;
  switch (kind) {
    case ConversationKind::group:
      return {O::members, O::changeGroupName, O::inviteMembers, O::mute, O::archive, O::leave};
    case ConversationKind::channel:
      return {O::members, O::inviteMembers, O::mute, O::archive, O::leave};
    case ConversationKind::dm:
    case ConversationKind::external:
      return {O::mute, O::archive};
    // No options for these kinds, so optionsList is empty and the sheet has no rows.
    case ConversationKind::agent:
    case ConversationKind::room:
      return {};
  }
  return {};
}

}  // namespace chat_settings

namespace {

using Closer = std::function<void(const QString&)>;

// An empty name, which is the default in init, closes nothing.
void closeByName(const QString& routeName) {
  if (!routeName.isEmpty()) AppRouter::close(routeName);
}

// One closer for the whole process, created on first use. Replacing it affects controllers that
// already exist, because closeSheet looks it up at the time of closing.
Closer& settingsCloser() {
  static Closer closer = closeByName;
  return closer;
}

// Turns the preview members into maps for the members page. Role and photo keys are left out when
// unset, so a reader meets a missing key and not an empty value. No conversation gives an empty
// list.
QVariantList previewMaps(const std::optional<ConversationEntity>& conversation) {
  QVariantList out;
  if (!conversation) return out;
  for (const ConversationMemberEntity& m : conversation->membersPreview) {
    QVariantMap map{{QStringLiteral("ssoId"), m.ssoId},
                    {QStringLiteral("email"), m.email},
                    {QStringLiteral("firstName"), m.firstName},
                    {QStringLiteral("lastName"), m.lastName},
                    {QStringLiteral("displayName"), m.displayName}};
    if (m.role) map.insert(QStringLiteral("role"), *m.role);
    if (m.photoUrl) map.insert(QStringLiteral("photoUrl"), *m.photoUrl);
    out << map;
  }
  return out;
}

QSet<QString> previewIds(const std::optional<ConversationEntity>& conversation) {
  QSet<QString> ids;
  if (conversation)
    for (const ConversationMemberEntity& m : conversation->membersPreview) ids.insert(m.ssoId);
  return ids;
}

// A null action yields an empty function, and that matters: changeName and afterLeft test the
// function to learn whether the opener supplied one. A real action is held weakly, so calling
// after it was destroyed, or with an object that is not a RouteAction, does nothing.
std::function<void()> actionCall(QObject* action) {
  if (!action) return {};
  QPointer<QObject> guard(action);
  return [guard] {
    if (auto* route = qobject_cast<RouteAction*>(guard.data())) route->call();
  };
}

}  // namespace

// An empty function restores closing by route name, so the stored closer stays callable.
void ChatSettingsController::setCloser(std::function<void(const QString& routeName)> closer) {
  settingsCloser() = closer ? std::move(closer) : Closer(closeByName);
}

ChatSettingsController::ChatSettingsController(QObject* parent) : BaseGetXController(parent) {}

ChatSettingsController::~ChatSettingsController() = default;

// The fields are set before show and the watch, since both work on them. Between them, the passed
// conversation, the watch and the request settle the promise that withCurrent waits on.
void ChatSettingsController::init(std::optional<ConversationEntity> conversation,
                                  const QString& conversationId, bool muted, ConversationKind kind,
                                  std::function<void()> onChangeName, std::function<void()> onLeft,
                                  QString routeName) {
  conversationId_ = conversationId;
  routeName_ = std::move(routeName);
  kind_ = kind;
  onLeft_ = std::move(onLeft);
  onChangeName_ = std::move(onChangeName);
  muted_ = muted;
  // With a conversation from the opener the actions can run at once, and the answer to the request
  // below is then ignored.
  if (conversation) show(*conversation);
  QPointer<ChatSettingsController> self(this);
  watch_ = getUseCase<WatchConversationUseCase>()
               ->call(conversationId)
               .listen([this, self](const ConversationEntity& value) {
                 // Values of another conversation are dropped, as are those that come after
                 // closing.
                 if (self && !isClosed() && value.id == conversationId_) show(value);
               });
  launchUseCase<ConversationEntity, GetConversationUseCaseParams>(
      getUseCase<GetConversationUseCase>(), GetConversationUseCaseParams{conversationId}, {},
      [this, self](const Either<ConversationEntity>& result) {
        if (!self) return;
        if (!result) {
          // A failed request still settles the promise, so parked actions run without a
          // conversation instead of waiting forever. If a copy had already arrived this has no
          // effect.
          completePromise(std::nullopt);
          return;
        }
        // A copy from the opener or the watch is kept; the request only fills a gap.
        if (!current_) show(*result);
      });
  // Needed besides the signal in show, which covers only a changed archive state; kind_ and muted_
  // were set here too.
  emit changed();
}

// The archive state is derived from whether archivedAt is set. For a first copy that is archived,
// archived_ goes from false to true and the rows are redrawn; a second copy with the same state
// stores the data silently.
void ChatSettingsController::show(const ConversationEntity& conversation) {
  current_ = conversation;
  const bool archived = conversation.archivedAt.has_value();
  const bool rowsChange = archived != archived_;
  archived_ = archived;
  completePromise(conversation);
  // The rows are drawn again only when what they say changes, not for every fresh copy.
  if (rowsChange) emit changed();
}

// Runs the parked actions once; later calls return at the flag.
void ChatSettingsController::completePromise(
    const std::optional<ConversationEntity>& conversation) {
  if (promiseCompleted_) return;
  promiseCompleted_ = true;
  // The list is moved out before the loop, so an action that calls withCurrent again or closes the
  // controller, which clears waiting_, does not change the list being walked.
  const auto waiting = std::exchange(waiting_, {});
  for (const auto& then : waiting) then(conversation);
}

void ChatSettingsController::withCurrent(
    std::function<void(const std::optional<ConversationEntity>&)> then) {
  // Tested before the flag, because the watch may deliver a conversation even after the request
  // failed.
  if (current_) {
    then(current_);
    return;
  }
  // Settled without a conversation means the request failed, so the action runs with none.
  if (promiseCompleted_) {
    then(std::nullopt);
    return;
  }
  waiting_ << std::move(then);
}

void ChatSettingsController::closeSheet() {
  // Several paths end here, some after a wait, so a controller that is already closed must not
  // close a route again.
  if (isClosed()) return;
  if (settingsCloser()) settingsCloser()(routeName_);
}

// Built afresh on each read from kind_, muted_ and archived_, so a change to one of them must be
// followed by changed() for the sheet to show it.
QVariantList ChatSettingsController::optionsList() const {
  QVariantList out;
  for (ChatSettingsOption option : options()) {
    QString label;
    QString icon;
    switch (option) {
      case ChatSettingsOption::members:
        label = QStringLiteral("members_key");
        icon = QStringLiteral("twoPeople");
        break;
      case ChatSettingsOption::changeGroupName:
        label = QStringLiteral("change_group_name");
        icon = QStringLiteral("headerEdit");
        break;
      case ChatSettingsOption::inviteMembers:
        label = QStringLiteral("invite_members");
        icon = QStringLiteral("profileAdd");
        break;
      case ChatSettingsOption::mute:
        // The label names what a tap will do, not the present state: a muted conversation offers
        // "unmute". The archive row works the same way.
        label = muted_ ? QStringLiteral("unmute") : QStringLiteral("mute");
        icon = muted_ ? QStringLiteral("chatActionMute") : QStringLiteral("chatMuted");
        break;
      case ChatSettingsOption::archive:
        label = archived_ ? QStringLiteral("unarchive") : QStringLiteral("archive");
        icon = archived_ ? QStringLiteral("unarchiveOutline") : QStringLiteral("archiveOutline");
        break;
      case ChatSettingsOption::leave:
        // Only groups and channels have this row, so anything but a channel is a group here.
        label = kind_ == ConversationKind::channel ? QStringLiteral("leave_channel")
                                                   : QStringLiteral("leave_group");
        icon = QStringLiteral("logoutIcon");
        break;
    }
    out << QVariantMap{{QStringLiteral("option"), chat_settings::name(option)},
                       {QStringLiteral("labelKey"), label},
                       {QStringLiteral("icon"), icon},
                       {QStringLiteral("danger"), option == ChatSettingsOption::leave}};
  }
  return out;
}

// Text that names no option is ignored.
void ChatSettingsController::onSelected(const QString& option) {
  if (const auto value = chat_settings::fromName(option)) onSelected(*value);
}

void ChatSettingsController::onSelected(ChatSettingsOption option) {
  switch (option) {
    case ChatSettingsOption::members:
      openMembers();
      break;
    case ChatSettingsOption::changeGroupName:
      changeName();
      break;
    case ChatSettingsOption::inviteMembers:
      inviteMembers();
      break;
    case ChatSettingsOption::mute:
      toggleMute();
      break;
    case ChatSettingsOption::archive:
      toggleArchived();
      break;
    case ChatSettingsOption::leave:
      confirmLeave();
      break;
  }
}

// While the conversation is still loading, the tap is parked and the page opens when it arrives.
// After a failed request the page opens with no role and an empty preview.
void ChatSettingsController::openMembers() {
  QPointer<ChatSettingsController> self(this);
  withCurrent([self](const std::optional<ConversationEntity>& conversation) {
    // The action may have been parked, so the controller is checked when it runs and not only when
    // it was tapped.
    if (!self || self->isClosed()) return;
    self->closeSheet();
    ConversationAppRouter::openMembersPage(self->conversationId_, self->kind_,
                                           conversation ? conversation->myRole : std::nullopt,
                                           previewMaps(conversation));
  });
}

// Waits like openMembers, then hands over the ids of the preview members; the set is empty when no
// conversation could be loaded.
void ChatSettingsController::inviteMembers() {
  QPointer<ChatSettingsController> self(this);
  withCurrent([self](const std::optional<ConversationEntity>& conversation) {
    if (!self || self->isClosed()) return;
    self->closeSheet();
    ConversationAppRouter::openInviteMembersPage(self->conversationId_, previewIds(conversation));
  });
}

void ChatSettingsController::changeName() {
  if (onChangeName_) {
    // Copied before closing, because closing the sheet can destroy this controller and the stored
    // function with it.
    const std::function<void()> run = onChangeName_;
    closeSheet();
    run();
    return;
  }
  // Without an action from the opener the name sheet opens on top of this one, which stays until a
  // rename succeeds.
  QPointer<ChatSettingsController> self(this);
  withCurrent([self](const std::optional<ConversationEntity>& conversation) {
    if (!self || self->isClosed()) return;
    const QString title = conversation ? conversation->title : QString();
    // The coroutine lambda takes its values as parameters and captures nothing: parameters are
    // copied into the coroutine frame, while captures would die with the temporary lambda at the
    // first suspension. The inner save lambda follows the same pattern.
    detachLogged(
        [](QPointer<ChatSettingsController> self, QString title) -> QCoro::Task<void> {
          // Shared by the save callback and the code after the sheet, which run in separate
          // coroutines; it tells a successful save from a dismissed sheet.
          auto saved = std::make_shared<bool>(false);
          std::function<QCoro::Task<bool>(QString)> save = [self, saved](QString name) {
            return [](QPointer<ChatSettingsController> self, std::shared_ptr<bool> saved,
                      QString name) -> QCoro::Task<bool> {
              if (!self) co_return false;
              auto renaming = self->rename(std::move(name));
              const bool ok = co_await std::move(renaming);
              *saved = ok;
              co_return ok;
            }(self, saved, std::move(name));
          };
          auto sheet = ConversationAppRouter::openChangeGroupNameSheet(std::move(title), save);
          co_await std::move(sheet);
          // After a dismissal or only refused renames the settings sheet stays open.
          if (self && *saved) self->closeSheet();
        }(self, title),
        "the change-name sheet");
  });
}

// Returns true only when the service accepted the name and the controller is still there to
// announce it. The id is copied first, since members cannot be read after the wait until the
// pointer has been checked.
QCoro::Task<bool> ChatSettingsController::rename(QString name) {
  QPointer<ChatSettingsController> self(this);
  const QString id = conversationId_;
  auto useCase = getUseCase<RenameConversationUseCase>();
  auto pending = useCase->call(RenameConversationUseCaseParams{id, name});
  const Either<void> result = co_await std::move(pending);
  if (!self) co_return false;
  if (!result) {
    // A refusal is reported through the base controller, and the false tells the name sheet that
    // nothing was saved.
    self->handleResponse(result.error());
    co_return false;
  }
  self->emitEvent(EventViewModel{QStringLiteral("conversationUpdated"), id});
  co_return true;
}

void ChatSettingsController::toggleArchived() {
  // The target is fixed at the tap. If the watch changes archived_ while the request runs, the
  // callback still records and announces what was actually asked for.
  const bool archive = !archived_;
  const QString id = conversationId_;
  QPointer<ChatSettingsController> self(this);
  launchUseCase<void, ArchiveConversationUseCaseParams>(
      getUseCase<ArchiveConversationUseCase>(), ArchiveConversationUseCaseParams{id, archive}, {},
      [this, self, archive, id](const Either<void>& result) {
        // A refusal leaves the state, the rows and the sheet as they were.
        if (!self || !result) return;
        archived_ = archive;
        emit changed();
        // Archiving has its own event, while unarchiving is announced as an ordinary update.
        emitEvent(EventViewModel{archive ? QStringLiteral("conversationArchived")
                                         : QStringLiteral("conversationUpdated"),
                                 id});
        closeSheet();
      });
}

void ChatSettingsController::confirmLeave() {
  detachLogged(askToLeave(this), "the leave question");
}

// The question closing and the service agreeing can happen in either order. Each side sets its own
// flag, questionGone_ here and left_ in leave, then checks the other's, so whichever comes second
// runs afterLeft.
QCoro::Task<void> ChatSettingsController::askToLeave(QPointer<ChatSettingsController> self) {
  ui_kit::ActionPopupOptions options;
  options.confirmTextKey = QStringLiteral("leave_action");
  options.danger = true;
  options.closeIcon = true;
  options.onConfirm = [self] { return leave(self); };
  const QString title = self->kind_ == ConversationKind::channel
                            ? QStringLiteral("leave_channel_title")
                            : QStringLiteral("leave_group_title");
  // An earlier question that was cancelled left this true. Without the reset, leave would close
  // the sheet while the new question is still up.
  self->questionGone_ = false;
  // The question closes itself once the member has left; this sheet then closes, and what the
  // opener asked for after a leave runs. Closed by the member while the request runs, it leaves
  // the closing to the service's agreement.
  auto asking = ui_kit::AppPopup::showActionPopup(QStringLiteral("leave_conversation_description"),
                                                  title, std::move(options));
  co_await std::move(asking);
  if (!self) co_return;
  self->questionGone_ = true;
  // Not set when the member cancelled or the service refused; this sheet then stays open.
  if (self->left_) self->afterLeft();
}

void ChatSettingsController::afterLeft() {
  if (afterLeftRan_) return;
  afterLeftRan_ = true;
  // Copied before closing for the same reason as in changeName: the stored function may go with
  // the controller.
  const std::function<void()> onLeft = onLeft_;
  closeSheet();
  if (onLeft) onLeft();
}

// Leaving is removing oneself from the members. The result goes back to the question, which needs
// it to close or to show the error.
QCoro::Task<Either<void>> ChatSettingsController::leave(QPointer<ChatSettingsController> self) {
  const QString me = MessagesController::currentUserId();
  // Without a controller or a signed-in user no request is sent and the question receives a
  // failure.
  if (!self || me.isEmpty()) co_return left(OtherFailure(QStringLiteral("no one to leave")));
  const QString id = self->conversationId_;
  const auto useCase = getUseCase<RemoveConversationMemberUseCase>();
  // Named before the wait: g++ 12 destroys a temporary inside a co_await twice.
  const RemoveConversationMemberUseCaseParams params{id, me};
  auto pending = useCase->call(params);
  Either<void> result = co_await std::move(pending);
  // If the controller has gone the result is still returned, but no event is sent and nothing is
  // closed.
  if (!self || !result) co_return result;
  self->left_ = true;
  self->emitEvent(EventViewModel{QStringLiteral("conversationLeft"), id});
  // While the question is still up this is skipped, and askToLeave finishes the work once it
  // closes.
  if (self->questionGone_) self->afterLeft();
  co_return result;
}

// Reached only after the service accepted the change. The end time is not kept, as the rows show
// just whether the conversation is muted.
void ChatSettingsController::recordMuteChange(bool muted, const std::optional<QDateTime>&) {
  muted_ = muted;
  emit changed();
  closeSheet();
}

// Dropping the parked actions keeps a late answer from opening a page for a sheet that has closed.
void ChatSettingsController::onClose() {
  watch_.cancel();
  waiting_.clear();
  BaseGetXController::onClose();
}

// ---- The sheet's state ----

ChatSettingsState::ChatSettingsState(QObject* parent)
    : QObject(parent), controller_(std::make_shared<ChatSettingsController>()) {}

ChatSettingsState::~ChatSettingsState() {
  // A state destroyed before componentComplete never registered its controller, so there is
  // nothing to remove.
  if (started_) ControllerRegistry::instance().remove<ChatSettingsController>(tag_);
}

// QML calls this after the initial properties are set, which is why init runs here and not in the
// constructor.
void ChatSettingsState::componentComplete() {
  // The address keeps two sheets made in the same millisecond apart: at 1234 ms and address 0x1f
  // the tag is "1234000:1f".
  tag_ = QString::number(QDateTime::currentMSecsSinceEpoch() * 1000) + QLatin1Char(':') +
         QString::number(reinterpret_cast<quintptr>(this), 16);
  ControllerRegistry::instance().put<ChatSettingsController>(controller_, tag_);
  started_ = true;
  std::optional<ConversationEntity> conversation;
  const QVariant entity = conversation_.toMap().value(QStringLiteral("entity"));
  // A missing or differently typed entity leaves the conversation empty, and init then relies on
  // its request and watch.
  if (entity.canConvert<ConversationEntity>()) conversation = entity.value<ConversationEntity>();
  controller_->init(conversation, conversationId_, muted_,
                    conversationKindFromValue(kind_).value_or(ConversationKind::dm),
                    actionCall(onChangeName_), actionCall(onLeft_), routeName_);
}

#include "moc_chat_settings_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
