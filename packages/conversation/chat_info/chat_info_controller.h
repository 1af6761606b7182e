#pragma once
// Everything shown about one conversation apart from its messages: the conversation (title,
// photo, kind, muted), a direct chat's contact (e-mail, a phone found in the directory, status),
// the members, the shared items by tab a page of 50 at a time, a filter over both, renaming a
// group, adding members, calls and muting. One per view (the info page, the desktop profile
// panel, the shared-items view), each started with `init`.
#include "conversation/chat_info/chat_info_items.h"
#include "conversation/chat_info/conversation_mute.h"
#include "conversation/voice/voice_player.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "desktop/navigator.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <functional>

class ChatInfoController : public BaseGetXController, public ConversationMuteMixin {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by ChatInfoState")
  Q_PROPERTY(QString conversationId READ conversationId NOTIFY changed)
  Q_PROPERTY(int selectedTab READ selectedTabIndex NOTIFY changed)
  Q_PROPERTY(QVariantList tabs READ tabsList NOTIFY changed)
  Q_PROPERTY(bool loaded READ isLoaded NOTIFY changed)
  Q_PROPERTY(QString kind READ kindText NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString topic READ topic NOTIFY changed)
  Q_PROPERTY(QString photoUrl READ photoUrlText NOTIFY changed)
  Q_PROPERTY(bool isMeeting READ isMeeting NOTIFY changed)
  Q_PROPERTY(bool isMuted READ isMuted NOTIFY changed)
  Q_PROPERTY(bool canRename READ canRename NOTIFY changed)
  Q_PROPERTY(bool canAddMember READ canAddMember NOTIFY changed)
  Q_PROPERTY(bool showsCalls READ showsCalls NOTIFY changed)
  Q_PROPERTY(bool canCall READ canCall NOTIFY changed)
  Q_PROPERTY(QString contactEmail READ contactEmailText NOTIFY changed)
  Q_PROPERTY(QString contactPhone READ contactPhoneText NOTIFY changed)
  Q_PROPERTY(QString contactStatus READ contactStatusText NOTIFY changed)
  Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)
  Q_PROPERTY(QString query READ query NOTIFY changed)
  Q_PROPERTY(QVariantList groups READ groupsList NOTIFY changed)
  Q_PROPERTY(QVariantList members READ membersList NOTIFY changed)
  Q_PROPERTY(QVariantList filteredMembers READ filteredMembersList NOTIFY changed)
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
  Q_PROPERTY(bool isLoadingSelectedTab READ isLoadingSelectedTab NOTIFY changed)
  Q_PROPERTY(bool isLoadingMembers READ isLoadingMembers NOTIFY changed)
  Q_PROPERTY(bool isEditingName READ isEditingName NOTIFY changed)
  Q_PROPERTY(bool isSavingName READ isSavingName NOTIFY changed)
  Q_PROPERTY(QString editedName READ editedName WRITE setEditedName NOTIFY editedNameChanged)
  // Plays the voice tab's messages; made when the voice tab first asks for it.
  Q_PROPERTY(VoicePlayer* voicePlayer READ voicePlayer CONSTANT)

public:
  explicit ChatInfoController(QObject* parent = nullptr);
  ~ChatInfoController() override;

  // Where external addresses go; the system's launcher unless a test sets one.
  using Launcher = std::function<void(const QUrl&)>;
  static void setLauncher(Launcher launcher);

  void init(const QString& conversationId);
  void setSelectedTab(ChatInfoTab tab) { selectedTab_ = tab; }

  // ---- Reads ----
  const QString& conversationId() const { return conversationId_; }
  ChatInfoTab selectedTab() const { return selectedTab_; }
  int selectedTabIndex() const { return int(selectedTab_); }
  const std::optional<ConversationEntity>& conversation() const { return conversation_; }
  QList<ChatInfoTab> tabs() const;
  QVariantList tabsList() const;
  bool isLoaded() const { return conversation_.has_value(); }
  QString kindText() const;
  QString title() const;
  QString topic() const;
  std::optional<QString> photoUrl() const;
  QString photoUrlText() const { return photoUrl().value_or(QString()); }
  bool isMeeting() const;
  bool isMuted() const { return conversation_ && conversation_->isMuted; }
  bool canRename() const;
  bool canAddMember() const;
  bool showsCalls() const;
  bool canCall() const;
  std::optional<QString> contactEmail() const;
  QString contactEmailText() const { return contactEmail().value_or(QString()); }
  const std::optional<QString>& contactPhone() const { return contactPhone_; }
  QString contactPhoneText() const { return contactPhone_.value_or(QString()); }
  QString contactStatusText() const;
  bool isSearching() const { return isSearching_; }
  const QString& query() const { return query_; }
  const QList<ChatAttachmentGroupViewItem>& groups() const;
  QVariantList groupsList() const;
  const QList<MemberViewItem>& members() const { return members_; }
  QVariantList membersList() const;
  QList<MemberViewItem> filteredMembers() const;
  QVariantList filteredMembersList() const;
  QString emptyText() const;
  bool isLoadingSelectedTab() const { return loadingTabs_.contains(selectedTab_); }
  bool isLoadingMembers() const { return loadingTabs_.contains(ChatInfoTab::members); }
  bool isEditingName() const { return isEditingName_; }
  bool isSavingName() const { return isSavingName_; }
  QString editedName() const { return editedName_; }
  void setEditedName(const QString& name);
  const QList<ChatAttachmentViewItem>& itemsOf(ChatInfoTab tab) const;
  VoicePlayer* voicePlayer() const;
  // Whether the tab has been loaded and, when it has, the next page's cursor (none: all loaded).
  bool hasCursor(ChatInfoTab tab) const { return cursors_.contains(tab); }
  std::optional<QString> cursorOf(ChatInfoTab tab) const { return cursors_.value(tab); }

  // ---- Operations ----
  Q_INVOKABLE void selectTab(int tab);
  void selectTab(ChatInfoTab tab);
  Q_INVOKABLE void loadMore();
  // Opens the item of the selected tab with this id.
  Q_INVOKABLE void open(const QString& itemId);
  void open(const ChatAttachmentViewItem& item);
  void openContact(const QUrl& address);
  Q_INVOKABLE void openContactEmail(const QString& email);
  Q_INVOKABLE void openContactPhone(const QString& phone);
  // A long press on a contact row: the value goes to the clipboard, nothing opens.
  Q_INVOKABLE void copyContact(const QString& value);
  Q_INVOKABLE void startSearch();
  Q_INVOKABLE void cancelSearch();
  Q_INVOKABLE void onQueryChanged(const QString& text);
  Q_INVOKABLE void startEditingName();
  Q_INVOKABLE void cancelEditingName();
  Q_INVOKABLE void saveName();
  Q_INVOKABLE void addMember();
  Q_INVOKABLE void startCall(bool video);
  // After leaving from the settings sheet opened in the window of `where`: the conversation's own
  // window closes when that is where, else the main window's info page and the conversation under
  // it close, each by its name and only while on top. Nothing of another window closes, whichever
  // window the member is in by then.
  void onLeft(Navigator* where);
  // The route of the page that shows this controller's view; empty in a panel.
  const QString& pageRoute() const { return pageRoute_; }
  void setPageRoute(const QString& name) { pageRoute_ = name; }
  Q_INVOKABLE void toggleMute() { ConversationMuteMixin::toggleMute(); }
  // The settings sheet; from the profile panel leaving closes the panel (`panelCloseRequested`)
  // instead of the pages.
  Q_INVOKABLE void openSettings(bool fromPanel);

signals:
  void changed();
  void editedNameChanged();
  void panelCloseRequested();

protected:
  void onNewEvent(const EventViewModel& event) override;
  void onClose() override;
  BaseGetXController* muteHost() override { return this; }
  QString muteConversationId() const override { return conversationId_; }
  bool isMutedNow() const override { return isMuted(); }
  void recordMuteChange(bool muted, const std::optional<QDateTime>& until) override;

private:
  void setConversation(const ConversationEntity& conversation);
  void loadConversation();
  void lookUpContactPhone();
  void loadPage(ChatInfoTab tab);
  void loadMembers();
  void touch();
  bool isKind(ConversationKind kind) const;
  // The pictures of the media tab under the current filter, as the gallery takes them.
  QVariantList galleryImages() const;

  QString pageRoute_;
  QString conversationId_;
  ChatInfoTab selectedTab_ = ChatInfoTab::media;
  std::optional<ConversationEntity> conversation_;
  bool isSearching_ = false;
  QString query_;
  QHash<ChatInfoTab, QList<ChatAttachmentViewItem>> itemsByTab_;
  QSet<ChatInfoTab> loadingTabs_;
  QList<MemberViewItem> members_;
  QHash<ChatInfoTab, std::optional<QString>> cursors_;
  bool isEditingName_ = false;
  bool isSavingName_ = false;
  QString editedName_;
  Subscription conversationWatch_;
  std::optional<QString> contactPhone_;
  std::optional<QString> lookedUpEmail_;
  // The groups of the selected tab under the current filter, made again after a change.
  mutable std::optional<QList<ChatAttachmentGroupViewItem>> groups_;
  // The open gallery of the media tab, which takes in the pages loaded while it is open.
  QPointer<GalleryFeed> gallery_;
  mutable VoicePlayer* voicePlayer_ = nullptr;
};

// The state a chat info view holds: its own controller, registered under the view's tag (the
// given prefix, the conversation id and this object's identity; else the current time in
// microseconds) and started once the inputs are set; removed, which closes it, with the view.
class ChatInfoState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString conversationId MEMBER conversationId_ NOTIFY inputsChanged)
  // "profile:" for the desktop panel, "shared:" for the shared-items view, empty for the page.
  Q_PROPERTY(QString tagPrefix MEMBER tagPrefix_ NOTIFY inputsChanged)
  // The tab a shared-items view starts on and follows; -1 keeps the controller's own.
  Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY inputsChanged)
  // The route of the page that shows the view (none in a panel): a leave closes it by this name.
  Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY inputsChanged)
  Q_PROPERTY(ChatInfoController* controller READ controller CONSTANT)
  Q_PROPERTY(QString tag READ tag CONSTANT)

public:
  explicit ChatInfoState(QObject* parent = nullptr);
  ~ChatInfoState() override;
  ChatInfoController* controller() const { return controller_.get(); }
  const QString& tag() const { return tag_; }
  int tab() const { return tab_; }
  void setTab(int tab);
  QString routeName() const { return controller_->pageRoute(); }
  void setRouteName(const QString& name);
  void classBegin() override {}
  void componentComplete() override;

signals:
  void inputsChanged();

private:
  QString conversationId_;
  QString tagPrefix_;
  int tab_ = -1;
  QString tag_;
  std::shared_ptr<ChatInfoController> controller_;
  bool started_ = false;
};

// The chat info page opened from QML (the conversation's phone header).
class ChatInfoRoutes : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE void openChatInfoPage(const QString& conversationId);
};

// Registers the chat info page and the chat settings sheets with the router.
void registerChatInfoPages();
