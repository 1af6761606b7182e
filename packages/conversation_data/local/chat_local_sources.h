#pragma once
// The local chat cache ("obx-conversation": the first page of each conversation list, the newest
// page of messages per conversation and the latest state of each conversation, all as the JSON
// text of their transfer objects) and the chat preferences in the secure storage. Every write of
// several rows is one write transaction, so a reader never sees a list half replaced.
#include "auth_data/local/secure_storage.h"
#include "common/stream.h"
#include "conversation_data/store/store_schema.h"

#include <qcoro/qcorotask.h>

// One conversation of a list to store: its identifier and its JSON text.
struct CachedEntry {
  QString id;
  QString json;
};

class ConversationsLocalSource {
public:
  virtual ~ConversationsLocalSource() = default;
  virtual QCoro::Task<QStringList> getConversations(QString scope, QString listKey) = 0;
  virtual QCoro::Task<void> setConversations(QString scope, QString listKey,
                                             QList<CachedEntry> entries) = 0;
  virtual QCoro::Task<void> updateConversation(QString scope, QString conversationId,
                                               QString json) = 0;
  virtual QCoro::Task<void> setConversationDetail(QString scope, QString conversationId,
                                                  QString json) = 0;
  virtual QCoro::Task<void> setConversationDetails(QString scope, QList<CachedEntry> entries) = 0;
  // The detail row's text now and after every change of it; an absent row and a text equal to
  // the one delivered last deliver nothing.
  virtual Stream<QString> watchConversationDetail(QString scope, QString conversationId) = 0;
  virtual QCoro::Task<void> clear() = 0;
};

class MessagesLocalSource {
public:
  virtual ~MessagesLocalSource() = default;
  virtual QCoro::Task<QStringList> getMessages(QString scope, QString conversationId) = 0;
  // Replaces the conversation's page. `ids` names the message of each text: a message that
  // appears twice keeps one row, at its last position, so a send racing a re-fetch can never
  // leave two rows for one message.
  virtual QCoro::Task<void> setMessages(QString scope, QString conversationId,
                                        QStringList jsonTexts, QStringList ids) = 0;
  virtual QCoro::Task<void> clear() = 0;
};

class ConversationsLocalSourceImpl : public ConversationsLocalSource {
public:
  explicit ConversationsLocalSourceImpl(std::shared_ptr<objectstore::Store> store);
  QCoro::Task<QStringList> getConversations(QString scope, QString listKey) override;
  QCoro::Task<void> setConversations(QString scope, QString listKey,
                                     QList<CachedEntry> entries) override;
  QCoro::Task<void> updateConversation(QString scope, QString conversationId,
                                       QString json) override;
  QCoro::Task<void> setConversationDetail(QString scope, QString conversationId,
                                          QString json) override;
  QCoro::Task<void> setConversationDetails(QString scope, QList<CachedEntry> entries) override;
  Stream<QString> watchConversationDetail(QString scope, QString conversationId) override;
  QCoro::Task<void> clear() override;

private:
  std::shared_ptr<objectstore::Store> store_;
  // Live watches: each keeps its store subscription until its stream has no listener left.
  struct Watch;
  std::vector<std::shared_ptr<Watch>> watches_;
};

class MessagesLocalSourceImpl : public MessagesLocalSource {
public:
  explicit MessagesLocalSourceImpl(std::shared_ptr<objectstore::Store> store);
  QCoro::Task<QStringList> getMessages(QString scope, QString conversationId) override;
  QCoro::Task<void> setMessages(QString scope, QString conversationId, QStringList jsonTexts,
                                QStringList ids) override;
  QCoro::Task<void> clear() override;

private:
  std::shared_ptr<objectstore::Store> store_;
};

class ConversationPreferencesSource {
public:
  virtual ~ConversationPreferencesSource() = default;
  virtual QCoro::Task<QStringList> getTabOrder() = 0;
  virtual QCoro::Task<QStringList> getRecentSearches() = 0;
  virtual QCoro::Task<void> saveTabOrder(QStringList order) = 0;
  virtual QCoro::Task<void> saveRecentSearches(QStringList searches) = 0;
  // Read failures count as absent; both log and never throw.
  virtual QCoro::Task<std::optional<QString>> getActivityClientId() = 0;
  virtual QCoro::Task<bool> setActivityClientId(QString id) = 0;
};

class ConversationPreferencesSourceImpl : public ConversationPreferencesSource {
public:
  static constexpr auto kTabOrder = "conversation_tab_order";
  static constexpr auto kRecentSearches = "conversation_recent_searches";
  static constexpr auto kActivityClientId = "conversation_activity_client_id";

  explicit ConversationPreferencesSourceImpl(std::shared_ptr<SecureStorage> storage);
  QCoro::Task<QStringList> getTabOrder() override;
  QCoro::Task<QStringList> getRecentSearches() override;
  QCoro::Task<void> saveTabOrder(QStringList order) override;
  QCoro::Task<void> saveRecentSearches(QStringList searches) override;
  QCoro::Task<std::optional<QString>> getActivityClientId() override;
  QCoro::Task<bool> setActivityClientId(QString id) override;

private:
  QCoro::Task<QStringList> readList(QString key);
  QCoro::Task<void> writeList(QString key, QStringList list);
  std::shared_ptr<SecureStorage> storage_;
};
