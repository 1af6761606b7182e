#pragma once
// The notifications page's data layer for tests: the real repository over the notifications fake
// on 127.0.0.1 (TLS), behind the use case the controller asks for. One page's answer can be held
// back until the test lets it through, to stage a page that arrives after a reload.
#include "auth_data/local/secure_storage.h"
#include "notifications_data/notifications_repository_impl.h"

#include <gtest/gtest.h>
#include <QHash>
#include <QObject>
#include <memory>
#include <optional>

#include "common/json.h"
#include "support/fake_notifications_service.h"
#include "support/memory_keyring.h"

namespace feedtest {

// Opens once; what waits on it goes on.
class PageGate : public QObject {
  Q_OBJECT
public:
  void open() { emit opened(); }
signals:
  void opened();
};

class HoldingRepository : public NotificationsRepositoryImpl {
public:
  using NotificationsRepositoryImpl::NotificationsRepositoryImpl;
  QCoro::Task<Either<NotificationsPageEntity>> getNotifications(qint64 page,
                                                                QString ssoId) override;
  std::optional<qint64> heldPage;
  PageGate gate;
};

// One notification of the feed as the service sends it: unread, of a CRM category, unless
// `extra` says otherwise.
Json notice(int id, Json extra = Json::object());

class FeedServiceTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  FakeNotificationsService fake;
  std::shared_ptr<HoldingRepository> repository;
};

}  // namespace feedtest
