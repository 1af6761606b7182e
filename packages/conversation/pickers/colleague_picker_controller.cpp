/*
 * Pages and searches the user directory, keeps the picks apart from the results, and creates
 * conversations from them. Typing restarts a timer that leads to loadUsers, which replaces the
 * list, while loadMore appends the page named by nextPage_; both go through fetch. The picks are
 * copies, so they survive a new search. The derived controller adds a type and a name, and create
 * turns these and the picks into a request.
 */
#include "conversation/pickers/colleague_picker_controller.h"

#include "conversation/list/conversations_controller.h"
#include "conversation/pages/messages/messages_controller.h"

#include <QPointer>

ColleagueViewItem ColleagueViewItem::fromEntity(const UserEntity& user) {
  ColleagueViewItem item;
  item.id = QString::number(user.id);
  item.ssoId = user.ssoId.value_or(QString());
  const QString full = user.fullName();
  // Without a full name the email is the name; without a position it is also the subtitle, so such
  // a user shows it twice.
  item.name = full.isEmpty() ? user.email : full;
  item.subtitle = user.position && !user.position->isEmpty() ? user.position
                                                             : std::optional<QString>(user.email);
  item.photoUrl = user.photoUrl;
  return item;
}

QVariantMap ColleagueViewItem::toVariantMap() const {
  return {{"id", id},
          {"ssoId", ssoId},
          {"name", name},
          {"firstWord", firstWord()},
          {"subtitle", subtitle.value_or(QString())},
          {"photoUrl", photoUrl.value_or(QString())}};
}

ColleaguePickerController::ColleaguePickerController(QObject* parent) : BaseGetXController(parent) {
  searchTimer_.setSingleShot(true);
  searchTimer_.setInterval(searchDelayMs);
  connect(&searchTimer_, &QTimer::timeout, this, &ColleaguePickerController::loadUsers);
}

ColleaguePickerController::~ColleaguePickerController() {
  // A picker destroyed before componentComplete was never started, so there is nothing to close.
  if (started_) close();
}

// QML calls this after the initial property values are set, so a query given there is part of the
// first load. loadUsers also stops the timer that setQuery started, which prevents a second
// request.
void ColleaguePickerController::componentComplete() {
  started_ = true;
  start();
  loadUsers();
}

void ColleaguePickerController::onClose() {
  // Otherwise a pending search could start a request after closing.
  searchTimer_.stop();
  BaseGetXController::onClose();
}

QVariantList ColleaguePickerController::usersList() const {
  QVariantList out;
  for (const auto& u : users_) out << u.toVariantMap();
  return out;
}

QVariantList ColleaguePickerController::selectedList() const {
  QVariantList out;
  for (const auto& u : selection_) out << u.toVariantMap();
  return out;
}

QStringList ColleaguePickerController::selectedIds() const {
  QStringList out;
  for (const auto& u : selection_) out << u.id;
  return out;
}

void ColleaguePickerController::setQuery(const QString& query) {
  query_ = query;
  emit queryChanged();
  // Starting a running timer restarts it: three keystrokes 100 ms apart give one request, 350 ms
  // after the last.
  searchTimer_.start();
}

void ColleaguePickerController::loadUsers() {
  searchTimer_.stop();
  isLoading_ = true;
  // With no next page loadMore is refused, so a page of the old list cannot be appended to the new
  // one.
  nextPage_.reset();
  emit loadingChanged();
  fetch(std::nullopt, false);
}

void ColleaguePickerController::loadMore() {
  if (!nextPage_ || isLoading_ || isLoadingMore_) return;
  isLoadingMore_ = true;
  emit loadingChanged();
  fetch(nextPage_, true);
}

void ColleaguePickerController::fetch(std::optional<qint64> page, bool append) {
  const QString q = query_.trimmed();
  const QString me = MessagesController::currentUserId();
  GetUsersUseCaseParams params;
  params.page = page;
  if (!q.isEmpty()) params.search = q;
  QPointer<ColleaguePickerController> self(this);
  launchUseCase<UsersPageEntity, GetUsersUseCaseParams>(
      getUseCase<GetUsersUseCase>(), params, {},
      [this, self, q, me, append](const Either<UsersPageEntity>& result) {
        if (!self || isClosed()) return;
        // An answer for an older query: the newer request will set everything.
        if (query_.trimmed() != q) return;
        // On failure the list and nextPage_ stay as they were and only the flags clear, so
        // loadMore can ask for the same page again.
        if (result) {
          nextPage_ = result->next;
          // Users without an ssoId are dropped because creation refers to people by it. A page can
          // therefore add few rows or none while nextPage_ still advances.
          QList<ColleagueViewItem> kept;
          for (const auto& u : result->users)
            if (u.isActive && !u.archived && u.ssoId && !u.ssoId->isEmpty() && *u.ssoId != me)
              kept << ColleagueViewItem::fromEntity(u);
          if (append)
            users_ << kept;
          else
            users_ = kept;
          emit usersChanged();
        }
        isLoading_ = false;
        isLoadingMore_ = false;
        emit loadingChanged();
      });
}

std::optional<ColleagueViewItem> ColleaguePickerController::userWithId(const QString& id) const {
  for (const auto& u : users_)
    if (u.id == id) return u;
  // A pick may be gone from the results after another search and must still be found to be
  // removed.
  for (const auto& u : selection_)
    if (u.id == id) return u;
  return std::nullopt;
}

void ColleaguePickerController::toggle(const QString& id) {
  if (auto user = userWithId(id)) toggle(*user);
}

// Matches by id, not by content. Toggling A twice in A, B, C gives B, C, A.
void ColleaguePickerController::toggle(const ColleagueViewItem& colleague) {
  const auto at = std::find_if(selection_.begin(), selection_.end(),
                               [&](const ColleagueViewItem& u) { return u.id == colleague.id; });
  if (at != selection_.end())
    selection_.erase(at);
  else
    selection_ << colleague;
  emit selectionChanged();
}

bool ColleaguePickerController::isSelected(const QString& id) const {
  return selectedIds().contains(id);
}

// ---- New conversation ----

NewConversationController::NewConversationController(QObject* parent)
    : ColleaguePickerController(parent) {
  connect(this, &ColleaguePickerController::selectionChanged, this,
          &NewConversationController::canCreateChanged);
  // Connected to the signal because QML writes conversationName_ directly through the MEMBER
  // property, bypassing setConversationName.
  connect(this, &NewConversationController::nameChanged, this,
          &NewConversationController::canCreateChanged);
}

void NewConversationController::setType(CreateConversationType type) {
  type_ = type;
  emit typeChanged();
  emit canCreateChanged();
}

void NewConversationController::setTypeName(const QString& name) {
  // An unrecognised name leaves the type unchanged.
  if (auto type = createConversationTypeFromName(name)) setType(*type);
}

void NewConversationController::setConversationName(const QString& name) {
  conversationName_ = name;
  emit nameChanged();
}

// A group needs a pick but no name, a channel a name but no picks. A direct chat gives false here,
// as it is created from the id passed to create.
bool NewConversationController::canCreate() const {
  if (type_ == CreateConversationType::groupChat) return !selected().isEmpty();
  if (type_ == CreateConversationType::channel) return !conversationName_.trimmed().isEmpty();
  return false;
}

QString NewConversationController::titleKey() const {
  switch (type_) {
    case CreateConversationType::chat:
      return QStringLiteral("new_chat");
    case CreateConversationType::groupChat:
      return QStringLiteral("new_group");
    case CreateConversationType::channel:
      return QStringLiteral("new_channel");
    case CreateConversationType::agentChat:
      return QStringLiteral("ai_agent_chat");
  }
  return {};
}

QString NewConversationController::fallbackTitle(
    const std::optional<ColleagueViewItem>& directWith) const {
  if (type_ == CreateConversationType::chat) return directWith ? directWith->name : QString();
  QStringList words;
  // Picks "Ann Lee" and "Bo Chan" give "Ann, Bo"; no picks give an empty title.
  for (const auto& u : selected()) words << u.firstWord();
  return words.join(QStringLiteral(", "));
}

void NewConversationController::create(const QString& directWithId) {
  const std::optional<ColleagueViewItem> directWith =
      directWithId.isEmpty() ? std::nullopt : userWithId(directWithId);
  QPointer<NewConversationController> self(this);
  // Worked out before the request, so later changes to the picks do not alter the title.
  const QString fallback = fallbackTitle(directWith);
  auto done = [this, self, fallback](const Either<ConversationEntity>& result) {
    // Refused: the error shows (the base did it), the page keeps its name and picks.
    if (!self || isClosed() || !result) return;
    const ConversationViewItem row = ConversationViewItem::fromEntity(*result, fallback);
    // The list controller may not exist; created is emitted either way, after the row is added.
    if (auto list = ControllerRegistry::instance().find<ConversationsController>(
            QString::fromLatin1(ConversationsController::tag)))
      list->addConversation(row);
    emit created(row.id, row.toVariantMap(std::nullopt));
  };
  const QStringList pending{QString::fromLatin1(pendingId)};
  if (type_ == CreateConversationType::chat) {
    // An empty or unknown id sends nothing.
    if (!directWith) return;
    launchUseCase<ConversationEntity, CreateDirectConversationUseCaseParams>(
        getUseCase<CreateDirectConversationUseCase>(),
        CreateDirectConversationUseCaseParams{directWith->ssoId}, pending, done);
    return;
  }
  CreateConversationUseCaseParams params;
  // Every type but channel that gets this far is created as a group.
  params.kind = type_ == CreateConversationType::channel ? ConversationKind::channel
                                                         : ConversationKind::group;
  params.name = conversationName_.trimmed();
  for (const auto& u : selected()) params.memberSsoIds << u.ssoId;
  launchUseCase<ConversationEntity, CreateConversationUseCaseParams>(
      getUseCase<CreateConversationUseCase>(), params, pending, done);
}

#include "moc_colleague_picker_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
