#include "crm/inbox/crm_conversation_controller.h"

#include "agents_domain/usecases/agent_use_cases.h"
#include "common/detached_task.h"
#include "common/time/clock.h"
#include "crm/avatars/crm_avatars.h"
#include "crm/crm_app_router.h"
#include "crm/tasks/crm_task_models.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "localization/cldr_date_format.h"
#include "localization/translations.h"

#include <QPointer>

// ---- Controller ----

void CrmConversationController::onInit() {
  BaseGetXController::onInit();
  detachLogged(load(), "loading a CRM conversation");
  detachLogged(loadAiState(), "reading a CRM conversation's AI state");
}

GetCrmConversationMessagesUseCaseParams CrmConversationController::params(
    std::optional<qint64> page) const {
  return {conversation_.channelCode, conversation_.id, page};
}

QCoro::Task<void> CrmConversationController::load() {
  const int generation = ++generation_;
  loading_ = true;
  emit changed();
  QPointer<CrmConversationController> self(this);
  auto useCase = getUseCase<GetCrmConversationMessagesUseCase>();
  auto loading = useCase->call(params(std::nullopt));
  const auto result = co_await std::move(loading);
  if (!self || generation_ != generation) co_return;
  loading_ = false;
  if (result) {
    failed_ = false;
    next_ = result->next;
    messages_ = result->messages.toList();
  } else {
    failed_ = messages_.isEmpty();
  }
  emit changed();
}

QCoro::Task<void> CrmConversationController::loadMore() {
  if (!next_ || loading_ || loadingMore_) co_return;
  const int generation = generation_;
  loadingMore_ = true;
  emit changed();
  QPointer<CrmConversationController> self(this);
  auto useCase = getUseCase<GetCrmConversationMessagesUseCase>();
  auto paging = useCase->call(params(next_));
  const auto result = co_await std::move(paging);
  if (!self) co_return;
  loadingMore_ = false;
  if (generation_ == generation && result) {
    next_ = result->next;
    for (const auto& message : result->messages) {
      const bool known = std::any_of(messages_.begin(), messages_.end(),
                                     [&](const auto& m) { return m.id == message.id; });
      if (!known) messages_ << message;
    }
  }
  emit changed();
}

QCoro::Task<void> CrmConversationController::loadAiState() {
  if (!conversation_.opportunityId) co_return;
  QPointer<CrmConversationController> self(this);
  auto useCase = getUseCase<GetCardPauseUseCase>();
  const auto result = co_await useCase->call(*conversation_.opportunityId);
  if (!self || !result) co_return;
  aiState_ = *result;
  emit changed();
}

// ---- Entries and texts ----

QList<CrmConversationEntry> crmConversationEntries(const QList<CrmMessageEntity>& messages,
                                                   bool hasNext, bool taken) {
  QList<CrmConversationEntry> out;
  if (taken) out << CrmConversationEntry{CrmConversationEntry::taken};
  for (int k = 0; k < messages.size(); ++k) {
    out << CrmConversationEntry{CrmConversationEntry::message, k};
    const auto& at = messages[k].createdAt;
    if (!at) continue;
    const QDate day = at->toLocalTime().date();
    if (k + 1 < messages.size()) {
      const auto& older = messages[k + 1].createdAt;
      if (!older || older->toLocalTime().date() != day)
        out << CrmConversationEntry{CrmConversationEntry::separator, k, day};
    } else if (!hasNext) {
      out << CrmConversationEntry{CrmConversationEntry::separator, k, day};
    }
  }
  if (hasNext) out << CrmConversationEntry{CrmConversationEntry::spinner};
  return out;
}

QString crmDayLabel(const QDate& day, const QDateTime& now) {
  const QDate today = now.toLocalTime().date();
  const qint64 days = day.daysTo(today);
  if (days <= 0) return ::tr(QStringLiteral("today"));
  if (days == 1) return ::tr(QStringLiteral("yesterday"));
  const QDateTime at(day, QTime(12, 0));
  return formatDatePattern(
      at, day.year() == today.year() ? QStringLiteral("d MMMM") : QStringLiteral("d MMMM y"));
}

// ---- Rows ----

void CrmConversationRows::sync(const CrmConversationController* controller, bool taken) {
  QList<Row> rows;
  if (controller) {
    const auto& messages = controller->messages();
    for (const auto& e : crmConversationEntries(messages, controller->next().has_value(), taken))
      rows << Row{
          e, e.kind == CrmConversationEntry::message || e.kind == CrmConversationEntry::separator
                 ? messages[e.messageIndex].id
                 : 0};
  }
  // A first page that has just come in may hold other versions of the same messages: every row
  // is made again.
  const bool loading = controller && controller->loading();
  const bool fresh = controller != controller_ || !controller || (wasLoading_ && !loading);
  controller_ = controller;
  wasLoading_ = loading;
  qsizetype same = 0;
  if (!fresh)
    while (same < rows.size() && same < rows_.size() && rows[same] == rows_[same]) ++same;
  if (same < rows_.size()) {
    beginRemoveRows({}, int(same), int(rows_.size() - 1));
    rows_.resize(same);
    endRemoveRows();
  }
  if (same < rows.size()) {
    beginInsertRows({}, int(same), int(rows.size() - 1));
    rows_ = rows;
    endInsertRows();
  }
}

int CrmConversationRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

QHash<int, QByteArray> CrmConversationRows::roleNames() const { return {{Qt::UserRole, "entry"}}; }

QVariant CrmConversationRows::data(const QModelIndex& index, int role) const {
  if (role != Qt::UserRole || !index.isValid() || index.row() >= rows_.size() || !controller_)
    return {};
  const CrmConversationEntry& e = rows_[index.row()].entry;
  switch (e.kind) {
    case CrmConversationEntry::taken:
      return QVariantMap{{"kind", "taken"},
                         {"text", ::tr(QStringLiteral("crm_conversation_taken"))}};
    case CrmConversationEntry::spinner:
      return QVariantMap{{"kind", "spinner"}};
    case CrmConversationEntry::separator:
      return QVariantMap{{"kind", "separator"},
                         {"text", crmDayLabel(e.day, Clock::current().now())}};
    case CrmConversationEntry::message: {
      const auto& m = controller_->messages()[e.messageIndex];
      QVariantMap map = crmBubbleMap(m);
      map.insert(QStringLiteral("kind"), QStringLiteral("message"));
      map.insert(QStringLiteral("id"), m.id);
      return map;
    }
  }
  return {};
}

// ---- Page model ----

namespace {
// The conversations handed to pages by id, each with the number of its pushes still open.
struct Staged {
  CrmConversationEntity conversation;
  int pushes = 0;
};
QMap<QString, Staged>& staged() {
  static QMap<QString, Staged> map;
  return map;
}
}  // namespace

CrmConversationModel::CrmConversationModel(QObject* parent) : QObject(parent) {}

CrmConversationModel::~CrmConversationModel() {
  if (controller_) ControllerRegistry::instance().remove<CrmConversationController>(tag_);
}

void CrmConversationModel::stage(const CrmConversationEntity& conversation) {
  Staged& entry = staged()[conversation.id];
  entry.conversation = conversation;
  ++entry.pushes;
}

void CrmConversationModel::unstage(const QString& conversationId) {
  auto it = staged().find(conversationId);
  if (it != staged().end() && --it->pushes <= 0) staged().erase(it);
}

void CrmConversationModel::setConversationId(const QString& id) {
  conversationId_ = id;
  emit changed();
}

void CrmConversationModel::componentComplete() {
  if (!staged().contains(conversationId_)) return;
  tag_ = QStringLiteral("crm_conversation_") + QString::number(quintptr(this));
  controller_ =
      std::make_shared<CrmConversationController>(staged().value(conversationId_).conversation);
  connect(controller_.get(), &CrmConversationController::changed, this, [this] {
    rows_->sync(controller_.get(), taken_);
    emit changed();
  });
  ControllerRegistry::instance().put(controller_, tag_);
  rows_->sync(controller_.get(), taken_);
  emit changed();
  emit modesChanged();
}

QVariantMap CrmConversationModel::header() const {
  if (!controller_) return {};
  const auto& c = controller_->conversation();
  QString line = CrmChannelStyle::of(c.channel).label;
  if (!c.isOpen()) line += QStringLiteral(" · ") + ::tr(QStringLiteral("crm_chat_closed"));
  return {{"title", crmDisplayTitle(c)},
          {"avatar", crmConversationMap(c)},
          {"line", line},
          {"done", c.state == QLatin1String("done")},
          {"hasOpportunity", c.opportunityId.has_value()}};
}

QVariantMap CrmConversationModel::listState() const {
  if (!controller_ || !controller_->messages().isEmpty()) return {{"state", "rows"}};
  if (controller_->loading()) return {{"state", "busy"}};
  if (controller_->failed())
    return {{"state", "failed"}, {"text", ::tr(QStringLiteral("crm_conversation_load_failed"))}};
  return {{"state", "empty"}, {"text", ::tr(QStringLiteral("crm_conversation_empty"))}};
}

bool CrmConversationModel::hasAgent() const {
  return controller_ && controller_->aiState() && controller_->aiState()->hasAgent;
}

bool CrmConversationModel::aiAnswering() const {
  if (taken_) return false;
  if (aiOverride_) return *aiOverride_;
  const auto& state = controller_ ? controller_->aiState() : std::nullopt;
  return state && state->hasAgent && !state->isPaused;
}

QVariantMap CrmConversationModel::pill() const {
  if (!controller_) return {};
  const auto& c = controller_->conversation();
  const bool own = taken_ || (!picked_ && c.assignee && c.assignee->isMe);
  std::optional<QString> shown;
  if (picked_) {
    if (*picked_) shown = (*picked_)->name;
  } else if (!c.isUnassigned && c.assignee) {
    shown = c.assignee->name;
  }
  const bool assigned = own || shown.has_value();
  QString label = ::tr(QStringLiteral("unassigned"));
  if (own)
    label = ::tr(QStringLiteral("crm_chat_you"));
  else if (shown)
    label = *shown;
  const std::optional<QString> initialsOf =
      own ? (c.assignee ? std::optional(c.assignee->name) : shown) : shown;
  const QString initials = assigned && initialsOf && !initialsOf->isEmpty()
                               ? crmInitialsOf(*initialsOf)
                               : QStringLiteral("?");
  return {{"label", label}, {"initials", initials}, {"assigned", assigned}};
}

QVariantList CrmConversationModel::modes() const {
  const QString channel =
      controller_ ? CrmChannelStyle::of(controller_->conversation().channel).label : QString();
  const std::tuple<const char*, const char*, bool> table[] = {
      {"crm_composer_chat", "crm_composer_chat_hint", false},
      {"crm_composer_note", "crm_composer_note_hint", true},
      {"crm_composer_email", "crm_composer_email_hint", false},
      {"crm_composer_task", "crm_composer_task_hint", false},
      {"crm_composer_meeting", "crm_composer_meeting_hint", false}};
  QVariantList out;
  for (const auto& [label, hint, note] : table) {
    const QString hintKey = QLatin1String(hint);
    out << QVariantMap{{"label", ::tr(QLatin1String(label))},
                       {"hint", note || hintKey != QLatin1String("crm_composer_chat_hint")
                                    ? ::tr(hintKey)
                                    : ::tr(hintKey, {channel})},
                       {"isNote", note}};
  }
  return out;
}

void CrmConversationModel::reload() {
  if (controller_) detachLogged(controller_->load(), "reloading a CRM conversation");
}

void CrmConversationModel::loadMore() {
  if (controller_) detachLogged(controller_->loadMore(), "paging a CRM conversation");
}

void CrmConversationModel::toggleAi() {
  aiOverride_ = !aiAnswering();
  emit changed();
}

void CrmConversationModel::takeOver() {
  taken_ = true;
  aiOverride_ = false;
  rows_->sync(controller_.get(), taken_);
  emit changed();
}

void CrmConversationModel::applyPick(std::optional<std::optional<CrmFilterOptionEntity>> pick) {
  if (!pick) return;
  picked_ = *pick;
  taken_ = false;
  rows_->sync(controller_.get(), taken_);
  emit changed();
}

void CrmConversationModel::pickResponsible() {
  if (controller_) detachLogged(runPickResponsible(), "picking a conversation's responsible");
}

QCoro::Task<void> CrmConversationModel::runPickResponsible() {
  const auto& c = controller_->conversation();
  std::optional<QString> name;
  bool unassigned = false;
  if (picked_) {
    if (*picked_) name = (*picked_)->name;
    unassigned = !*picked_;
  } else {
    if (c.assignee) name = c.assignee->name;
    unassigned = c.isUnassigned || !c.assignee;
  }
  QPointer<CrmConversationModel> self(this);
  auto picking = crmPickResponsible(name, unassigned);
  const auto pick = co_await std::move(picking);
  if (self) self->applyPick(pick);
}

void CrmConversationModel::openOpportunity() {
  if (!controller_ || !controller_->conversation().opportunityId) return;
  detachLogged(CrmAppRouter::openOpportunityPage(*controller_->conversation().opportunityId),
               "a CRM opportunity");
}

#include "moc_crm_conversation_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
