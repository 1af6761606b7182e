#pragma once
// The one place the chat's screens and sheets are opened from: the list, the conversation view,
// the call page, the agents directory, home rows, deep links and pushes all come through here.
// Each operation picks its presentation: a page pushed on the current window's navigator, a sheet
// (a centred card on the desktop layout, a bottom sheet otherwise), or the chat's picker dialog,
// which holds the people pickers and the new-conversation page on the desktop layout.
//
// Pages are opened by the name their package registered with AppRouter. A page whose package is
// not in this build opens nothing: the member is told the feature is not available yet and the log
// names the page.
#include "conversation/router/create_conversation_type.h"
#include "conversation_domain/entities/chat_entities.h"

#include <qcoro/qcorotask.h>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>

class QObject;

class ConversationAppRouter {
public:
  // Page names as their packages register them.
  static constexpr const char* conversationsPage = "ConversationsPage";
  static constexpr const char* messagesPage = "MessagesPage";
  static constexpr const char* chatInfoPage = "ChatInfoPage";
  static constexpr const char* callsPage = "CallsPage";
  static constexpr const char* conversationsMoreSheet = "ConversationsMoreSheet";
  static constexpr const char* conversationFoldersSheet = "ConversationFoldersSheet";
  static constexpr const char* createConversationSheet = "CreateConversationSheet";
  static constexpr const char* newConversationPage = "NewConversationPage";
  static constexpr const char* agentPickerSheet = "AgentPickerSheet";
  static constexpr const char* addCallPeoplePage = "AddCallPeoplePage";
  static constexpr const char* inviteMembersPage = "InviteMembersPage";
  static constexpr const char* membersPage = "MembersPage";
  static constexpr const char* chatSettingsSheet = "ChatSettingsSheet";
  static constexpr const char* muteOptionsSheet = "MuteOptionsSheet";
  static constexpr const char* changeGroupNameSheet = "ChangeGroupNameSheet";
  static constexpr const char* attachmentSheet = "AttachmentSheet";
  static constexpr const char* createPollSheet = "CreatePollSheet";
  static constexpr const char* newPostSheet = "NewPostSheet";
  static constexpr const char* reactionsSheet = "ReactionsSheet";
  static constexpr const char* messageReadersSheet = "MessageReadersSheet";
  static constexpr const char* forwardMessageSheet = "ForwardMessageSheet";

  // Registers each of these names at the chat's QML file of the same name.
  static void registerPages(std::initializer_list<const char*> pageNames);
  // The height of the add-call-people sheet on the desktop layout.
  static constexpr int callPeopleSheetHeight = 640;
  // The picker dialog in a window of the given height: 520 wide, the window's height less 80
  // kept within 360 to 680.
  static QSize pickerDialogSize(int windowHeight);

  // Returns to the chat when it is the one open last and its page is still on the navigator
  // (closing what was pushed above it and focusing the message when asked); else pushes its page.
  static void openMessagesPage(const QString& conversationId,
                               std::optional<qint64> focusSeq = std::nullopt);
  // Closes the conversation page open last when it is pushed on the main window's pages (with
  // what was pushed over it) and answers its conversation; empty when none is (a thread answers
  // nothing: the desktop pane shows conversations).
  static QString closePushedMessagesPage();
  static void openThreadPage(const QString& conversationId, qint64 postSeq);
  static void openNewAgentChat(const QString& agentId);
  static void openChatInfoPage(const QString& conversationId);
  static void openCallsPage();

  // Each action is a map the sheet draws (its key, icon and label) and hands back when chosen.
  static void openConversationsMoreSheet(const QVariantList& actions, const QString& title = {});
  // `folders`: {"id", "labelKey", "descriptionKey"} in the member's order; saved with the ids.
  static void openConversationFoldersSheet(std::function<void(const QStringList&)> onSaved,
                                           const QVariantList& folders);
  static void openCreateConversationSheet(std::function<void(CreateConversationType)> onPicked);
  // An agent chat opens the agent picker; else the new-conversation page, which closes with the
  // new conversation's row ({"row": ..., "conversationId": ...}): it goes to `onCreated`, then the
  // chat opens through `openChat`, or `openMessagesPage` without one.
  static void openNewConversationPage(std::function<void(const QVariantMap&)> onCreated,
                                      std::function<void(const QString&)> openChat,
                                      CreateConversationType type);
  static void openAgentPickerSheet();
  // The sso ids the member picked, in pick order; nothing when the picker closed without a choice.
  static QCoro::Task<std::optional<QStringList>> pickCallPeople(QSet<QString> excludedSsoIds);
  static void openInviteMembersPage(const QString& conversationId, const QSet<QString>& ssoIds,
                                    bool startsNewGroup = false);
  // `members` are the conversation's members as the members page reads them.
  static void openMembersPage(const QString& conversationId, ConversationKind kind,
                              const std::optional<QString>& myRole, const QVariantList& members);

  static void openChatSettingsSheet(const QString& conversationId, bool muted,
                                    ConversationKind kind, const QVariantMap& conversation = {},
                                    std::function<void()> onChangeName = {},
                                    std::function<void()> onLeft = {});
  static void openMuteOptionsSheet(std::function<void(const QVariant&)> onPicked);
  // Completes when the sheet closes. `onSave` answers whether the name was saved; the sheet
  // closes on true and stays open on false.
  static QCoro::Task<void> openChangeGroupNameSheet(
      QString currentTitle, std::function<QCoro::Task<bool>(QString)> onSave);
  static void openAttachmentSheet(std::function<void(const QVariant&)> onPicked);
  // `onCreate` posts the sheet's poll and answers true once it was. Completes when the sheet
  // closes.
  static QCoro::Task<void> openCreatePollSheet(
      QString title, std::function<QCoro::Task<QVariant>(QVariant)> onCreate);

  // What the new-post sheet is made with; the lists are observable objects of the composer.
  struct NewPostSheet {
    QString subtitle;
    QString title;
    QObject* documents = nullptr;
    QObject* mentionComposer = nullptr;
    std::function<void()> addImages;
    std::function<void(const QVariant&)> send;
    std::function<void(const QVariant&)> removeDocument;
    std::function<void(const QVariant&)> removeImage;
    QObject* images = nullptr;
  };
  // Completes when the sheet closes.
  static QCoro::Task<void> openNewPostSheet(NewPostSheet sheet);
  // Nothing when the message has no reactions.
  static void openReactionsSheet(const QString& mySsoId, const QString& emoji,
                                 const QVariantList& reactions);
  // `loadReaders` answers with the readers; `readerCount` is observable. Completes on closing.
  static QCoro::Task<void> openMessageReadersSheet(
      std::function<QCoro::Task<QVariant>(QVariant)> loadReaders, QObject* readerCount);
  // True when forwarded, false when forwarding failed, nothing when closed without forwarding.
  static QCoro::Task<std::optional<bool>> openForwardMessageSheet(
      QVariantList conversations, std::function<QCoro::Task<QVariant>(QVariant)> onForward);

  // The registered address of a page, or empty after telling the member the feature is not
  // available yet.
  static QString urlOrNotAvailable(const QString& pageName);
  // Whether the current window takes the desktop layout; false without a navigation context.
  static bool isDesktop();
};
