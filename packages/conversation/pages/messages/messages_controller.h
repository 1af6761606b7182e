#pragma once
// The controller behind one messages page: it shows the cached rows and then the service's pages,
// follows the realtime stream, sends with provisional rows and reconciles them with the stored
// messages, and runs the member's actions on messages. Read marks (`ReadMarks`), which actions a
// message offers (`MessageActionRules`), the sends (`PendingSends`: what the composer sends, what
// is asked, in flight or failed, how the stored rows replace the provisional ones), how the
// service's pages join the loaded messages (`MessagePages`), what a thread view shows of its post
// and replies (`ThreadView`), the replies under channel posts (`PostReplies`), the member's edit
// and changes shown before the service answers, with what takes them back (`MessageEdits`), what
// the realtime stream's changes do to a loaded message (`MessageLiveChanges`), what a row copies
// (`MessageCopies`) and the members the page knows (`PageMembers`) are parts of their own. The
// controller's own work is one file per concern: loading and rows here, the thread view
// (messages_thread.cpp), sending (messages_sending.cpp), the composer's modes
// (messages_composer.cpp), the row actions (messages_actions.cpp), the realtime stream
// (messages_realtime.cpp), the members (messages_members.cpp), attachments, voice, message
// components and page texts. One per page; the page owns it through the controller registry under
// the conversation id and the page's identity.
#include "chat_kit/composer/composer_text_controller.h"
#include "chat_kit/model/chat_row_model.h"
#include "conversation/agent/agent_chat.h"
#include "conversation/composer/emoticon_composer.h"
#include "conversation/composer/mention_composer.h"
#include "conversation/module/copied_media.h"
#include "conversation/pages/messages/message_action_rules.h"
#include "conversation/pages/messages/message_edits.h"
#include "conversation/pages/messages/message_pages.h"
#include "conversation/pages/messages/outbox.h"
#include "conversation/pages/messages/page_members.h"
#include "conversation/pages/messages/pending_sends.h"
#include "conversation/pages/messages/post_replies.h"
#include "conversation/pages/messages/read_marks.h"
#include "conversation/pages/messages/typing_marks.h"
#include "conversation/resync/reads_in_turn.h"
#include "conversation/resync/realtime_resync.h"
#include "conversation/rows/chat_rows.h"
#include "conversation/voice/voice_player.h"
#include "conversation/voice/voice_recorder.h"
#include "conversation_domain/usecases/conversation_usecases.h"
#include "realtime/realtime_catch_up.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/view/view_models/current_user_model.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QJSValue>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <memory>
#include <optional>

// The new message the open view hands the app-wide bus ("conversationNewMessage").
Q_DECLARE_METATYPE(MessageEntity)

class MessagesController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the messages page")
  Q_PROPERTY(ChatRowModel* chatController READ chatController CONSTANT)
  Q_PROPERTY(ComposerTextController* textController READ textController CONSTANT)
  Q_PROPERTY(MentionComposer* mentionComposer READ mentionComposer CONSTANT)
  // Raised after every change of the conversation's member list.
  Q_PROPERTY(int membersVersion READ membersVersion NOTIFY membersChanged)
  Q_PROPERTY(QString conversationId READ conversationId NOTIFY conversationChanged)
  Q_PROPERTY(QString userId READ userId NOTIFY conversationChanged)
  // The signed-in member as the chat view draws them: {firstName, lastName, photo: {file}}.
  Q_PROPERTY(QVariantMap currentUser READ currentUserMap NOTIFY conversationChanged)
  Q_PROPERTY(QString title READ title NOTIFY conversationChanged)
  Q_PROPERTY(QString kindName READ kindName NOTIFY conversationChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY loadingChanged)
  Q_PROPERTY(QStringList typingNames READ typingNames NOTIFY typingChanged)
  Q_PROPERTY(QString replyingToText READ replyingToText NOTIFY composerModeChanged)
  Q_PROPERTY(bool editing READ editing NOTIFY composerModeChanged)
  Q_PROPERTY(bool isThread READ isThread NOTIFY conversationChanged)
  Q_PROPERTY(QString threadTitle READ threadTitle NOTIFY messagesChanged)
  Q_PROPERTY(QString highlightedMessageId READ highlightedMessageId NOTIFY highlightChanged)
  // The header's presence line and its level ("active", "idle", "offline", "inCall"; empty: none).
  // The desktop header's line: the peer's status, " · " and the presence text; the phone header
  // shows the presence text and, on a line of its own, the status.
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY conversationChanged)
  Q_PROPERTY(QString presenceText READ presenceText NOTIFY conversationChanged)
  // The desktop header's picture as the conversation list draws it ({kind, title, imageUrl,
  // isMeeting}); empty before the conversation loads and for kinds drawn as the title's initials.
  Q_PROPERTY(QVariantMap headerAvatar READ headerAvatar NOTIFY conversationChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY conversationChanged)
  Q_PROPERTY(QString presence READ presence NOTIFY conversationChanged)
  Q_PROPERTY(QString hint READ hint NOTIFY conversationChanged)
  Q_PROPERTY(QString typingText READ typingText NOTIFY typingChanged)
  Q_PROPERTY(QString editingText READ editingText NOTIFY composerModeChanged)
  Q_PROPERTY(QString replyTitle READ replyTitle NOTIFY composerModeChanged)
  Q_PROPERTY(bool showSenderNames READ showSenderNames NOTIFY conversationChanged)
  Q_PROPERTY(QVariantList pendingImageItems READ pendingImageItems NOTIFY pendingChanged)
  Q_PROPERTY(VoiceRecorder* recorder READ recorder CONSTANT)
  Q_PROPERTY(QVariantList pendingDocumentItems READ pendingDocumentItems NOTIFY pendingChanged)
  Q_PROPERTY(bool isSupportChat READ isSupportChat NOTIFY conversationChanged)
  Q_PROPERTY(bool canScheduleMeeting READ canScheduleMeeting NOTIFY conversationChanged)
  // The chat menu's "add_member": the desktop menu's rule and the phone menu's.
  Q_PROPERTY(bool canAddMember READ canAddMember NOTIFY conversationChanged)
  Q_PROPERTY(bool canAddMemberOnPhone READ canAddMemberOnPhone NOTIFY conversationChanged)
  // The loaded conversation can be called (not external, not a support chat, not archived).
  Q_PROPERTY(bool canCall READ canCall NOTIFY conversationChanged)
  // The agent side of an agent chat (runs, the agent's face, answers to its questions).
  Q_PROPERTY(AgentChat* agent READ agent CONSTANT)
  // Plays the conversation's voice messages.
  Q_PROPERTY(VoicePlayer* voicePlayer READ voicePlayer CONSTANT)

public:
  // The signed-in member (none when nobody is signed in); set once by the shell.
  using UserLookup = std::function<std::optional<CurrentUserModel>()>;
  static void setCurrentUserLookup(UserLookup lookup);
  // The signed-in member's sso id through that lookup; empty without one.
  static QString currentUserId();
  static std::optional<CurrentUserModel> currentUser();
  static QVariantMap currentUserMap();
  // Opens a conversation in a window of its own; set by the shell (the desktop windows).
  using WindowOpener = std::function<void(const QString& conversationId, const QString& title)>;
  static void setWindowOpener(WindowOpener opener);
  // The app's new-meeting sheet, installed once the main page runs; while it is unset no
  // conversation offers "schedule_meeting".
  using ScheduleMeetingAction =
      std::function<void(const QString& title, const QString& conversationId)>;
  static void setScheduleMeetingAction(ScheduleMeetingAction action);
  // Where `openFile` hands an address it allows; the system launcher unless a test sets one.
  using Launcher = std::function<void(const QUrl&)>;
  static void setLauncher(Launcher launcher);
  // Whether the application counts as in front (read reports wait otherwise); tests set it.
  using ActiveCheck = std::function<bool()>;
  static void setActiveCheck(ActiveCheck check);
  // The clock of every new controller's re-synchronisation rules (tests step it).
  static void setResyncClock(RealtimeResync::Now clock);

  // The controller of the conversation page opened last and still alive, and its conversation.
  static QPointer<MessagesController> openController;
  static std::optional<QString> openConversationId;
  // The navigator route of the page this controller drives (empty in the desktop shell's pane and
  // before the navigator named it): the chat router returns to it instead of pushing a copy.
  const QString& routeName() const { return routeName_; }
  void setRouteName(const QString& name) { routeName_ = name; }

  explicit MessagesController(QObject* parent = nullptr);
  ~MessagesController() override;

  ChatRowModel* chatController() const { return chat_; }
  AgentChat* agent() const { return agent_; }
  VoicePlayer* voicePlayer() const { return voicePlayer_; }
  ComposerTextController* textController() const { return text_; }
  MentionComposer* mentionComposer() const { return mentionComposer_; }
  int membersVersion() const { return members_.version(); }
  const QString& conversationId() const { return conversationId_; }
  QString userId() const;
  // The composer the page shows: its text is what edits load into and typing is read from.
  Q_INVOKABLE void attachComposer(ComposerTextController* composer);
  ComposerTextController* composer() const { return composer_ ? composer_.data() : text_; }
  // Completes the "@" word being typed with the suggestion at `index`.
  Q_INVOKABLE void pickMention(int index) { mentionComposer_->pick(index, composer()); }
  Q_INVOKABLE QString senderNameOf(const QString& authorId) const;
  Q_INVOKABLE void react(const QString& rowId, const QString& emoji);
  QString title() const;
  // The loaded conversation's kind, else its conversation-list row's, else none.
  std::optional<ConversationKind> kind() const;
  QString kindName() const;
  bool isLoading() const { return isLoading_; }
  bool hasMore() const { return hasMore_; }
  QStringList typingNames() const;
  QString replyingToText() const;
  bool editing() const { return edits_.editing().has_value(); }
  bool isThread() const { return threadSeq_.has_value(); }
  QString highlightedMessageId() const { return highlighted_.value_or(QString()); }
  const QList<MessageEntity>& messages() const { return messages_; }
  const std::optional<ConversationEntity>& conversation() const { return conversation_; }
  qint64 othersSeq() const { return reads_.othersSeq(); }
  qint64 lastReadSeq() const { return reads_.reported(); }
  std::optional<qint64> pendingReadSeq() const { return reads_.waiting(); }
  const QList<MessageEntity>& pins() const { return pins_; }
  const std::optional<MessageEntity>& replyingTo() const { return replyingTo_; }
  const std::optional<MessageEntity>& editingMessage() const { return edits_.editing(); }

  // ---- Attachments waiting in the composer; sent with the next message ----
  using PendingImage = ComposerPicture;
  QList<PendingImage> pendingImages;
  using PendingDocument = ComposerDocument;
  QList<PendingDocument> pendingDocuments;
  // {id, url} of each picture, for the composer's thumbnails.
  QVariantList pendingImageItems() const;
  // {id, name, size} of each document, for the composer's strip.
  QVariantList pendingDocumentItems() const;
  struct PickedMedia {
    QString path;
    std::optional<QString> mimeType;
    std::optional<qint64> size;
  };
  // Documents chosen in the file picker, several at once: kept as they are, never compressed.
  QCoro::Task<void> addPickedDocuments(QList<QUrl> files);
  Q_INVOKABLE void pickedDocuments(const QList<QUrl>& files);
  // Photos and videos chosen in the media picker: videos as documents, the rest compressed.
  QCoro::Task<void> addPickedMedia(QList<PickedMedia> files);
  Q_INVOKABLE void pickedMedia(const QList<QUrl>& files);
  // Local files pasted or dropped: pictures compressed, the rest as documents.
  QCoro::Task<void> addPastedFiles(QStringList paths);
  // Compresses local files and adds the results (or a file that failed, as it is) as pictures.
  QCoro::Task<void> compressFiles(QStringList paths);
  // One photo from the camera, compressed into the composer; cancelling changes nothing.
  QCoro::Task<void> addCameraPhoto();
  Q_INVOKABLE void takePhoto();
  Q_INVOKABLE void onDeleteImg(qint64 id);
  Q_INVOKABLE void removeDocument(const QString& id);
  // Files dropped on the conversation's own window (the host copied them already).
  Q_INVOKABLE void addDroppedFiles(const QStringList& paths);
  // Items dropped on the main window: copied to "dropped_<µs>_<i>_<name>" (folders skipped),
  // then added as pasted files.
  QCoro::Task<void> addMainWindowDrops(QList<QUrl> items);
  Q_INVOKABLE void dropOnMainWindow(const QList<QUrl>& items);
  // The desktop composer's paste: files on the clipboard, then a labelled link, then a picture.
  // True when it took the paste; false lets the text field paste the plain text.
  QCoro::Task<bool> pasteMedia();
  // QML's form: `done(taken)` is called once the paste was looked at.
  Q_INVOKABLE void pasteMediaThen(const QJSValue& done);
  // The phone-style composer's paste: a labelled link, else the plain text, put in the composer.
  QCoro::Task<bool> pasteInComposer();
  Q_INVOKABLE void pasteInComposerThen(const QJSValue& done);
  // Puts a text at the composer's caret (over its selection), keeping labelled links whole.
  Q_INVOKABLE void insertInComposer(const QString& text);
  // The name an upload announces and the folder of the composer's copies (`ChatTempFiles`).
  static QString uploadNameOf(const QString& path);
  static QString temporaryFolder();

  // ---- Voice messages ----
  VoiceRecorder* recorder() const { return recorder_; }
  // False when the microphone cannot be used (the page says so).
  QCoro::Task<bool> startRecording();
  Q_INVOKABLE void startRecordingThen(const QJSValue& done);
  // Sends the recording when it lasted long enough; a too short one is dropped.
  QCoro::Task<void> stopAndSendRecording();
  Q_INVOKABLE void stopAndSend();
  QCoro::Task<void> cancelRecording();
  Q_INVOKABLE void cancelVoice();
  // One recording as a message with one voice attachment, shown at once as a provisional row.
  QCoro::Task<void> sendVoiceMessage(VoiceRecording recording);

  // ---- Loading ----
  Q_INVOKABLE void open(const QString& conversationId, const QVariant& focusSeq = {},
                        const QVariant& threadSeq = {});
  QCoro::Task<void> initMessages(QString conversationId, std::optional<qint64> focusSeq = {},
                                 std::optional<qint64> threadSeq = {});
  // One older page at a time: a call while one is running waits for nothing and does nothing.
  QCoro::Task<void> loadOlderMessages();
  Q_INVOKABLE void loadOlder();
  QCoro::Task<void> reloadLatest();
  // ---- Threads and focus ----
  QCoro::Task<void> initThread(QString conversationId, qint64 postSeq, bool quiet = false);
  // Pages back (10 pages at most) until the message is loaded, centres it and highlights it.
  QCoro::Task<void> focusMessage(qint64 seq);
  Q_INVOKABLE void focus(qint64 seq);
  // In a thread view: the post's subject, else the first line of its preview; empty otherwise.
  QString threadTitle() const;
  static constexpr int maxFocusPages = 10;
  // The seq of the message a row stands for (the row id's part before its first ":"); none when
  // that message is not loaded or has none.
  std::optional<qint64> postSeqOf(const QString& rowId) const;
  // A channel post's replies under its card, loaded once: a second call while they load, or once
  // they are loaded, asks nothing; after a failure the post can be asked again.
  QCoro::Task<void> loadPostReplies(QString rowId);
  Q_INVOKABLE void loadReplies(const QString& rowId);
  // The post's newest reply counts as seen: its card loses the unread-reply mark.
  Q_INVOKABLE void markThreadSeen(qint64 postSeq);
  // A post's thread on a page of its own (the phone layout, also from a desktop page).
  Q_INVOKABLE void openThread(const QString& rowId);
  // An inline reply under a post, without a provisional row; true once the service stored it.
  QCoro::Task<bool> sendThreadReply(qint64 postSeq, QString text);
  // QML's form for a post card: `done(sent)` once the service answered (false: no post seq).
  Q_INVOKABLE void replyInlineThen(const QString& rowId, const QString& text, const QJSValue& done);
  // The address of a sender's photo: the member list's, else the one a loaded message carries.
  Q_INVOKABLE QString senderPhotoOf(const QString& authorId) const;
  std::optional<MessageEntity> findMessage(const QString& id) const;
  Q_INVOKABLE void unsubscribeChatChannel();
  // Opens a file row's address: only http(s) addresses, or files in the app's temporary folder.
  Q_INVOKABLE bool openFile(const QString& rowId);
  bool isChannel() const;
  bool isSupportChat() const;
  static QString memberName(const ConversationMemberEntity& member);

  // ---- Sending ----
  QCoro::Task<void> sendMessage(QString text, std::optional<QString> subject = {});
  Q_INVOKABLE void send(const QString& text);
  // A failed send again, with its client id, text and files.
  QCoro::Task<void> resend(QString rowId);
  Q_INVOKABLE void resendRow(const QString& rowId);
  // Drops a failed send's message and rows.
  Q_INVOKABLE bool removeFailed(const QString& rowId);
  Q_INVOKABLE bool isFailed(const QString& rowId) const;
  Q_INVOKABLE bool canEdit(const QString& rowId) const;
  Q_INVOKABLE void startEdit(const QString& rowId);
  Q_INVOKABLE void cancelEdit();
  Q_INVOKABLE QString lastEditable() const;
  Q_INVOKABLE bool canReply(const QString& rowId) const;
  Q_INVOKABLE void startReply(const QString& rowId);
  Q_INVOKABLE void cancelReply();
  QCoro::Task<bool> createPoll(QString question, QStringList options, bool anonymous, bool multiple,
                               std::optional<QDateTime> closesAt);
  // The composer's text changed: the typing signal, at most once every 3 s.
  void onTextChanged(const QString& text);
  Q_INVOKABLE void composerTextChanged(const QString& text) { onTextChanged(text); }

  // ---- Actions ----
  // The one dispatcher of the phone and desktop menus.
  Q_INVOKABLE void onMenuAction(const QString& rowId, const QString& value);
  QCoro::Task<void> toggleReaction(QString rowId, QString emoji);
  QCoro::Task<void> togglePin(QString rowId);
  QCoro::Task<bool> deleteMessage(QString rowId);
  QCoro::Task<void> votePoll(QString rowId, QList<qint64> optionIds);
  Q_INVOKABLE QString copyText(const QString& rowId) const;
  // The pictures of an image row, or the one file of a file row, that have an address.
  QList<CopiedMediaItem> copyableMediaOf(const QString& rowId) const;
  // Puts them on the clipboard and says so (or that it failed).
  void copyMedia(const QString& rowId);
  Q_INVOKABLE bool canDelete(const QString& rowId) const;
  Q_INVOKABLE bool canPin(const QString& rowId) const;
  // Whether the row's message carries a pin (the menu says "unpin" then).
  Q_INVOKABLE bool isPinned(const QString& rowId) const;
  Q_INVOKABLE void openInNewWindow();
  // A loaded group that is neither a meeting's chat nor a support chat, while the action is set.
  bool canScheduleMeeting() const;
  Q_INVOKABLE void scheduleMeeting();
  // The desktop menu adds people to any conversation but an external one (while it loads, too);
  // the phone menu only to a loaded direct chat, group or channel.
  bool addMemberAllowed(bool desktopMenu) const;
  bool canAddMember() const { return addMemberAllowed(true); }
  bool canAddMemberOnPhone() const { return addMemberAllowed(false); }
  // The invite page for this conversation; from a direct chat it makes a new group instead.
  Q_INVOKABLE void addMember();
  bool canCall() const { return conversation_ && conversation_->canCall(); }
  // Starts a call in this conversation (the call page, with the camera on for `video`).
  Q_INVOKABLE void call(bool video);

  // ---- Page texts and menus ----
  QString subtitle() const;
  QString presenceText() const;
  QVariantMap headerAvatar() const;
  // A direct chat's peer's active status (emoji and text); empty otherwise and in threads.
  QString statusText() const;
  QString presence() const;
  QString hint() const;
  QString typingText() const;
  QString editingText() const;
  QString replyTitle() const;
  bool showSenderNames() const;
  // The message menu's entries for a row: {value, icon, label, shortcut, destructive} or
  // {divider: true}. The desktop menu opened from the hover toolbar (`fromToolbar`) leaves out
  // reply, which the toolbar offers itself; the phone menu starts with the reaction row.
  Q_INVOKABLE QVariantList menuEntries(const QString& rowId, bool desktop,
                                       bool fromToolbar = false) const;
  // Opens the message menu at a rectangle of the page's window (a point for a click, the
  // toolbar's button, whose end the menu's end then meets) and runs the chosen value. `done`
  // (when callable) is called once the menu has closed.
  Q_INVOKABLE void showMessageMenu(const QString& rowId, const QRectF& at, bool desktop,
                                   bool fromToolbar = false, const QJSValue& done = {});
  Q_INVOKABLE QStringList quickReactions() const;

  // The application came back to the front: a read mark that waited is reported.
  void resumed();
  // Removes the open conversation's desktop notifications (opened, read, back in front).
  void clearNotifications();

  // ---- Message components: polls, forwarding, reactions and readers, pins ----
  Q_PROPERTY(int readsRevision READ readsRevision NOTIFY readsChanged)
  Q_PROPERTY(QVariantList pinnedItems READ pinnedItems NOTIFY pinsChanged)

public:
  // Changes with every read mark of another member and every new member list.
  int readsRevision() const { return members_.version() + reads_.revision(); }
  // Keeps a meeting the member answered from its card in the message that carries it.
  Q_INVOKABLE void updateMeeting(const QString& rowId, const QVariant& meeting);
  // The member's own open poll.
  Q_INVOKABLE bool canClosePoll(const QString& rowId) const;
  Q_INVOKABLE void vote(const QString& rowId, const QVariantList& optionIds);
  QCoro::Task<void> closePoll(QString rowId);
  Q_INVOKABLE void closePollRow(const QString& rowId);
  // The create-poll sheet; its poll ({question, options, anonymous, multiple, closesAt}) is posted
  // here, true once it was.
  Q_INVOKABLE void openCreatePoll();
  QCoro::Task<bool> createPollFrom(QVariantMap input);
  // Not in agent chats, not a card or system row, stored, not deleted, and with something to send.
  Q_INVOKABLE bool canForward(const QString& rowId) const;
  Q_INVOKABLE void openForward(const QString& rowId);
  // The conversations offered ({id, title, photo}): the list without agent and support chats.
  QVariantList forwardTargets() const;
  QCoro::Task<bool> forwardTo(QString messageId, QStringList conversationIds);
  Q_INVOKABLE bool canReact(const QString& rowId) const;
  Q_INVOKABLE QStringList myReactions(const QString& rowId) const;
  Q_INVOKABLE void showReactions(const QString& rowId, const QString& emoji);
  using Readers = ReadMarks::Readers;
  // The members other than the member and the sender, active and there when it was sent, by
  // whether their read mark reached the message; each list by name.
  Readers readersOf(const QString& messageId) const;
  Q_INVOKABLE bool canSeeReaders(const QString& rowId) const;
  Q_INVOKABLE void showReaders(const QString& rowId);
  // The pinned messages shown, the latest pin first: {id, seq, preview}.
  QList<MessageEntity> pinnedMessages() const;
  QVariantList pinnedItems() const;
  Q_INVOKABLE void openPinned(const QString& messageId);
  Q_INVOKABLE void unpin(const QString& messageId);
  // The attachment sheet; the kind picked comes back through `attachmentChosen`.
  Q_INVOKABLE void openAttachments();
  // A channel's post: the body and subject sent with the pending attachments.
  Q_INVOKABLE void post(const QString& body, const QString& subject);
  // The post editor closed: the pending attachments and mentions are dropped.
  Q_INVOKABLE void newPostClosed();
  // The post editor as a sheet (narrow windows); its gallery button asks the page for media
  // through `attachmentChosen`.
  Q_INVOKABLE void openNewPost();

signals:
  void attachmentChosen(const QString& kind);
  void readsChanged();
  void pinsChanged();

public:
  // ---- Live updates ----
  void handleRealtime(const Json& body);
  static constexpr int typingMarkMs = 6000;
  static constexpr qint64 typingSignalSpacingMs = 3000;

signals:
  void conversationChanged();
  void loadingChanged();
  void typingChanged();
  void composerModeChanged();
  void highlightChanged();
  void messagesChanged();
  void membersChanged();
  // The pending pictures or documents changed.
  void pendingChanged();
  // Files were added from a drop or a paste: the page gives the composer the keyboard.
  void composerFocusWanted();

protected:
  void onInit() override;
  void onClose() override;
  void onNewEvent(const EventViewModel& event) override;
  void onResumed() override;

private:
  friend class AgentChat;
  QString routeName_;
  // Rows and loading (messages_controller.cpp).
  ChatRowContext context() const;
  QList<ChatRow> rowsOf(const MessageEntity& message) const;
  std::optional<MessageEntity> entityFor(const QString& rowId) const;
  // The message with `id`, searched outwards from the index `hint`.
  std::optional<MessageEntity> findMessageNear(const QString& id, qsizetype hint) const;
  QStringList rowIdsOf(const QString& messageId) const;
  // The message part of a row id (before its first ":"): the message the row draws.
  static QString messagePartOf(const QString& rowId);
  void setChatMessages(QList<MessageEntity> list);
  void replaceMessage(const MessageEntity& message);
  void redrawMessage(const QString& id);
  // Draws again every loaded post that has replies.
  void refreshPosts();
  void mergeFirstPage(const MessagesPageEntity& page);
  // An older page's messages the list does not hold yet, above the others.
  void addOlderPage(const MessagesPageEntity& page);
  void mergeLatest(const MessagesPageEntity& page);
  // A merged page becomes what the page shows; the member's mark follows its newest message.
  void applyMerged(MessagePages::Merged merged);
  QCoro::Task<void> showCachedMessages(QString id, std::shared_ptr<bool> firstPageArrived);
  void loadConversation(const QString& id);
  // Pins belong to an ordinary conversation: a thread view or an agent chat has none. Unknown
  // (none) while the kind of the open conversation is not known yet.
  std::optional<bool> holdsPins() const;
  // Asks for the conversation's pins where it holds them; one whose kind is not known yet asks
  // once it is.
  void askPins(const QString& id);
  QCoro::Task<void> loadPins(QString id);
  void applyReadSeq();
  void markRead(std::optional<qint64> seq);
  QCoro::Task<void> reportRead(QString conversationId, qint64 seq);
  void onResync();
  static bool isNewMessageEvent(const Json& body);
  // The conversation's channel was subscribed after its page was read without it.
  void onChannelLate();
  void setLoading(bool loading);
  QCoro::Task<bool> scrollToCenter(QString rowId, int durationMs, QString conversationId);
  // The thread view and post replies (messages_thread.cpp).
  QCoro::Task<void> loadOlderReplies();
  // Older replies of the shown thread the list does not hold yet, under its post.
  void addOlderReplies(const MessageEntity& post, const QList<MessageEntity>& replies, bool more);
  void addReply(qint64 postSeq, const MessageEntity& reply);
  // The realtime stream (messages_realtime.cpp).
  void listenRealtime();
  void onNewMessage(const MessageEntity& message);
  void insertAboveTyping(const QList<ChatRow>& rows);
  void onTyping(const TypingEventEntity& typing);
  void markDeleted(const QString& messageId);
  void onEditedMessage(const MessageEntity& edited);
  void onReactionChanged(const ReactionChange& change);
  void onPollChanged(const PollChange& change);
  void onMessagePinned(const MessagePinChange& change);
  void onAttachmentUpdated(const AttachmentUpdate& update);
  // The header follows the direct chat's peer (`PresenceChanges`).
  template <class Change>
  void applyPresence(const Change& change);
  // The composer's modes (messages_composer.cpp).
  QCoro::Task<void> saveEdit(MessageEntity message, QString text);
  void onComposerChanged(ComposerTextController* composer);
  // The members (messages_members.cpp): the mention candidates and member tables, the
  // conversation's preview of members at once, then its whole member list.
  void loadMentionMembers(const ConversationEntity& conversation);
  void setMembers(const QList<ConversationMemberEntity>& members);
  void noteMemberPhotos(const QList<ConversationMemberEntity>& members);
  // The row actions (messages_actions.cpp): what the action rules are told of this conversation
  // and of one row.
  MessageActionRules actionRules() const;
  MessageActionTarget actionTarget(const QString& rowId) const;
  // Sending (messages_sending.cpp).
  using Outgoing = OutgoingMessage;
  QCoro::Task<void> deliver(Outgoing out);
  // The member's sends, in flight or failed, in every conversation.
  const PendingSends& sends() const { return outbox_->sends(); }
  // Whether this view shows the conversation and thread a send was written in.
  bool showsSend(const Outgoing& out) const {
    return shows(out.conversationId) && threadSeq_ == out.threadSeq;
  }
  // The outbox's sends as they go: drawn where this view shows their conversation.
  void onSendStarted(const Outgoing& out);
  void onSendStored(const Outgoing& out, const MessageEntity& stored);
  void onSendFailed(const Outgoing& out, const Failure& failure);
  // The provisional message and rows of a send, added to what the view shows.
  void showProvisional(const Outgoing& out);
  // Whether the view still shows conversation `id`: an answer about another one (the view went
  // on to a conversation of its own since) changes nothing here.
  bool shows(const QString& id) const { return conversationId_ == id; }
  void setRowsStatus(const QStringList& rowIds, ChatRowStatus status);
  // The provisional message and its rows go.
  void removeProvisional(const QString& clientId);

  ChatRowModel* chat_;
  AgentChat* agent_;
  VoicePlayer* voicePlayer_;
  VoiceRecorder* recorder_;
  ComposerTextController* text_;
  MentionComposer* mentionComposer_;
  EmoticonComposer emoticon_;
  QList<MessageEntity> messages_;
  std::optional<ConversationEntity> conversation_;
  PageMembers members_;
  QList<MessageEntity> pins_;
  // The conversation whose pins wait for its kind to be known.
  std::optional<QString> pinsAwaitKind_;
  // Counts the pin reads: only the newest one's answer is kept, so a slow first read cannot put
  // back a list that a pin event's read has already replaced.
  int pinReads_ = 0;
  QString conversationId_;
  std::optional<qint64> threadSeq_;
  bool isLoading_ = false;
  bool hasMore_ = false;
  bool loadingOlder_ = false;
  std::optional<MessageEntity> replyingTo_;
  MessageEdits edits_;
  TypingMarks* typing_;
  ReadMarks reads_;
  PostReplies replies_;
  Subscription realtime_;
  // What the realtime stream brings while a page of the conversation or thread is read (the
  // first, an older one, a re-fetch) waits for the page's answer, and is applied after it: a live
  // edit, deletion, reaction or pin is not undone by the page's older copy. A new message heard
  // while nothing waits shows at once: the page's merge keeps it by its id.
  RealtimeCatchUp catchUp_{
      [this](const RealtimeEvent& event) { handleRealtime(event.body); },
      [](const RealtimeEvent& event) { return isNewMessageEvent(event.body); }};
  // The conversation's channel came after its first page went out without it.
  Subscription late_;
  // The conversation's first page or thread on its way: the channel's late re-read follows it.
  ReadsInTurn<QString> pageReads_;
  Subscription conversationWatch_;
  std::optional<QString> watchedConversationId_;
  TypingSignalPacer typingPacer_{typingSignalSpacingMs};
  QString lastComposerText_;
  std::unique_ptr<RealtimeResync> resync_;
  std::optional<QString> highlighted_;
  QTimer* highlightTimer_ = nullptr;
  std::shared_ptr<Outbox> outbox_;
  bool subscribedChannel_ = false;
  // The last pending picture id handed out: two batches in one millisecond never share one.
  qint64 lastPendingImageId_ = 0;
  void appendPendingImages(const QStringList& paths, const QStringList& names);
  void appendDocuments(const QList<PendingDocument>& documents);
  QPointer<ComposerTextController> composer_;
  QMetaObject::Connection composerText_;
  QMetaObject::Connection composerMoved_;
};

Q_DECLARE_METATYPE(MessagesController*)
