#include "voice_agent/controllers/agent_chat_messages.h"

QVariant AgentChatMessages::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= messages_.size()) return {};
  const auto& m = messages_[index.row()];
  switch (role) {
    case IdRole:
      return m.id;
    case AuthorRole:
      return m.authorId;
    case CreatedAtRole:
      return m.createdAt;
    case TextRole:
    case Qt::DisplayRole:
      return m.text;
    case HasAudioRole:
      return m.hasAudio;
    case IsAgentRole:
      return m.authorId == kAgentAuthor;
  }
  return {};
}

QHash<int, QByteArray> AgentChatMessages::roleNames() const {
  return {{IdRole, "messageId"}, {AuthorRole, "authorId"},   {CreatedAtRole, "createdAt"},
          {TextRole, "text"},    {HasAudioRole, "hasAudio"}, {IsAgentRole, "isAgent"}};
}

QString AgentChatMessages::insert(const QString& authorId, const QString& text) {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // Two messages inserted within one microsecond still get distinct identifiers.
  const qint64 micros = std::max(now.toMSecsSinceEpoch() * 1000, lastId_ + 1);
  lastId_ = micros;
  const QString id = QString::number(micros);
  beginInsertRows({}, int(messages_.size()), int(messages_.size()));
  messages_.append({id, authorId, now, text, false});
  endInsertRows();
  emit countChanged();
  return id;
}

void AgentChatMessages::setHasAudio(const QString& id, bool hasAudio) {
  for (int i = 0; i < messages_.size(); ++i) {
    if (messages_[i].id != id) continue;
    messages_[i].hasAudio = hasAudio;
    emit dataChanged(index(i), index(i), {HasAudioRole});
    return;
  }
}

bool AgentChatMessages::removeLastNotBy(const QString& authorId) {
  for (int i = int(messages_.size()) - 1; i >= 0; --i) {
    if (messages_[i].authorId == authorId) continue;
    beginRemoveRows({}, i, i);
    messages_.removeAt(i);
    endRemoveRows();
    emit countChanged();
    return true;
  }
  return false;
}
