/*
 * Checks the disabled-category list and the use cases without a real service. The use case test
 * gives one recording repository to every use case in turn, then compares the whole call log with
 * the expected strings. A lost argument, a swapped pair or a call to the wrong operation therefore
 * shows up as a differing line.
 */
#include "notifications_domain/usecases/notifications_usecases.h"
#include "support/async.h"

#include <gtest/gtest.h>

TEST(DisabledCategories, LaterEntriesReplaceEarlierOnesInPlace) {
  DisabledCategories map;
  map.set("chat", {"push", "email"});
  map.set("tasks", {});
  // The second set for "chat" must empty the first entry rather than add another: four calls leave
  // three entries, and "calls" lands at index 2.
  map.set("chat", {});
  map.set("calls", {"push"});
  ASSERT_EQ(map.entries().size(), 3);
  EXPECT_EQ(map.entries()[0], (DisabledCategories::Entry{"chat", {}}));
  EXPECT_EQ(map.entries()[2].first, "calls");
  // Covers both ways of being switched on, an entry with an empty list and no entry, beside one
  // category with a channel switched off.
  const std::pair<QString, bool> cases[] = {
      {"chat", false}, {"tasks", false}, {"calls", true}, {"absent", false}};
  for (const auto& [category, disabled] : cases)
    EXPECT_EQ(map.isDisabled(category), disabled) << category.toStdString();
  EXPECT_EQ(map.toString(), "{chat: [], tasks: [], calls: [push]}");
}

namespace {
class RecordingRepository : public NotificationsRepository {
public:
  QStringList calls;
  QCoro::Task<Either<NotificationsPageEntity>> getNotifications(qint64 page, QString sso) override {
    calls << QStringLiteral("getNotifications %1 %2").arg(page).arg(sso);
    co_return NotificationsPageEntity{};
  }
  QCoro::Task<Either<QList<NotificationTemplateEntity>>> getNotificationTemplates(
      std::optional<QString> t) override {
    // An absent token is logged as "none", which keeps it apart from an empty string in the log.
    calls << "getNotificationTemplates " + t.value_or("none");
    co_return QList<NotificationTemplateEntity>{};
  }
  QCoro::Task<Either<DisabledCategories>> getDisabledNotifications(
      std::optional<QString> t) override {
    calls << "getDisabledNotifications " + t.value_or("none");
    co_return DisabledCategories{};
  }
  QCoro::Task<Either<void>> saveDisabledNotifications(std::optional<QString> t,
                                                      DisabledCategories m) override {
    calls << "saveDisabledNotifications " + t.value_or("none") + " " + m.toString();
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> setFirebaseToken(QString token, QString sso) override {
    calls << "setFirebaseToken " + token + " " + sso;
    co_return Either<void>{};
  }
  QCoro::Task<Either<void>> deleteFirebaseToken(QString token) override {
    calls << "deleteFirebaseToken " + token;
    // The one failing answer of this class, there to show that a use case hands an error back
    // unchanged.
    co_return left(ServerFailure(nullptr, 500));
  }
  QCoro::Task<Either<void>> deleteCallPushToken(QString token) override {
    calls << "deleteCallPushToken " + token;
    co_return Either<void>{};
  }
};
}  // namespace

TEST(NotificationsUseCases, HandTheirParametersOnAndTheRepositoryResultBack) {
  auto repo = std::make_shared<RecordingRepository>();
  // The parameters name ssoId first and the repository takes the page first, so {"sso-1", 3} must
  // be logged as "3 sso-1".
  EXPECT_TRUE(runTask(GetNotificationsUseCase(repo).call({"sso-1", 3})).has_value());
  EXPECT_TRUE(runTask(GetNotificationTemplatesUseCase(repo).call({std::nullopt})).has_value());
  EXPECT_TRUE(runTask(GetDisabledNotificationsUseCase(repo).call({"app"})).has_value());
  DisabledCategories map;
  map.set("chat", {"push"});
  EXPECT_TRUE(runTask(SaveDisabledNotificationsUseCase(repo).call({"app", map})).has_value());
  EXPECT_TRUE(runTask(SetDeviceTokenUseCase(repo).call({"tok", "sso-1"})).has_value());
  const auto deleted = runTask(DeleteDeviceTokenUseCase(repo).call({"tok"}));
  // ASSERT rather than EXPECT: the next line reads error(), which has a meaning only when the call
  // failed.
  ASSERT_FALSE(deleted.has_value());
  EXPECT_EQ(deleted.error(), Failure(ServerFailure(nullptr, 500)));
  EXPECT_TRUE(runTask(DeleteCallPushTokenUseCase(repo).call("tok")).has_value());
  // Comparing the full list also proves that each use case made exactly one repository call, in
  // the order of the lines above.
  EXPECT_EQ(repo->calls, (QStringList{"getNotifications 3 sso-1", "getNotificationTemplates none",
                                      "getDisabledNotifications app",
                                      "saveDisabledNotifications app {chat: [push]}",
                                      "setFirebaseToken tok sso-1", "deleteFirebaseToken tok",
                                      "deleteCallPushToken tok"}));
}
