/*
 * Keeps conversation lists, conversation details and message pages as rows of JSON text in an
 * object store, and two small lists and one id in secure storage. Rows are found by scope plus a
 * list key or a conversation id. Lists and message pages are replaced whole and numbered afresh,
 * and their readers sort by that number, while detail rows are merged by conversation id. Detail
 * writes come back to listeners through store watches that feed streams. Store errors are not
 * caught here; secure storage errors are caught and logged.
 */
#include "conversation_data/local/chat_local_sources.h"

#include "common/json.h"
#include "common/logger.h"

#include <QHash>
#include <QSet>

using namespace conversation_store;
using namespace objectstore;

// State shared between one returned stream and its store callback. The callback holds it weakly,
// so watches_ decides how long it lives. Members are destroyed in reverse order, so the
// subscription ends before the controller goes.
struct ConversationsLocalSourceImpl::Watch {
  StreamController<QString> controller;
  Subscription storeSubscription;
  // An unset value differs from an empty text, so a row whose first text is empty is still
  // delivered.
  std::optional<QString> last;
  // Set by the first store callback, even one without rows. Until then the cleanup in
  // watchConversationDetail keeps the watch, although nobody may be listening yet.
  bool delivered = false;
};

ConversationsLocalSourceImpl::ConversationsLocalSourceImpl(std::shared_ptr<Store> store)
    : store_(std::move(store)) {}

QCoro::Task<QStringList> ConversationsLocalSourceImpl::getConversations(QString scope,
                                                                        QString listKey) {
  auto query = store_->box<ConversationBox>().query(ConversationBox_::scope().equals(scope) &
                                                    ConversationBox_::listKey().equals(listKey));
  // The order has to be asked for: position holds the place each entry had in the list given to
  // setConversations.
  query.order(ConversationBox_::position());
  QStringList out;
  for (const auto& row : query.find()) out << row.json;
  co_return out;
}

// Replaces one list of one scope; other list keys keep their rows. An empty `entries` leaves the
// list empty. Entries are not checked for repeated ids: each gets its own row and position.
QCoro::Task<void> ConversationsLocalSourceImpl::setConversations(QString scope, QString listKey,
                                                                 QList<CachedEntry> entries) {
  auto box = store_->box<ConversationBox>();
  store_->runInTransaction(TxMode::Write, [&] {
    box.query(ConversationBox_::scope().equals(scope) & ConversationBox_::listKey().equals(listKey))
        .remove();
    std::vector<ConversationBox> rows;
    qint64 position = 0;
    for (const auto& e : entries)
      rows.push_back(ConversationBox{0, scope, listKey, position++, e.id, e.json});
    box.putMany(rows);
  });
  co_return;
}

// Changes the text in every cached list of the scope that holds the conversation, as the query
// leaves out the list key. Positions stay as they are, and the separate detail row is not touched,
// so detail watches hear nothing of it.
QCoro::Task<void> ConversationsLocalSourceImpl::updateConversation(QString scope,
                                                                   QString conversationId,
                                                                   QString json) {
  auto box = store_->box<ConversationBox>();
  store_->runInTransaction(TxMode::Write, [&] {
    auto rows = box.query(ConversationBox_::scope().equals(scope) &
                          ConversationBox_::conversationId().equals(conversationId))
                    .find();
    // A conversation that is in no cached list is not added, since neither its list key nor its
    // position would be known.
    if (rows.empty()) return;
    for (auto& r : rows) r.json = json;
    box.putMany(rows);
  });
  co_return;
}

QCoro::Task<void> ConversationsLocalSourceImpl::setConversationDetail(QString scope,
                                                                      QString conversationId,
                                                                      QString json) {
  QList<CachedEntry> entries;
  entries.append(CachedEntry{conversationId, json});
  co_await setConversationDetails(scope, std::move(entries));
}

// Inserts or updates the given details and leaves all other rows of the scope alone, unlike
// setConversations, which removes first.
QCoro::Task<void> ConversationsLocalSourceImpl::setConversationDetails(QString scope,
                                                                       QList<CachedEntry> entries) {
  if (entries.isEmpty()) co_return;
  auto box = store_->box<ConversationDetailBox>();
  store_->runInTransaction(TxMode::Write, [&] {
    QStringList ids;
    for (const auto& e : entries) ids << e.id;
    // Existing rows are fetched with one query and changed in place here, so each goes back with
    // the first field it was read with; only a new row starts with 0 there.
    QHash<QString, ConversationDetailBox> found;
    for (auto& row : box.query(ConversationDetailBox_::scope().equals(scope) &
                               ConversationDetailBox_::conversationId().oneOf(ids))
                         .find())
      found.insert(row.conversationId, row);
    // QHash has no dependable order, so the ids are kept apart in order of first appearance.
    // Entries a=1, b=2, a=3 give the order a, b and the rows a=3, b=2: one row per id, the last
    // text winning.
    QList<QString> order;
    for (const auto& e : entries) {
      auto it = found.find(e.id);
      if (it == found.end()) it = found.insert(e.id, ConversationDetailBox{0, scope, e.id, {}});
      it->json = e.json;
      if (!order.contains(e.id)) order << e.id;
    }
    std::vector<ConversationDetailBox> rows;
    for (const auto& id : order) rows.push_back(found.value(id));
    box.putMany(rows);
  });
  co_return;
}

Stream<QString> ConversationsLocalSourceImpl::watchConversationDetail(QString scope,
                                                                      QString conversationId) {
  // Watches whose listeners are all gone are let go here.
  std::erase_if(watches_,
                [](const auto& w) { return w->delivered && !w->controller.hasListener(); });
  auto watch = std::make_shared<Watch>();
  // The subscription belongs to the watch and holds the callback, so capturing the shared pointer
  // would make a cycle that keeps the watch alive for good.
  std::weak_ptr<Watch> weak = watch;
  auto query = store_->box<ConversationDetailBox>().query(
      ConversationDetailBox_::scope().equals(scope) &
      ConversationDetailBox_::conversationId().equals(conversationId));
  watch->storeSubscription = query.watch([weak](const std::vector<ConversationDetailBox>& rows) {
    auto w = weak.lock();
    if (!w) return;
    w->delivered = true;
    if (rows.empty()) return;
    // Only a change is passed on: stored texts A, A, B reach the listener as A, B. Removing the
    // row does not reset `last`, so the same text written again afterwards stays silent too.
    if (w->last == rows.front().json) return;
    w->last = rows.front().json;
    w->controller.add(rows.front().json);
  });
  // After the return this is the only shared pointer to the watch; without it the callback could
  // no longer lock its weak pointer.
  watches_.push_back(watch);
  return watch->controller.stream();
}

// Empties both boxes for all scopes. Watches stay in place, and as an empty result adds nothing to
// a stream, listeners keep the text they had.
QCoro::Task<void> ConversationsLocalSourceImpl::clear() {
  store_->box<ConversationBox>().removeAll();
  store_->box<ConversationDetailBox>().removeAll();
  co_return;
}

MessagesLocalSourceImpl::MessagesLocalSourceImpl(std::shared_ptr<Store> store)
    : store_(std::move(store)) {}

QCoro::Task<QStringList> MessagesLocalSourceImpl::getMessages(QString scope,
                                                              QString conversationId) {
  auto query = store_->box<MessageBox>().query(
      MessageBox_::scope().equals(scope) & MessageBox_::conversationId().equals(conversationId));
  query.order(MessageBox_::position());
  QStringList out;
  for (const auto& row : query.find()) out << row.json;
  co_return out;
}

QCoro::Task<void> MessagesLocalSourceImpl::setMessages(QString scope, QString conversationId,
                                                       QStringList jsonTexts, QStringList ids) {
  // One row per message: a later text of the same message replaces an earlier one.
  QList<int> keep;
  // Texts t0, t1, t2 with ids a, b, a give a=2 and b=1, so indexes 1 and 2 are kept and stored at
  // positions 0 and 1. A text with an empty id, or beyond the end of `ids`, cannot be matched and
  // is kept.
  QHash<QString, int> lastIndex;
  for (int i = 0; i < jsonTexts.size(); ++i)
    if (i < ids.size() && !ids[i].isEmpty()) lastIndex.insert(ids[i], i);
  for (int i = 0; i < jsonTexts.size(); ++i)
    if (i >= ids.size() || ids[i].isEmpty() || lastIndex.value(ids[i]) == i) keep << i;
  auto box = store_->box<MessageBox>();
  store_->runInTransaction(TxMode::Write, [&] {
    box.query(MessageBox_::scope().equals(scope) &
              MessageBox_::conversationId().equals(conversationId))
        .remove();
    std::vector<MessageBox> rows;
    qint64 position = 0;
    for (int i : keep)
      rows.push_back(MessageBox{0, scope, conversationId, position++, jsonTexts[i]});
    box.putMany(rows);
  });
  co_return;
}

QCoro::Task<void> MessagesLocalSourceImpl::clear() {
  store_->box<MessageBox>().removeAll();
  co_return;
}

ConversationPreferencesSourceImpl::ConversationPreferencesSourceImpl(
    std::shared_ptr<SecureStorage> storage)
    : storage_(std::move(storage)) {}

QCoro::Task<QStringList> ConversationPreferencesSourceImpl::readList(QString key) {
  QStringList out;
  try {
    const auto text = co_await storage_->read(key);
    if (!text || text->isEmpty()) co_return out;
    auto json = parseJson(text->toUtf8());
    // A parse failure comes back as a value; throwing it sends it through the same log and empty
    // result as a failed read.
    if (!json) throw std::runtime_error(json.error().toStdString());
    if (!json->is_array()) co_return out;
    // Items that are not strings are kept as their JSON text, so [1,"a"] gives "1" and "a".
    for (const auto& item : *json)
      out << (item.is_string() ? fromStd(item.get<std::string>()) : jsonText(item));
  } catch (const std::exception& e) {
    consoleLog("read " + key + " error " + QString::fromUtf8(e.what()));
    // An item may fail after others were added; clearing makes a failed read give an empty list,
    // not part of one.
    out.clear();
  }
  co_return out;
}

// A failed write is logged and then dropped, so the two save methods finish normally and their
// callers cannot tell. setActivityClientId reports the result instead.
QCoro::Task<void> ConversationPreferencesSourceImpl::writeList(QString key, QStringList list) {
  Json array = Json::array();
  for (const auto& s : list) array.push_back(toStd(s));
  try {
    co_await storage_->write(key, jsonText(array));
  } catch (const std::exception& e) {
    consoleLog("write " + key + " error " + QString::fromUtf8(e.what()));
  }
}

QCoro::Task<QStringList> ConversationPreferencesSourceImpl::getTabOrder() {
  co_return co_await readList(kTabOrder);
}
QCoro::Task<QStringList> ConversationPreferencesSourceImpl::getRecentSearches() {
  co_return co_await readList(kRecentSearches);
}
QCoro::Task<void> ConversationPreferencesSourceImpl::saveTabOrder(QStringList order) {
  co_await writeList(kTabOrder, order);
}
QCoro::Task<void> ConversationPreferencesSourceImpl::saveRecentSearches(QStringList searches) {
  co_await writeList(kRecentSearches, searches);
}

QCoro::Task<std::optional<QString>> ConversationPreferencesSourceImpl::getActivityClientId() {
  try {
    co_return co_await storage_->read(kActivityClientId);
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("read ") + kActivityClientId + " error " +
               QString::fromUtf8(e.what()));
  }
  co_return std::nullopt;
}

QCoro::Task<bool> ConversationPreferencesSourceImpl::setActivityClientId(QString id) {
  try {
    co_await storage_->write(kActivityClientId, id);
    // Reached only once the awaited write has finished without throwing.
    co_return true;
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("write ") + kActivityClientId + " error " +
               QString::fromUtf8(e.what()));
  }
  co_return false;
}
