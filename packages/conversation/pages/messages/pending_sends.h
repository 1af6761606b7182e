#pragma once
// The member's sends between the composer and the stored message: each shows at once as a
// provisional message and rows under its client id (the local echo), keeps "sending" through
// every redraw while it is in flight, and when it fails keeps "error" and everything it needs to
// be sent again. The messages controller owns one per page and runs the uploads and the send.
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
};

class PendingSends {
public:
  // A send (or a send again) starts: it is no longer failed.
  void started(const QString& clientId);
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
  // The uploads, pictures first, then documents; each announced under the name the member knows.
  static QList<UploadAttachmentUseCaseParams> uploadsOf(const OutgoingMessage& out);

private:
  QSet<QString> sending_;
  QHash<QString, OutgoingMessage> failed_;
};
