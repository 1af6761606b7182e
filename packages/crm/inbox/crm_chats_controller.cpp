#include "crm/inbox/crm_chats_controller.h"

#include "common/detached_task.h"
#include "common/time/clock.h"
#include "crm/crm_format.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "localization/cldr_date_format.h"
#include "localization/translations.h"

#include <QPointer>

CrmChatsFilterInfo crmChatsFilterInfo(CrmChatsFilter filter) {
  switch (filter) {
    case CrmChatsFilter::all:
      return {"crm_chats_all", "all", nullptr};
    case CrmChatsFilter::mine:
      return {"crm_chats_mine", "my", "open"};
    case CrmChatsFilter::unassigned:
      return {"unassigned", "unassigned", "open"};
    case CrmChatsFilter::closed:
      return {"crm_chats_closed", "all", "done"};
  }
  return {"crm_chats_all", "all", nullptr};
}

CrmChatsController::CrmChatsController(QObject* parent)
    : BaseGetXController(parent), lists_(freshLists()), searchLists_(freshLists()) {}

CrmChatsController::~CrmChatsController() = default;

CrmChatsController::Lists CrmChatsController::freshLists() {
  Lists out;
  for (auto& list : out) list = std::make_shared<CrmChatsList>();
  return out;
}

void CrmChatsController::onInit() {
  BaseGetXController::onInit();
  open(CrmChatsFilter::all);
}

void CrmChatsController::onClose() {
  if (debounce_) debounce_->cancel();
  debounce_.reset();
  BaseGetXController::onClose();
}

std::shared_ptr<CrmChatsList> CrmChatsController::listOf(CrmChatsFilter filter) const {
  return (query_.isEmpty() ? lists_ : searchLists_)[size_t(filter)];
}

void CrmChatsController::open(CrmChatsFilter filter) {
  if (!listOf(filter)->started) detachLogged(load(filter), "loading the CRM inbox");
}

GetCrmConversationsUseCaseParams CrmChatsController::params(CrmChatsFilter filter,
                                                            const QString& query,
                                                            std::optional<qint64> page) const {
  const auto info = crmChatsFilterInfo(filter);
  GetCrmConversationsUseCaseParams p;
  p.scope = QLatin1String(info.scope);
  if (info.state) p.state = QLatin1String(info.state);
  if (!query.isEmpty()) p.search = query;
  p.page = page;
  return p;
}

QCoro::Task<void> CrmChatsController::load(CrmChatsFilter filter) {
  const std::shared_ptr<CrmChatsList> list = listOf(filter);
  const QString query = query_;
  list->started = true;
  const int generation = ++list->generation;
  list->loading = true;
  emit changed();
  QPointer<CrmChatsController> self(this);
  auto useCase = getUseCase<GetCrmConversationsUseCase>();
  auto loading = useCase->call(params(filter, query, std::nullopt));
  const auto result = co_await std::move(loading);
  if (!self || list->generation != generation) co_return;
  list->loading = false;
  if (result) {
    list->failed = false;
    list->next = result->next;
    list->items = result->conversations.toList();
  } else {
    list->failed = list->items.isEmpty();
  }
  emit changed();
}

QCoro::Task<CrmLoadMore> CrmChatsController::loadMore(CrmChatsFilter filter) {
  const std::shared_ptr<CrmChatsList> list = listOf(filter);
  const QString query = query_;
  if (!list->next) co_return CrmLoadMore::noMore;
  if (list->loading || list->loadingMore) co_return CrmLoadMore::success;
  const int generation = list->generation;
  list->loadingMore = true;
  emit changed();
  QPointer<CrmChatsController> self(this);
  auto useCase = getUseCase<GetCrmConversationsUseCase>();
  auto paging = useCase->call(params(filter, query, list->next));
  const auto result = co_await std::move(paging);
  if (!self) co_return CrmLoadMore::success;
  list->loadingMore = false;
  if (list->generation != generation) {
    emit changed();
    co_return CrmLoadMore::success;
  }
  if (!result) {
    emit changed();
    co_return CrmLoadMore::failure;
  }
  list->next = result->next;
  for (const auto& conversation : result->conversations) {
    const bool known = std::any_of(list->items.begin(), list->items.end(),
                                   [&](const auto& c) { return c.id == conversation.id; });
    if (!known) list->items << conversation;
  }
  emit changed();
  co_return list->next ? CrmLoadMore::success : CrmLoadMore::noMore;
}

void CrmChatsController::search(const QString& text,
                                const std::function<CrmChatsFilter()>& currentFilter) {
  if (debounce_) debounce_->cancel();
  debounce_.reset();
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) {
    if (!query_.isEmpty()) {
      query_.clear();
      emit changed();
    }
    return;
  }
  QPointer<CrmChatsController> self(this);
  debounce_ = Clock::current().start(kSearchDelay, false, [self, trimmed, currentFilter] {
    if (!self || trimmed == self->query_) return;
    self->searchLists_ = freshLists();
    self->query_ = trimmed;
    emit self->changed();
    detachLogged(self->load(currentFilter()), "searching the CRM inbox");
  });
}

QList<CrmConversationEntity> CrmChatsController::visible(CrmChatsFilter filter) const {
  const auto& items = listOf(filter)->items;
  if (query_.isEmpty()) return items;
  const QString needle = query_.toLower();
  QList<CrmConversationEntity> out;
  for (const auto& c : items) {
    const bool match = c.title.toLower().contains(needle) ||
                       c.lastMessageText.toLower().contains(needle) ||
                       (c.assignee && c.assignee->name.toLower().contains(needle)) ||
                       c.channel.toLower().contains(needle);
    if (match) out << c;
  }
  return out;
}

std::optional<QString> CrmChatsController::countText(CrmChatsFilter filter) const {
  const auto list = listOf(filter);
  const auto rows = visible(filter);
  if (!list->started || (list->loading && rows.isEmpty())) return std::nullopt;
  return QString::number(rows.size()) + (list->hasMore() ? QStringLiteral("+") : QString());
}

qint64 CrmChatsController::unreadTotal() const {
  qint64 total = 0;
  for (const auto& c : lists_[size_t(CrmChatsFilter::all)]->items) total += c.unreadCount;
  return total;
}

QString crmChatTime(const std::optional<QDateTime>& at, const QDateTime& now) {
  if (!at) return {};
  const QDateTime local = at->toLocalTime();
  // Calendar days, so a night when the clocks change moves nothing.
  const qint64 days = local.date().daysTo(now.toLocalTime().date());
  if (days <= 0) return formatDatePattern(local, QStringLiteral("HH:mm"));
  if (days == 1) return ::tr(QStringLiteral("yesterday"));
  if (days <= 6) return formatDatePattern(local, QStringLiteral("EEE"));
  const bool thisYear = local.date().year() == now.toLocalTime().date().year();
  return formatDatePattern(local, thisYear ? QStringLiteral("d MMM") : QStringLiteral("d MMM y"));
}

QString crmChatPreview(const CrmConversationEntity& conversation) {
  if (conversation.lastMessageIsDeleted) return ::tr(QStringLiteral("message_deleted"));
  QString text =
      crmCollapsedSpaces(QString(conversation.lastMessageText).remove(QStringLiteral("**")));
  if (text.isEmpty() && conversation.lastMessageAttachmentsCount > 0)
    return Translations::instance().plural(QStringLiteral("crm_chat_attachments"),
                                           conversation.lastMessageAttachmentsCount);
  return text;
}

#include "moc_crm_chats_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
