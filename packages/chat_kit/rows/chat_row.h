#pragma once
// The rows the chat list draws: text, image, file, custom and system rows, each with an id, an
// author id, a created-at time, an optional delivery status and a metadata map. The values kept in
// the metadata (quote, forwarded label, reactions, reply previews) are gadgets, so the list's
// delegates read their fields directly.
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace ChatRowKeys {
inline const QString mentions = QStringLiteral("mentions");
inline const QString reactions = QStringLiteral("reactions");
inline const QString replyTo = QStringLiteral("replyTo");
inline const QString forwarded = QStringLiteral("forwarded");
inline const QString pinned = QStringLiteral("pinned");
inline const QString edited = QStringLiteral("edited");
inline const QString imageSources = QStringLiteral("image_sources");
inline const QString videoThumbnail = QStringLiteral("video_thumbnail");
inline const QString centeredRow = QStringLiteral("centered_row");
inline const QString threadPost = QStringLiteral("threadPost");
inline const QString subject = QStringLiteral("subject");
inline const QString replyCount = QStringLiteral("replyCount");
inline const QString latestReply = QStringLiteral("latestReply");
inline const QString replies = QStringLiteral("replies");
inline const QString unreadReply = QStringLiteral("unreadReply");
inline const QString poll = QStringLiteral("poll");
inline const QString meetingNotes = QStringLiteral("meeting_notes");
}  // namespace ChatRowKeys

enum class ChatRowKind { text, image, file, custom, system };
enum class ChatRowStatus { sending, sent, delivered, seen, error };
QString chatRowKindName(ChatRowKind kind);
QString chatRowStatusName(std::optional<ChatRowStatus> status);

struct ReplyQuote {
  Q_GADGET
  Q_PROPERTY(QString authorName MEMBER authorName)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(bool hasSeq READ hasSeq)
  Q_PROPERTY(qint64 seqValue READ seqValue)
public:
  QString authorName;
  QString text;
  std::optional<qint64> seq;
  bool hasSeq() const { return seq.has_value(); }
  qint64 seqValue() const { return seq.value_or(0); }
  bool operator==(const ReplyQuote&) const = default;
};

struct ForwardedFrom {
  Q_GADGET
  Q_PROPERTY(QString senderName MEMBER senderName)
public:
  QString senderName;
  bool operator==(const ForwardedFrom&) const = default;
};

struct MessageReaction {
  Q_GADGET
  Q_PROPERTY(QString emoji MEMBER emoji)
  Q_PROPERTY(qint64 count MEMBER count)
  Q_PROPERTY(bool me MEMBER me)
public:
  QString emoji;
  qint64 count = 0;
  bool me = false;
  bool operator==(const MessageReaction&) const = default;
};

struct ChatRow;

struct PostReplyPreview {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString senderName MEMBER senderName)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QDateTime sentAt READ sentAtValue)
  Q_PROPERTY(QString senderPhotoUrl READ photo)
  Q_PROPERTY(QVariantList rows READ rowList)
public:
  QString id;  // the reply's message
  QString senderName;
  QString text;
  std::optional<QDateTime> sentAt;
  std::optional<QString> senderPhotoUrl;
  QList<ChatRow> rows;
  QDateTime sentAtValue() const { return sentAt.value_or(QDateTime()); }
  QString photo() const { return senderPhotoUrl.value_or(QString()); }
  QVariantList rowList() const;
  bool operator==(const PostReplyPreview&) const;
};

struct ChatRow {
  Q_GADGET
  Q_PROPERTY(QString rowId READ rowId)
  Q_PROPERTY(QString kind READ kindName)
  Q_PROPERTY(QString authorId MEMBER authorId)
  Q_PROPERTY(QDateTime createdAt MEMBER createdAt)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QString source MEMBER source)
  Q_PROPERTY(QString fileName MEMBER name)
  Q_PROPERTY(QString mimeType MEMBER mimeType)
  Q_PROPERTY(QVariantMap metadata MEMBER metadata)

public:
  ChatRowKind kind = ChatRowKind::text;
  QString id;
  QString authorId;
  QDateTime createdAt;
  std::optional<ChatRowStatus> status;
  // The text of a text or system row; the caption of an image row (empty: none).
  QString text;
  // Image and file rows: the address of the (first) picture or of the file.
  QString source;
  // File rows: name, size in bytes and MIME type.
  QString name;
  std::optional<qint64> size;
  QString mimeType;
  QVariantMap metadata;

  bool operator==(const ChatRow&) const;
  // A copy whose metadata has `add` laid over its own.
  ChatRow withMetadata(const QVariantMap& add) const;

  bool flag(const QString& key) const { return metadata.value(key).toBool(); }
  // "mentions" when it is a map of texts, else empty.
  QVariantMap mentions() const;
  QList<MessageReaction> reactions() const;
  std::optional<ReplyQuote> replyTo() const;
  std::optional<ForwardedFrom> forwarded() const;
  // "image_sources" when it is a list of texts.
  QStringList imageSources() const;
  QString heroTag() const { return QStringLiteral("hero_img_") + id; }
  QString rowId() const { return id; }
  QString kindName() const { return chatRowKindName(kind); }
};

Q_DECLARE_METATYPE(ChatRow)

QVariant reactionsValue(const QList<MessageReaction>& reactions);
QVariant previewsValue(const QList<PostReplyPreview>& previews);
QList<PostReplyPreview> previewsOf(const QVariant& value);
