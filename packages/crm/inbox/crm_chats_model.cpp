#include "crm/inbox/crm_chats_model.h"

#include "common/detached_task.h"
#include "common/time/clock.h"
#include "crm/avatars/crm_avatars.h"
#include "crm/crm_app_router.h"
#include "localization/translations.h"

#include <QPointer>

namespace {
CrmChatsFilter filterAt(int index) {
  return kCrmChatsFilters[size_t(std::clamp(index, 0, int(kCrmChatsFilters.size()) - 1))];
}
}  // namespace

CrmChatsModel::CrmChatsModel(QObject* parent) : QObject(parent) {}

CrmChatsModel::~CrmChatsModel() {
  if (controller_) ControllerRegistry::instance().remove<CrmChatsController>(tag_);
}

void CrmChatsModel::componentComplete() {
  tag_ = QStringLiteral("crm_chats_") + QString::number(quintptr(this));
  controller_ = std::make_shared<CrmChatsController>();
  connect(controller_.get(), &CrmChatsController::changed, this, &CrmChatsModel::changed);
  ControllerRegistry::instance().put(controller_, tag_);
  emit changed();
}

QVariantList CrmChatsModel::tabs() const {
  QVariantList out;
  for (const auto filter : kCrmChatsFilters) {
    const auto count = controller_ ? controller_->countText(filter) : std::nullopt;
    out << QVariantMap{{"label", ::tr(QLatin1String(crmChatsFilterInfo(filter).label))},
                       {"count", count.value_or(QString())}};
  }
  return out;
}

QVariantMap CrmChatsModel::rowMap(const CrmConversationEntity& c, const QDateTime& now) {
  return {{"id", c.id},
          {"title", crmDisplayTitle(c)},
          {"time", crmChatTime(c.lastMessageAt, now)},
          {"preview", crmChatPreview(c)},
          {"deleted", c.lastMessageIsDeleted},
          {"unread", c.unreadCount},
          {"channel", c.channel},
          {"avatar", crmConversationMap(c)}};
}

QVariantList CrmChatsModel::rows(int filter) const {
  QVariantList out;
  if (!controller_) return out;
  const QDateTime now = Clock::current().now();
  for (const auto& c : controller_->visible(filterAt(filter))) out << rowMap(c, now);
  return out;
}

QVariantMap CrmChatsModel::pageState(int filter) const {
  if (!controller_) return {{"state", "busy"}};
  const auto f = filterAt(filter);
  const auto list = controller_->listOf(f);
  if (!controller_->visible(f).isEmpty()) return {{"state", "rows"}, {"loading", list->loading}};
  if (!list->started || list->loading || list->loadingMore) return {{"state", "busy"}};
  if (list->failed)
    return {{"state", "failed"}, {"text", ::tr(QStringLiteral("crm_chats_load_failed"))}};
  const QString query = controller_->query();
  return {{"state", "empty"},
          {"text", query.isEmpty() ? ::tr(QStringLiteral("crm_chats_empty"))
                                   : ::tr(QStringLiteral("crm_chats_no_match"), {query})}};
}

void CrmChatsModel::select(int filter) {
  current_ = filter;
  if (controller_) controller_->open(filterAt(filter));
}

void CrmChatsModel::reload(int filter) {
  if (controller_) detachLogged(controller_->load(filterAt(filter)), "reloading the CRM inbox");
}

void CrmChatsModel::loadMore(int filter) {
  if (controller_) detachLogged(runLoadMore(filter), "paging the CRM inbox");
}

QCoro::Task<void> CrmChatsModel::runLoadMore(int filter) {
  QPointer<CrmChatsModel> self(this);
  auto controller = controller_;
  const CrmLoadMore outcome = co_await controller->loadMore(filterAt(filter));
  if (!self) co_return;
  emit loadMoreDone(filter, outcome == CrmLoadMore::success
                                ? QStringLiteral("success")
                                : (outcome == CrmLoadMore::failure ? QStringLiteral("failure")
                                                                   : QStringLiteral("noMore")));
}

void CrmChatsModel::search(const QString& text) {
  if (!controller_) return;
  QPointer<CrmChatsModel> self(this);
  controller_->search(text,
                      [self] { return self ? filterAt(self->current_) : CrmChatsFilter::all; });
}

void CrmChatsModel::openConversation(const QString& id) {
  if (!controller_) return;
  for (const auto filter : kCrmChatsFilters)
    for (const auto& c : controller_->visible(filter))
      if (c.id == id) {
        detachLogged(CrmAppRouter::openConversationPage(c), "opening a CRM conversation");
        return;
      }
}

#include "moc_crm_chats_model.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
