/*
 * Drives the chat info view: it holds the conversation, its members and the shared items of each
 * tab, and derives the texts, flags and lists the view shows. init() starts a watch on the
 * conversation and the first loads; their callbacks store results and call touch(), which drops
 * the cached groups and emits changed(). The cursors record which tabs have loaded and whether
 * more can follow. ChatInfoState registers the controller under its own tag and starts it once its
 * QML properties are set.
 */
#include "conversation/chat_info/chat_info_controller.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "conversation/calls/calls_app_router.h"
#include "conversation/calls/live_calls.h"
#include "conversation/list/conversation_view_item.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation/router/conversation_app_router.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"

#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>

namespace {

constexpr qint64 sharedPageLimit = 50;

// Web, mail and phone addresses leave the application through this one function, which by default
// hands them to the desktop.
ChatInfoController::Launcher& chatInfoLauncher() {
  static ChatInfoController::Launcher launcher = [](const QUrl& url) {
    QDesktopServices::openUrl(url);
  };
  return launcher;
}

void launchAddress(const QUrl& url) {
  if (chatInfoLauncher()) chatInfoLauncher()(url);
}

QString translated(const QString& key, const QStringList& args = {}) {
  return Translations::instance().translate(key, args);
}

}  // namespace

// An empty launcher restores the default instead of leaving the slot without one.
void ChatInfoController::setLauncher(Launcher launcher) {
  chatInfoLauncher() = launcher ? std::move(launcher)
                                : Launcher([](const QUrl& url) { QDesktopServices::openUrl(url); });
}

ChatInfoController::ChatInfoController(QObject* parent) : BaseGetXController(parent) {
  // An empty list here does not mean a tab has loaded; that is told by its key in cursors_.
  for (ChatInfoTab tab : chat_info::allTabs()) itemsByTab_.insert(tab, {});
  // The call and video tiles follow a call starting or ending in the conversation.
  connect(&LiveCalls::instance(), &LiveCalls::changed, this, [this] { emit changed(); });
}

ChatInfoController::~ChatInfoController() = default;

void ChatInfoController::touch() {
  // The groups must go first: galleryImages() reads groups(), and an open gallery would otherwise
  // be given the list from before the change.
  groups_.reset();
  if (gallery_ && selectedTab_ == ChatInfoTab::media) gallery_->setImages(galleryImages());
  emit changed();
}

// ---- Start ----

void ChatInfoController::init(const QString& conversationId) {
  conversationId_ = conversationId;
  // The old watch ends before another is set, so init() can be called again without two watches
  // writing conversation_.
  conversationWatch_.cancel();
  QPointer<ChatInfoController> self(this);
  conversationWatch_ = getUseCase<WatchConversationUseCase>()
                           ->call(conversationId)
                           .listen([this, self](const ConversationEntity& value) {
                             if (!self || isClosed() || value.id != conversationId_) return;
                             // Read before the assignment below, so the phone lookup is started
                             // from here only for the first copy that arrives.
                             const bool first = !conversation_;
                             conversation_ = value;
                             touch();
                             if (first) lookUpContactPhone();
                           });
  loadConversation();
  loadPage(selectedTab_);
  touch();
}

void ChatInfoController::loadConversation() {
  QPointer<ChatInfoController> self(this);
  launchUseCase<ConversationEntity, GetConversationUseCaseParams>(
      getUseCase<GetConversationUseCase>(), GetConversationUseCaseParams{conversationId_}, {},
      [this, self](const Either<ConversationEntity>& result) {
        // A failed fetch changes nothing: a copy the watch delivered stays on screen.
        if (!self || isClosed() || !result) return;
        // The fetch also writes the cache, so a fresh copy of the same one arrives by the watch.
        if (!conversation_ || conversation_->id != result->id) setConversation(*result);
        lookUpContactPhone();
      });
}

void ChatInfoController::setConversation(const ConversationEntity& conversation) {
  conversation_ = conversation;
  touch();
}

// Finds the phone number of a dm's contact by asking for users with the contact's e-mail. A user
// with the same sso id wins, then one with the same address in any letter case; if neither is
// found there is no phone.
void ChatInfoController::lookUpContactPhone() {
  if (!isKind(ConversationKind::dm) || conversation_->membersPreview.isEmpty()) return;
  const std::optional<QString> email = contactEmail();
  if (!email || email == lookedUpEmail_) return;
  // Noted before the request goes out, because the watch and loadConversation() both end up here:
  // the second call with the same address returns above.
  lookedUpEmail_ = email;
  const QString ssoId = conversation_->membersPreview.first().ssoId;
  QPointer<ChatInfoController> self(this);
  launchUseCase<UsersPageEntity, GetUsersUseCaseParams>(
      getUseCase<GetUsersUseCase>(), GetUsersUseCaseParams{std::nullopt, *email}, {},
      [this, self, ssoId, email](const Either<UsersPageEntity>& result) {
        if (!self || isClosed() || !result) return;
        const UserEntity* found = nullptr;
        for (const UserEntity& user : result->users)
          if (!ssoId.isEmpty() && user.ssoId == ssoId) {
            found = &user;
            break;
          }
        if (!found)
          for (const UserEntity& user : result->users)
            if (user.email.compare(*email, Qt::CaseInsensitive) == 0) {
              found = &user;
              break;
            }
        const QString phone = found ? found->phone.value_or(QString()).trimmed() : QString();
        // A blank number becomes none, which also clears a number found for an earlier address.
        contactPhone_ = phone.isEmpty() ? std::nullopt : std::optional<QString>(phone);
        touch();
      },
      false);
}

// ---- Tabs and pages ----

void ChatInfoController::loadPage(ChatInfoTab tab) {
  // One request per tab at a time; a second one would carry the same cursor and append the same
  // page twice.
  if (conversationId_.isEmpty() || loadingTabs_.contains(tab)) return;
  const std::optional<SharedItemsTab> kind = chat_info::sharedKind(tab);
  // A tab without a shared kind is served by the member list, which keeps its own loading mark
  // because onNewEvent() calls it directly.
  if (!kind) {
    loadMembers();
    return;
  }
  loadingTabs_.insert(tab);
  // Gives none both for a tab that never loaded and for one at its end. Either way the request
  // starts at the first page.
  const std::optional<QString> cursor = cursors_.value(tab);
  QPointer<ChatInfoController> self(this);
  launchUseCase<SharedItemsPageEntity, GetSharedItemsUseCaseParams>(
      getUseCase<GetSharedItemsUseCase>(),
      GetSharedItemsUseCaseParams{conversationId_, *kind, cursor, sharedPageLimit}, {},
      [this, self, tab, cursor](const Either<SharedItemsPageEntity>& result) {
        if (!self || isClosed()) return;
        // Cleared on failure too, so that the tab can be asked for again.
        loadingTabs_.remove(tab);
        if (result) {
          // The cursor sent with the request decides: with one the page is appended, without one
          // the list is replaced. A full first page gives 50 items, and a full second page makes
          // 100.
          QList<ChatAttachmentViewItem> items =
              cursor ? itemsByTab_.value(tab) : QList<ChatAttachmentViewItem>();
          for (const SharedItemEntity& item : result->items) {
            items << ChatAttachmentViewItem::fromShared(tab, item);
            // A voice message's length is known before it plays: its row shows it at once.
            const auto& attachment = item.attachment;
            if (tab == ChatInfoTab::voice && attachment && attachment->duration)
              voicePlayer()->recordDuration(items.constLast().id,
                                            attachment->duration->milliseconds);
          }
          itemsByTab_.insert(tab, items);
          const std::optional<QString>& next = result->nextCursor;
          // A tab's cursor has three states: no key means not loaded, a key with text means more
          // pages, and a key with none means the end. An empty cursor from the service counts as
          // the end.
          cursors_.insert(tab, next && !next->isEmpty() ? next : std::nullopt);
        }
        touch();
      });
  // Lets the view show the loading state before the answer arrives.
  touch();
}

void ChatInfoController::loadMembers() {
  if (loadingTabs_.contains(ChatInfoTab::members)) return;
  loadingTabs_.insert(ChatInfoTab::members);
  QPointer<ChatInfoController> self(this);
  launchUseCase<MemberList, GetConversationMembersUseCaseParams>(
      getUseCase<GetConversationMembersUseCase>(),
      GetConversationMembersUseCaseParams{conversationId_}, {},
      [this, self](const Either<MemberList>& result) {
        if (!self || isClosed()) return;
        loadingTabs_.remove(ChatInfoTab::members);
        if (result) {
          members_ = sortedMembers(*result, MembersController::signedInEmail(),
                                   MessagesController::currentUserId());
          // Members come in a single answer, so the tab is at its end at once: loadMore() stops
          // there, and selecting the tab does not load it again.
          cursors_.insert(ChatInfoTab::members, std::nullopt);
        }
        touch();
      });
  touch();
}

void ChatInfoController::selectTab(int tab) {
  // An index that names no tab is ignored.
  if (const auto value = chat_info::tabFromIndex(tab)) selectTab(*value);
}

void ChatInfoController::selectTab(ChatInfoTab tab) {
  selectedTab_ = tab;
  touch();
  // A tab whose load failed has no cursor yet, so it is asked for again.
  if (!cursors_.contains(tab)) loadPage(tab);
}

void ChatInfoController::loadMore() {
  // Stops only a tab known to be at its end. One without a key passes and gets its first page.
  if (cursors_.contains(selectedTab_) && !cursors_.value(selectedTab_)) return;
  loadPage(selectedTab_);
}

const QList<ChatAttachmentViewItem>& ChatInfoController::itemsOf(ChatInfoTab tab) const {
  // A shared empty list allows returning a reference for an unknown tab. A reference to a real
  // list holds only until the map changes.
  static const QList<ChatAttachmentViewItem> none;
  auto it = itemsByTab_.constFind(tab);
  return it == itemsByTab_.cend() ? none : *it;
}

// ---- Derived values ----

bool ChatInfoController::isKind(ConversationKind kind) const {
  // False until the conversation is known, so callers may read conversation_ without a check after
  // a true answer.
  return conversation_ && conversation_->kind == kind;
}

QList<ChatInfoTab> ChatInfoController::tabs() const {
  // Until the kind is known, the full set of tabs is offered.
  return isKind(ConversationKind::dm) ? chat_info::sharedTabs() : chat_info::allTabs();
}

QVariantList ChatInfoController::tabsList() const {
  QVariantList out;
  for (ChatInfoTab tab : tabs())
    out << QVariantMap{{QStringLiteral("tab"), int(tab)},
                       {QStringLiteral("labelKey"), chat_info::labelKey(tab)}};
  return out;
}

QString ChatInfoController::kindText() const {
  return conversation_ && conversation_->kind ? wireText(*conversation_->kind) : QString();
}

QString ChatInfoController::title() const {
  return conversation_ ? ConversationViewItem::fromEntity(*conversation_).title : QString();
}

QString ChatInfoController::topic() const {
  return conversation_ ? conversation_->topic.value_or(QString()).trimmed() : QString();
}

std::optional<QString> ChatInfoController::photoUrl() const {
  // A dm shows the first previewed member's photo; other kinds prefer the large photo and fall
  // back to the ordinary one.
  if (!conversation_) return std::nullopt;
  if (isKind(ConversationKind::dm))
    return conversation_->membersPreview.isEmpty() ? std::nullopt
                                                   : conversation_->membersPreview.first().photoUrl;
  return conversation_->photoLargeUrl ? conversation_->photoLargeUrl : conversation_->photoUrl;
}

bool ChatInfoController::isMeeting() const {
  return isKind(ConversationKind::group) && conversation_->isMeeting;
}

bool ChatInfoController::canRename() const { return isKind(ConversationKind::group); }

bool ChatInfoController::canAddMember() const {
  return isKind(ConversationKind::dm) || isKind(ConversationKind::group) ||
         isKind(ConversationKind::channel);
}

// True while the kind is still unknown, whereas canCall() stays false until the conversation has
// loaded.
bool ChatInfoController::showsCalls() const { return !isKind(ConversationKind::channel); }

bool ChatInfoController::canCall() const {
  // While a joinable call runs in the conversation, no second one can be started.
  return conversation_ && conversation_->canCall() &&
         !LiveCalls::instance().hasJoinableCall(conversationId_);
}

std::optional<QString> ChatInfoController::contactEmail() const {
  if (!isKind(ConversationKind::dm) || conversation_->membersPreview.isEmpty()) return std::nullopt;
  const QString email = conversation_->membersPreview.first().email.trimmed();
  return email.isEmpty() ? std::nullopt : std::optional<QString>(email);
}

QString ChatInfoController::contactStatusText() const {
  if (!isKind(ConversationKind::dm) || conversation_->membersPreview.isEmpty()) return {};
  const auto status = conversation_->membersPreview.first().activeStatus();
  if (!status) return {};
  // Trimming removes the joining space when one half is empty: no emoji and "Lunch" gives "Lunch".
  return (status->emoji + QLatin1Char(' ') + status->text).trimmed();
}

const QList<ChatAttachmentGroupViewItem>& ChatInfoController::groups() const {
  // Computed at the first read after touch(). The result depends on the tab, its items and the
  // query, so a change to one of them must go through touch() or the view keeps old groups. The
  // returned reference holds until then.
  if (!groups_) groups_ = chat_info::groupByMonth(itemsOf(selectedTab_), query_);
  return *groups_;
}

QVariantList ChatInfoController::groupsList() const {
  QVariantList out;
  for (const ChatAttachmentGroupViewItem& group : groups()) {
    QVariantList items;
    for (const ChatAttachmentViewItem& item : group.items) items << item.toVariantMap();
    out << QVariantMap{{QStringLiteral("label"), group.label}, {QStringLiteral("items"), items}};
  }
  return out;
}

QVariantList ChatInfoController::membersList() const {
  QVariantList out;
  for (const MemberViewItem& m : members_) out << m.toVariantMap();
  return out;
}

QList<MemberViewItem> ChatInfoController::filteredMembers() const {
  return chat_info::filterMembers(members_, query_);
}

QVariantList ChatInfoController::filteredMembersList() const {
  QVariantList out;
  for (const MemberViewItem& m : filteredMembers()) out << m.toVariantMap();
  return out;
}

QString ChatInfoController::emptyText() const {
  const QString label = translated(chat_info::labelKey(selectedTab_)).toLower();
  // With a query the text names both the query and the tab; without one, just the tab's
  // lower-cased label.
  if (!query_.trimmed().isEmpty())
    return translated(QStringLiteral("chat_details_no_match"), {query_, label});
  return translated(QStringLiteral("chat_details_empty"), {label});
}

// ---- Opening ----

QVariantList ChatInfoController::galleryImages() const {
  // Follows the grouped and filtered order on screen, so the gallery pages through just the images
  // that match the query. Videos and items without an address are left out.
  QVariantList images;
  for (const ChatAttachmentGroupViewItem& group : groups())
    for (const ChatAttachmentViewItem& image : group.items) {
      if (image.isVideo || image.url.value_or(QString()).isEmpty()) continue;
      images << QVariantMap{{QStringLiteral("id"), QStringLiteral("chat_info_media_") + image.id},
                            {QStringLiteral("url"), *image.url}};
    }
  return images;
}

void ChatInfoController::open(const QString& itemId) {
  for (const ChatAttachmentViewItem& item : itemsOf(selectedTab_))
    if (item.id == itemId) {
      open(item);
      return;
    }
}

VoicePlayer* ChatInfoController::voicePlayer() const {
  // Made on first use, also from const getters, hence the cast. The controller is its parent and
  // deletes it.
  if (!voicePlayer_) voicePlayer_ = new VoicePlayer(const_cast<ChatInfoController*>(this));
  return voicePlayer_;
}

// Chooses by tab and item: a voice message toggles playback, a video gets its own page, and an
// image opens the gallery. What remains goes to the launcher if it is a web address.
void ChatInfoController::open(const ChatAttachmentViewItem& item) {
  const QString url = item.url.value_or(QString());
  if (selectedTab_ == ChatInfoTab::voice && !url.isEmpty()) {
    voicePlayer()->toggleThen(item.id, url);
    return;
  }
  // A shared video plays only from https or the member's own temporary files, and is never
  // handed to the launcher.
  if (item.isVideo) {
    if (VoicePlayer::isPlayableSource(url) && AppRouter::hasNavigationContext())
      AppRouter::pushPage(QStringLiteral("VideoPlayerPage"),
                          {{QStringLiteral("source"), url}, {QStringLiteral("name"), item.title}});
    return;
  }
  if (selectedTab_ == ChatInfoTab::media && !item.isVideo && !url.isEmpty()) {
    const QVariantList images = galleryImages();
    const QString hero = QStringLiteral("chat_info_media_") + item.id;
    // An item's place in the tab is not its place in the gallery: with a video first and an image
    // second, the image has index 0. It is therefore looked up by id, built with the same prefix
    // as in galleryImages().
    int initial = 0;
    for (int i = 0; i < images.size(); ++i)
      if (images[i].toMap().value(QStringLiteral("id")) == hero) initial = i;
    QPointer<ChatInfoController> self(this);
    // One feed at a time: the earlier one goes before the new one takes its place. gallery_ is
    // kept so that touch() can hand pages loaded later to the open gallery.
    delete gallery_.data();
    gallery_ = new GalleryFeed(
        images,
        [self] {
          // The gallery may ask after this controller is gone or closed, so both are checked.
          if (self && !self->isClosed()) self->loadMore();
        },
        this);
    detachLogged(AppRouter::openLiveChatGallery(gallery_, initial), "the shared media gallery");
    return;
  }
  const QUrl address(url);
  // An empty or relative address has no scheme, and nothing is opened for it.
  if (address.scheme().isEmpty()) return;
  // Other schemes never reach the launcher from here, and the log names the scheme without the
  // address.
  if (!chat_info::isWebAddress(address)) {
    consoleLog(QStringLiteral("a shared address with the scheme \"%1\" was not opened")
                   .arg(address.scheme()));
    return;
  }
  launchAddress(address);
}

// Contact addresses skip the web check in open(); mail and phone ones are built by the two methods
// below.
void ChatInfoController::openContact(const QUrl& address) { launchAddress(address); }

void ChatInfoController::openContactEmail(const QString& email) {
  openContact(chat_info::mailtoUrl(email));
}

void ChatInfoController::openContactPhone(const QString& phone) {
  openContact(chat_info::telUrl(phone));
}

void ChatInfoController::copyContact(const QString& value) {
  // The clipboard belongs to the GUI application; under a plain core application the cast gives
  // null and copying is skipped.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    app->clipboard()->setText(value);
  AppRouter::showSnackBar(QStringLiteral("agent_chat_copied"));
}

// ---- Search ----

void ChatInfoController::startSearch() {
  isSearching_ = true;
  touch();
}

void ChatInfoController::cancelSearch() {
  isSearching_ = false;
  // The query goes with the search, so the full lists come back.
  query_.clear();
  touch();
}

void ChatInfoController::onQueryChanged(const QString& text) {
  // Unchanged text returns early and keeps the computed groups.
  if (query_ == text) return;
  query_ = text;
  touch();
}

// ---- Renaming ----

void ChatInfoController::setEditedName(const QString& name) {
  if (editedName_ == name) return;
  editedName_ = name;
  // Typing has its own signal instead of touch(), so a keystroke does not regroup the shared
  // items.
  emit editedNameChanged();
}

void ChatInfoController::startEditingName() {
  if (!canRename()) return;
  if (isSearching_) cancelSearch();
  // Starts from the stored title, not the derived title(), because saveName() compares with the
  // same trimmed value.
  setEditedName(conversation_ ? conversation_->title.trimmed() : QString());
  isEditingName_ = true;
  touch();
}

void ChatInfoController::cancelEditingName() {
  // A rename under way keeps the editor open until its answer arrives.
  if (isSavingName_) return;
  isEditingName_ = false;
  touch();
}

void ChatInfoController::saveName() {
  const QString name = editedName_.trimmed();
  if (name.isEmpty() || isSavingName_) return;
  // An unchanged name needs no request: " Team " against the title "Team" just closes the editor.
  // This runs before isSavingName_ is set, as cancelEditingName() would otherwise refuse.
  if (conversation_ && name == conversation_->title.trimmed()) {
    cancelEditingName();
    return;
  }
  isSavingName_ = true;
  touch();
  QPointer<ChatInfoController> self(this);
  // Captured so that the event names the conversation that was renamed, even if init() has since
  // moved on to another.
  const QString id = conversationId_;
  launchUseCase<void, RenameConversationUseCaseParams>(
      getUseCase<RenameConversationUseCase>(), RenameConversationUseCaseParams{id, name}, {},
      [this, self, id, name](const Either<void>& result) {
        if (!self || isClosed()) return;
        isSavingName_ = false;
        // Success puts the new title on screen at once and then announces it. On failure the
        // editor stays open with the typed name, ready for another try.
        if (result) {
          isEditingName_ = false;
          if (conversation_) conversation_->title = name;
          emitEvent(EventViewModel{QStringLiteral("conversationUpdated"), id});
        } else if (AppRouter::hasNavigationContext()) {
          AppRouter::showSnackBar(QStringLiteral("conversation_rename_failed"), true);
        }
        touch();
      });
}

// ---- Members, calls, leaving ----

void ChatInfoController::addMember() {
  // The member list may not have loaded yet, so the preview's ids are added as well; the set
  // merges duplicates.
  QSet<QString> ids;
  for (const MemberViewItem& m : members_)
    if (!m.ssoId.isEmpty()) ids.insert(m.ssoId);
  if (conversation_)
    for (const ConversationMemberEntity& m : conversation_->membersPreview) ids.insert(m.ssoId);
  ConversationAppRouter::openInviteMembersPage(conversationId_, ids, isKind(ConversationKind::dm));
}

void ChatInfoController::startCall(bool video) {
  // Checked again at the press, since a joinable call may have appeared after the button was
  // drawn.
  if (!canCall()) return;
  CallsAppRouter::openCallPage(conversationId_, title(), video);
}

// Closes what showed the conversation after the member left it. In the conversation's own window,
// that window goes; in the main window, first the info page is closed and then the chat page, if
// it shows the same conversation. If the info page cannot be closed, the chat page stays.
void ChatInfoController::onLeft(Navigator* where) {
  if (!where) return;
  auto& windows = DesktopWindows::instance();
  // Left from the conversation's own window: that window goes, and the main window's pages stay as
  // they are.
  QQuickWindow* own = windows.windowOf(QStringLiteral("chat:") + conversationId_);
  if (own && windows.navigatorOf(own) == where) {
    windows.close(own);
    return;
  }
  if (where != windows.mainNavigator() || pageRoute_.isEmpty() || !where->close(pageRoute_)) return;
  const QPointer<MessagesController> chat = MessagesController::openController;
  if (chat && !chat->isClosed() && chat->conversationId() == conversationId_ &&
      !chat->routeName().isEmpty())
    where->close(chat->routeName());
}

void ChatInfoController::openSettings(bool fromPanel) {
  if (!conversation_ || !conversation_->kind) return;
  QPointer<ChatInfoController> self(this);
  // The sheet opens in the window the member is in now; a leave closes what is there.
  QPointer<Navigator> where = DesktopWindows::instance().currentNavigator();
  // A panel has no page to close, so it asks its host by signal. Otherwise the remembered
  // navigator is used, which turns null once destroyed and makes onLeft() return.
  std::function<void()> left = [self, fromPanel, where] {
    if (!self) return;
    if (fromPanel)
      emit self->panelCloseRequested();
    else
      self->onLeft(where);
  };
  ConversationAppRouter::openChatSettingsSheet(
      conversationId_, isMuted(), *conversation_->kind,
      {{QStringLiteral("entity"), QVariant::fromValue(*conversation_)}},
      [self] {
        if (self && !self->isClosed()) self->startEditingName();
      },
      std::move(left));
}

// ---- Muting and events ----

void ChatInfoController::recordMuteChange(bool muted, const std::optional<QDateTime>& until) {
  // Updates just the local copy, so the view follows at once; no request is sent from here.
  if (!conversation_) return;
  conversation_->isMuted = muted;
  conversation_->mutedUntil = until;
  touch();
}

void ChatInfoController::onNewEvent(const EventViewModel& event) {
  if (event.tag != QLatin1String("conversationUpdated") ||
      event.payload.toString() != conversationId_)
    return;
  // Members are fetched again only if they were loaded before; otherwise selecting their tab loads
  // them.
  loadConversation();
  if (cursors_.contains(ChatInfoTab::members)) loadMembers();
}

void ChatInfoController::onClose() {
  // Requests still under way are not cancelled here; their callbacks see isClosed() and return.
  conversationWatch_.cancel();
  if (voicePlayer_) voicePlayer_->dispose();
  BaseGetXController::onClose();
}

// ---- The view's state ----

ChatInfoState::ChatInfoState(QObject* parent)
    : QObject(parent), controller_(std::make_shared<ChatInfoController>()) {}

ChatInfoState::~ChatInfoState() {
  // A view destroyed before componentComplete() never registered, so it has nothing to remove.
  if (started_) ControllerRegistry::instance().remove<ChatInfoController>(tag_);
}

void ChatInfoState::setRouteName(const QString& name) {
  if (controller_->pageRoute() == name) return;
  controller_->setPageRoute(name);
  emit inputsChanged();
}

void ChatInfoState::setTab(int tab) {
  // Before the start the index is merely stored, and componentComplete() applies it.
  if (tab_ == tab) return;
  tab_ = tab;
  // A shared-items view keeps its controller when its tab changes.
  if (started_ && tab >= 0) controller_->selectTab(tab);
  emit inputsChanged();
}

void ChatInfoState::componentComplete() {
  // The object's own address is part of the tag, so two views of one conversation keep separate
  // controllers: prefix "info:" and id "42" give "info:42:" followed by the address in
  // hexadecimal.
  tag_ = tagPrefix_.isEmpty()
             ? QString::number(QDateTime::currentMSecsSinceEpoch() * 1000) + QLatin1Char(':') +
                   QString::number(reinterpret_cast<quintptr>(this), 16)
             : tagPrefix_ + conversationId_ + QLatin1Char(':') +
                   QString::number(reinterpret_cast<quintptr>(this), 16);
  ControllerRegistry::instance().put<ChatInfoController>(controller_, tag_);
  started_ = true;
  // Set before init(), which loads the selected tab; set afterwards, the first request would be
  // for the wrong one.
  if (const auto tab = chat_info::tabFromIndex(tab_)) controller_->setSelectedTab(*tab);
  controller_->init(conversationId_);
}

void ChatInfoRoutes::openChatInfoPage(const QString& conversationId) {
  ConversationAppRouter::openChatInfoPage(conversationId);
}

void registerChatInfoPages() {
  ConversationAppRouter::registerPages(
      {ConversationAppRouter::chatInfoPage, ConversationAppRouter::chatSettingsSheet,
       ConversationAppRouter::muteOptionsSheet, ConversationAppRouter::changeGroupNameSheet});
}

#include "moc_chat_info_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
