/*
 * Wraps the general chat rows for the conversation: insert() makes the identifier that
 * setHasAudio() later uses to find the row, and messages() builds a fresh copy on each call.
 */
#include "voice_agent/controllers/agent_chat_messages.h"

QList<AgentChatMessages::Message> AgentChatMessages::messages() const {
  QList<Message> out;
  out.reserve(rows().size());
  for (const ChatRow& r : rows())
    out.append({r.id, r.authorId, r.createdAt.toUTC(), r.text, r.flag(kHasAudio)});
  return out;
}

QString AgentChatMessages::insert(const QString& authorId, const QString& text) {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // Two messages inserted within one microsecond still get distinct identifiers.
  const qint64 micros = std::max(now.toMSecsSinceEpoch() * 1000, lastId_ + 1);
  // Two inserts in the same millisecond 1000 get 1000000 and 1000001; identifiers also keep rising
  // if the clock steps back.
  lastId_ = micros;
  ChatRow row;
  row.kind = ChatRowKind::text;
  row.id = QString::number(micros);
  row.authorId = authorId;
  row.createdAt = now;
  row.text = text;
  ChatRowModel::insert(row);
  return row.id;
}

void AgentChatMessages::setHasAudio(const QString& id, bool hasAudio) {
  const int i = indexOfId(id);
  // An unknown identifier is ignored.
  if (i < 0) return;
  update(rows()[i].withMetadata({{kHasAudio, hasAudio}}));
}

bool AgentChatMessages::removeLastNotBy(const QString& authorId) {
  // Searching from the end passes over newer rows by `authorId` and leaves them in place.
  for (int i = int(rows().size()) - 1; i >= 0; --i) {
    if (rows()[i].authorId == authorId) continue;
    return remove(rows()[i].id);
  }
  return false;
}

#include "moc_agent_chat_messages.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
