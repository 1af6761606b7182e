/*
 * Keeps the member and application rows in the account store and the application tokens in the
 * keyring, and joins the two again when applications are streamed. The link is the shared Tokens
 * object: its map is filled from the keyring on first need, updated by setUserApplications,
 * written back as a whole and cleared on sign-out. Streams hold the same object, and rows that
 * arrive before the keyring has answered wait in its queue. SharedPreferencesSourceImpl stands
 * apart and handles a single keyring value.
 */
#include "account_data/local/current_user_local_source.h"

#include "common/domain_resources/api_call.h"
#include "common/logger.h"

using namespace account_store;

namespace {

// Works on its own copy of the rows. An application without a kept token gets an empty string, the
// default of QMap::value.
std::vector<ApplicationBox> withTokens(std::vector<ApplicationBox> rows,
                                       const QMap<qint64, QString>& tokens) {
  for (auto& row : rows) row.token = tokens.value(row.appId);
  return rows;
}

// Reads the kept tokens once; every listener that asked meanwhile runs afterwards.
QCoro::Task<void> loadTokens(std::shared_ptr<CurrentUserLocalSourceImpl::Tokens> tokens,
                             std::shared_ptr<SecureStorage> storage) {
  // Set before the first suspension, so that whenTokensLoaded queues further listeners instead of
  // starting a second read. The shared pointers are taken by value and keep the state alive across
  // the co_await even if the source is gone.
  tokens->loading = true;
  try {
    const auto text =
        co_await storage->read(QString::fromLatin1(CurrentUserLocalSourceImpl::kTokensKey));
    if (text) {
      const auto json = parseJson(text->toUtf8());
      if (json && json->is_object()) {
        // Tokens already in memory win over the kept ones. With 7 → "new" in the map, the text
        // {"7":"old","9":"x"} adds only 9. Values that are not strings are passed over.
        for (const auto& [key, value] : json->items())
          if (value.is_string() &&
              !tokens->byAppId.contains(QString::fromStdString(key).toLongLong()))
            tokens->byAppId.insert(QString::fromStdString(key).toLongLong(),
                                   fromStd(value.get<std::string>()));
      }
    }
  } catch (...) {
    consoleLog(QStringLiteral("application tokens could not be read ") +
               exceptionText(std::current_exception()));
  }
  // Reached after a failed read too: the listeners then get their rows with empty tokens instead
  // of waiting for ever.
  tokens->loaded = true;
  tokens->loading = false;
  // The list is taken out before the callbacks run, so nothing they set off can alter the vector
  // being walked, and none runs twice.
  auto waiting = std::exchange(tokens->waiting, {});
  for (auto& run : waiting) run();
}

void whenTokensLoaded(const std::shared_ptr<CurrentUserLocalSourceImpl::Tokens>& tokens,
                      const std::shared_ptr<SecureStorage>& storage, std::function<void()> run) {
  if (tokens->loaded) {
    run();
    return;
  }
  // Queue first, then load: a QCoro task starts at once, and if the read finishes without
  // suspending, loadTokens empties the queue before it returns. A callback added afterwards would
  // be left behind.
  tokens->waiting.push_back(std::move(run));
  // The task is not awaited; it carries on by itself, and loadTokens catches read errors.
  if (!tokens->loading) loadTokens(tokens, storage);
}

// The keyring's code and its own message; never the value read or written.
void logKeyringRefusal(const SecureStorageError& e) {
  const QString message = e.message.isEmpty() ? QString::fromUtf8(e.what()) : e.message;
  consoleLog(QStringLiteral("get exception ") + QString::number(e.code) + QStringLiteral(" |") +
             message);
}
}  // namespace

CurrentUserLocalSourceImpl::CurrentUserLocalSourceImpl(std::shared_ptr<objectstore::Store> store,
                                                       std::shared_ptr<SecureStorage> tokenStorage)
    : store_(std::move(store)), tokenStorage_(std::move(tokenStorage)) {}

objectstore::Box<CurrentUserBox> CurrentUserLocalSourceImpl::userBox() {
  if (!userBox_) userBox_ = store_->box<CurrentUserBox>();
  return *userBox_;
}

objectstore::Box<ApplicationBox> CurrentUserLocalSourceImpl::appBox() {
  if (!appBox_) appBox_ = store_->box<ApplicationBox>();
  return *appBox_;
}

QCoro::Task<std::optional<CurrentUserBox>> CurrentUserLocalSourceImpl::getCurrentUser() {
  const auto all = userBox().getAll();
  if (all.empty()) co_return std::nullopt;
  co_return all.front();
}

Stream<std::optional<CurrentUserBox>> CurrentUserLocalSourceImpl::streamCurrentUser() {
  auto box = userBox();
  return Stream<std::optional<CurrentUserBox>>::fromSource([box](auto sink) mutable {
    // An emptied box is sent on as nullopt, which is how listeners learn that the member was
    // removed.
    return box.query().watch([sink](const std::vector<CurrentUserBox>& rows) {
      sink(rows.empty() ? std::nullopt : std::optional<CurrentUserBox>(rows.front()));
    });
  });
}

// A store error ends in the log, so a normal return does not prove that the member was saved.
QCoro::Task<void> CurrentUserLocalSourceImpl::setCurrentUser(CurrentUserBox box) {
  try {
    userBox().put(box);
  } catch (...) {
    consoleLog(QStringLiteral(" set async in box ") + exceptionText(std::current_exception()));
  }
  co_return;
}

QCoro::Task<void> CurrentUserLocalSourceImpl::setUserApplications(
    std::vector<ApplicationBox> boxes, std::optional<QString> domainName) {
  // The tokens kept before must be known, or saving would drop other organisations' tokens.
  if (!tokens_->loaded) co_await loadTokens(tokens_, tokenStorage_);
  QList<qint64> ids;
  for (const auto& b : boxes) ids << b.appId;
  auto box = appBox();
  // Without a domain only the rows whose domain is null match, not the rows of every organisation.
  const auto condition = domainName ? ApplicationBox_::organizationDomain().equals(*domainName)
                                    : ApplicationBox_::organizationDomain().isNull();
  // Stale are this domain's rows whose appId is not in the new list. With 1, 2, 3 stored and 2, 3,
  // 4 given, row 1 goes together with its token and 2, 3, 4 are written. An empty list clears the
  // domain.
  std::vector<objectstore::Id> stale;
  for (const auto& row : box.query(condition).find())
    if (!ids.contains(row.appId)) {
      stale.push_back(row.appId);
      tokens_->byAppId.remove(row.appId);
    }
  box.removeMany(stale);
  std::vector<ApplicationBox> rows = boxes;
  // The map is filled before putMany, so a watcher woken by the write already finds the new
  // tokens. An incoming token replaces the kept one even when it is empty.
  for (auto& row : rows) {
    tokens_->byAppId.insert(row.appId, row.token);
    row.token = QString();  // never in the store file
  }
  box.putMany(rows);
  // A keyring error here reaches the caller, with the rows and the map already changed.
  co_await saveTokens();
}

// Replaces the whole keyring value, so the map must hold the tokens of all organisations. JSON
// keys are text, so app ids are written in decimal and turned back into numbers by loadTokens.
QCoro::Task<void> CurrentUserLocalSourceImpl::saveTokens() {
  Json json = Json::object();
  for (auto it = tokens_->byAppId.cbegin(); it != tokens_->byAppId.cend(); ++it)
    json[toStd(QString::number(it.key()))] = toStd(it.value());
  co_await tokenStorage_->write(QString::fromLatin1(kTokensKey), jsonText(json));
}

Stream<std::vector<ApplicationBox>> CurrentUserLocalSourceImpl::streamUserApplications(
    QString domainName) {
  auto box = appBox();
  auto tokens = tokens_;
  auto storage = tokenStorage_;
  return Stream<std::vector<ApplicationBox>>::fromSource(
      [box, tokens, storage, domainName](auto sink) mutable {
        // A delivery may still sit in the token queue after the listener has cancelled; this flag
        // keeps it from calling a sink that is no longer wanted.
        auto alive = std::make_shared<bool>(true);
        auto watch =
            box.query(ApplicationBox_::organizationDomain().equals(domainName))
                .watch([sink, tokens, storage, alive](const std::vector<ApplicationBox>& rows) {
                  // The rows are captured by copy, but the tokens are looked up at delivery, so a
                  // delayed delivery carries the map as it is then.
                  whenTokensLoaded(tokens, storage, [sink, tokens, rows, alive] {
                    if (*alive) sink(withTokens(rows, tokens->byAppId));
                  });
                });
        auto shared = std::make_shared<Subscription>(std::move(watch));
        // Holds the store watch until it is cancelled. The flag drops first, which also silences
        // deliveries already queued.
        return Subscription([alive, shared] {
          *alive = false;
          shared->cancel();
        });
      });
}

QCoro::Task<void> CurrentUserLocalSourceImpl::removeCurrentUser() {
  // The store and the keyring have separate try blocks, so a store error does not stop the tokens
  // from being removed.
  try {
    appBox().removeAll();
    userBox().removeAll();
  } catch (...) {
    consoleLog(QStringLiteral("removeCurrentUser ") + exceptionText(std::current_exception()));
  }
  // The signed-out member's application tokens go with the member, from memory and the keyring.
  tokens_->byAppId.clear();
  // Marked as loaded although empty, so that a later listener does not read the old keyring entry
  // back into the map.
  tokens_->loaded = true;
  try {
    co_await tokenStorage_->remove(QString::fromLatin1(kTokensKey));
  } catch (...) {
    consoleLog(QStringLiteral("removeCurrentUser tokens ") +
               exceptionText(std::current_exception()));
  }
}

// The first application in box order decides; domains of further rows are not looked at.
QCoro::Task<std::optional<QString>> CurrentUserLocalSourceImpl::getOrganizationDomainFromApps() {
  const auto all = appBox().getAll();
  if (all.empty()) co_return std::nullopt;
  co_return all.front().organizationDomain;
}

QCoro::Task<std::optional<QString>> SharedPreferencesSourceImpl::getUserTokenId() {
  try {
    // The co_await has to stay inside the try for a refusal to be caught here. The caller sees
    // nullopt both for a failed read and for an absent value.
    co_return co_await storage_->read(QString::fromLatin1(kUserTokenIdKey));
  } catch (const SecureStorageError& e) {
    logKeyringRefusal(e);
  } catch (...) {
    consoleLog(QStringLiteral("setTouchId  error ") + exceptionText(std::current_exception()));
  }
  co_return std::nullopt;
}

// As with setCurrentUser, failure shows only in the log, so a caller that must be sure has to read
// the value back.
QCoro::Task<void> SharedPreferencesSourceImpl::setUserTokenId(QString value) {
  try {
    co_await storage_->write(QString::fromLatin1(kUserTokenIdKey), value);
  } catch (const SecureStorageError& e) {
    logKeyringRefusal(e);
  } catch (...) {
    consoleLog(QStringLiteral("setTouchId  error ") + exceptionText(std::current_exception()));
  }
}
