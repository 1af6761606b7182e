#pragma once
// The member's sends between the composer and the stored message: each shows at once as a
// provisional message and rows under its client id (the local echo), keeps "sending" through
// every redraw while it is in flight, and when it fails keeps "error" and everything it needs to
// be sent again. It also decides what the composer's contents send, what the service is asked,
// and how the stored answer's rows take the provisional rows' places. The member's outbox owns
// the one of the member's session and runs the uploads and the sends; the messages pages draw
// the sends of the conversation they show and update their rows.
#include "conversation/composer/mention_composer.h"
#include "conversation/rows/chat_rows.h"
#include "conversation_domain/usecases/conversation_usecases.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// A document in the composer, sent with the next message.
struct ComposerDocument {
  QString path;
  QString fileName;
  std::optional<qint64> size;  // none when the file could not be read
  QString id;                  // the batch's time in ms, "_", the index in the batch
};

// A picture in the composer, sent with the next message.
struct ComposerPicture {
  qint64 id = 0;
  QString path;
  // The name the service is told (the picture's own, not its compressed copy's).
  QString uploadName;
};

// What the composer holds when the member sends.
struct ComposerContents {
  MentionEncoding encoded;  // the typed text with its mentions encoded
  std::optional<QString> subject;
  QList<ComposerPicture> pictures;
  QList<ComposerDocument> documents;
  std::optional<MessageEntity> replyTo;
};

// One send as the composer made it.
struct OutgoingMessage {
  QString clientId;
  QString text;
  NameMap mentionedUsers;
  bool mentionsAll = false;
  std::optional<QString> subject;
  QStringList imagePaths;
  QStringList imageNames;
  // A voice message: its one document is the recording, uploaded as "voice" with its length.
  std::optional<qint64> voiceDurationMs;
  QList<ComposerDocument> documents;
  std::optional<MessageEntity> replyTo;
  QDateTime now;
  // Where it was written: it goes there whatever the page shows meanwhile.
  QString conversationId;
  std::optional<qint64> threadSeq;
  // A support chat also learns which program the member writes from.
  bool supportChat = false;
};

class PendingSends {
public:
  // A fresh client id for a send: the provisional message's id until the stored one replaces it.
  static QString newClientId();
  // A send (or a send again) starts: it is no longer failed.
  void started(const OutgoingMessage& out);
  // It failed: kept, to be sent again or removed.
  void failed(const OutgoingMessage& out);
  // It ended: stored, or its stored copy came with a page.
  void finished(const QString& clientId) { sending_.remove(clientId); }
  bool isFailed(const QString& clientId) const { return failed_.contains(clientId); }
  bool isSending(const QString& clientId) const { return sending_.contains(clientId); }
  // The status the message's rows keep through redraws; none once it is neither sending nor
  // failed.
  std::optional<ChatRowStatus> statusOf(const QString& clientId) const;
  // A failed send, as it was made.
  std::optional<OutgoingMessage> failedSend(const QString& clientId) const;
  // Forgets a failed send; false when there was none.
  bool drop(const QString& clientId) { return failed_.remove(clientId) > 0; }
  // The sends written in a conversation (or one of its threads) not stored yet, in flight or
  // failed, oldest first.
  QList<OutgoingMessage> unsentIn(const QString& conversationId,
                                  std::optional<qint64> threadSeq) const;
  // A send not stored yet, in flight or failed.
  std::optional<OutgoingMessage> unsent(const QString& clientId) const;
  // Forgets every send: the member has ended.
  void clear();

  // ---- What is sent ----
  // The send the composer's contents make: the text trimmed, the subject only when not blank, the
  // pictures that have a file; none when that leaves nothing to send. The caller gives it its
  // client id and time.
  static std::optional<OutgoingMessage> outgoingOf(const ComposerContents& composer);
  // What the service is asked to store once the uploads answered with `attachmentIds`, in the
  // page's conversation and thread; a support chat also learns which program the member writes
  // from.
  static SendMessageUseCaseParams requestOf(const OutgoingMessage& out,
                                            const QString& conversationId,
                                            std::optional<qint64> threadSeq,
                                            const QStringList& attachmentIds, bool supportChat);

  // ---- The local echo ----
  // The provisional message standing for the send until the stored one replaces it.
  static MessageEntity provisionalMessage(const OutgoingMessage& out, const QString& conversationId,
                                          const QString& myId, std::optional<qint64> threadSeq);
  // Its rows: the pictures in one row, a row per document, the text (unless a picture row holds
  // it), the subject and the quoted message on the first.
  QList<ChatRow> provisionalRows(const OutgoingMessage& out, const ChatRowContext& context) const;
  // The stored message's rows keep showing the files on this computer: the pictures sent, and a
  // voice message's recording.
  static void keepLocalFiles(QList<ChatRow>& rows, const OutgoingMessage& out);
  // A row of a voice send that plays the recording, known to last the recorded length.
  static bool playsRecording(const ChatRow& row, const OutgoingMessage& out);
  // The uploads, pictures first, then documents; each announced under the name the member knows.
  static QList<UploadAttachmentUseCaseParams> uploadsOf(const OutgoingMessage& out);

  // ---- The stored answer ----
  // A re-fetch brought the stored message already, under its own id, and dropped the provisional
  // one: the provisional message and rows only go, and nothing is added twice.
  static bool alreadyShown(const QList<MessageEntity>& messages, const MessageEntity& stored,
                           const QString& clientId);
  // The stored message's rows, with its status and the files on this computer.
  static QList<ChatRow> storedRows(const MessageEntity& stored, const OutgoingMessage& out,
                                   const ChatRowContext& context);
  // How the stored rows take the provisional rows' places: by position, each provisional row
  // gives its place to the stored row of the same position or just goes; the stored rows left
  // over are added after.
  struct RowSwap {
    QString provisional;
    std::optional<ChatRow> stored;  // none: the provisional row goes
  };
  struct Replacement {
    QList<RowSwap> inPlace;
    QList<ChatRow> added;
  };
  static Replacement replacementOf(const QStringList& provisionalRowIds,
                                   const QList<ChatRow>& storedRows);

private:
  QHash<QString, OutgoingMessage> sending_;
  QHash<QString, OutgoingMessage> failed_;
};
