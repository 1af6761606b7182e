/*
 * Reads one CRM record with its related lists and saves single edits to it. Loading starts on
 * init: the record comes first, and once it is in, the custom fields and the other sections follow
 * as detached tasks that announce themselves through the changed signal. Saves run through the
 * base class's saveField, whose answer replaces the stored record. The controller can be destroyed
 * while a request is under way, so the loading coroutines hold a QPointer to it and test that
 * before touching members after a wait.
 */
#include "crm/records/crm_record_controller.h"

#include "common/detached_task.h"
#include "crm_domain/usecases/crm_record_usecases.h"

#include <QPointer>
#include <algorithm>

CrmRecordController::CrmRecordController(CrmRecordKind kind, qint64 id, QObject* parent)
    : CrmDetailController(parent), kind_(kind), id_(id) {}

void CrmRecordController::onInit() {
  BaseGetXController::onInit();
  detachLogged(load(), "loading a CRM record");
}

// Reads the record of this kind, then starts the dependent reads without waiting for them. The
// result tells only whether the record itself was read; a failure in the fields, meetings, tasks
// or permissions does not change it.
QCoro::Task<bool> CrmRecordController::load() {
  QPointer<CrmRecordController> self(this);
  loading_ = true;
  emit changed();
  bool read = false;
  switch (kind_) {
    case CrmRecordKind::contact: {
      const auto answer = co_await getUseCase<GetCrmContactUseCase>()->call(id_);
      // The answer is stored only if the controller outlived the wait, but `read` is set either
      // way, so the caller still learns how the request ended.
      if (self && answer) put(*answer);
      read = answer.has_value();
      break;
    }
    case CrmRecordKind::company: {
      const auto answer = co_await getUseCase<GetCrmCompanyUseCase>()->call(id_);
      if (self && answer) put(*answer);
      read = answer.has_value();
      break;
    }
    case CrmRecordKind::lead: {
      const auto answer = co_await getUseCase<GetCrmLeadUseCase>()->call(id_);
      if (self && answer) put(*answer);
      read = answer.has_value();
      break;
    }
  }
  if (!self) co_return read;
  loading_ = false;
  // Failed means there is nothing to show. If a reload fails after an earlier success, the old
  // record stays, failed_ is false and load still returns false.
  failed_ = !read && !hasRecord();
  emit changed();
  if (!read) co_return false;
  if (kind_ == CrmRecordKind::contact) {
    // The pointer and the id are parameters, not captures. A coroutine's captures live in the
    // lambda object, which is gone when this block ends, while parameters are kept in the
    // coroutine's own frame until it finishes.
    auto permissions = [](QPointer<CrmRecordController> me, qint64 id) -> QCoro::Task<void> {
      const auto answer = co_await getUseCase<GetCrmContactPermissionsUseCase>()->call(id);
      if (me && answer) {
        me->permissionsRead_ = true;
        emit me->changed();
      }
    };
    detachLogged(permissions(self, id_), "a CRM contact's permissions");
  }
  detachLogged(loadFields(), "a CRM record's custom fields");
  // Meetings are read on each successful load of a contact or company. Tasks are read again here
  // only if their section was requested before; otherwise they wait for openTasks.
  if (kind_ != CrmRecordKind::lead) detachLogged(loadMeetings(), "a CRM record's meetings");
  if (tasks_.requested) detachLogged(loadTasks(), "a CRM record's tasks");
  co_return true;
}

QCoro::Task<void> CrmRecordController::loadFields() {
  QPointer<CrmRecordController> self(this);
  if (kind_ == CrmRecordKind::lead) {
    const std::optional<qint64> pipeline = lead_ ? lead_->engagementPipelineId : std::nullopt;
    // A lead without a pipeline has no definitions to ask for, so those of an earlier pipeline are
    // cleared instead of staying on the page.
    if (!pipeline) {
      fields_.clear();
      fieldsPipeline_.reset();
      emit changed();
      co_return;
    }
    const auto answer = co_await getUseCase<GetCrmPipelineCustomFieldsUseCase>()->call(*pipeline);
    // The lead may have moved to another pipeline meanwhile: an answer for the old one is stale.
    if (!self || !answer || !lead_ || lead_->engagementPipelineId != pipeline) co_return;
    fields_ = *answer;
    fieldsPipeline_ = pipeline;
  } else {
    const QString entity =
        kind_ == CrmRecordKind::contact ? QStringLiteral("contact") : QStringLiteral("company");
    const auto answer = co_await getUseCase<GetCrmEntityCustomFieldsUseCase>()->call(entity);
    // When the read fails the definitions already held stay in place and no change is announced.
    if (!self || !answer) co_return;
    fields_ = *answer;
  }
  emit changed();
}

QCoro::Task<void> CrmRecordController::loadTasks() {
  crm::GetTasksUseCaseParams params;
  if (kind_ == CrmRecordKind::contact) params.contact = id_;
  if (kind_ == CrmRecordKind::company) params.company = id_;
  if (kind_ == CrmRecordKind::lead) params.lead = id_;
  // The coroutine lambda is static and captures nothing, so it outlives any suspension; what it
  // needs arrives as a parameter. `fetch` may capture because it is a plain function that merely
  // starts `read`.
  static constexpr auto read =
      [](crm::GetTasksUseCaseParams query) -> QCoro::Task<Either<QList<crm::TaskEntity>>> {
    const auto page = co_await getUseCase<crm::GetTasksUseCase>()->call(query);
    if (!page) co_return std::unexpected(page.error());
    co_return QList<crm::TaskEntity>(page->tasks.begin(), page->tasks.end());
  };
  auto fetch = [params] { return read(params); };
  auto task = loadCrmSection(this, tasks_, std::move(fetch));
  co_await std::move(task);
}

QCoro::Task<void> CrmRecordController::loadMeetings() {
  const qint64 id = id_;
  const bool contact = kind_ == CrmRecordKind::contact;
  static constexpr auto read = [](qint64 id,
                                  bool contact) -> QCoro::Task<Either<QList<CrmMeetingEntity>>> {
    // One co_await a statement: g++ 12 miscompiles a co_await in each branch of a conditional.
    Either<QList<CrmMeetingEntity>> answer;
    if (contact)
      answer = co_await getUseCase<GetCrmContactMeetingsUseCase>()->call(id);
    else
      answer = co_await getUseCase<GetCrmCompanyMeetingsUseCase>()->call(id);
    // Latest start first. The stable sort leaves meetings with the same start in the order they
    // were received.
    if (answer)
      std::stable_sort(answer->begin(), answer->end(),
                       [](const auto& a, const auto& b) { return a.startsAt > b.startsAt; });
    co_return answer;
  };
  auto fetch = [id, contact] { return read(id, contact); };
  auto task = loadCrmSection(this, meetings_, std::move(fetch));
  co_await std::move(task);
}

void CrmRecordController::openTasks() {
  if (!tasks_.requested) detachLogged(loadTasks(), "a CRM record's tasks");
}

// Leads have no meetings section, so for them this does nothing.
void CrmRecordController::openMeetings() {
  if (!meetings_.requested && kind_ != CrmRecordKind::lead)
    detachLogged(loadMeetings(), "a CRM record's meetings");
}

// A list already kept is returned without a request. After a read, the cache is written only if
// the controller still exists, yet the caller receives the answer in both cases.
QCoro::Task<QList<CrmFilterOptionEntity>> CrmRecordController::options(CrmFilterOptionKind kind) {
  if (const auto it = options_.constFind(kind); it != options_.constEnd()) co_return *it;
  QPointer<CrmRecordController> self(this);
  const auto answer = co_await getUseCase<GetCrmFilterOptionsUseCase>()->call(kind);
  if (!answer) co_return {};
  if (self) options_.insert(kind, *answer);
  co_return *answer;
}

// Works like options, with the lead type as the key: asking for type 3 and then type 5 makes two
// requests, and asking for type 3 again makes none.
QCoro::Task<QList<CrmFilterOptionEntity>> CrmRecordController::leadStatuses(qint64 leadTypeId) {
  if (const auto it = leadStatuses_.constFind(leadTypeId); it != leadStatuses_.constEnd())
    co_return *it;
  QPointer<CrmRecordController> self(this);
  const auto answer = co_await getUseCase<GetCrmLeadStatusesUseCase>()->call(leadTypeId);
  if (!answer) co_return {};
  if (self) leadStatuses_.insert(leadTypeId, *answer);
  co_return *answer;
}

QCoro::Task<std::optional<QString>> CrmRecordController::updateContact(
    QString key, CrmContactChange change, std::optional<QVariant> shown) {
  auto useCase = getUseCase<UpdateCrmContactUseCase>();
  // The request holds its own copies of the use case, the id and the change, so sending it reads
  // nothing from the controller.
  auto request = [useCase, id = id_, change] { return useCase->call({id, change}); };
  co_return co_await saveField<CrmContactDetailEntity>(
      key, std::move(shown), request, [this](const CrmContactDetailEntity& d) { put(d); });
}

QCoro::Task<std::optional<QString>> CrmRecordController::updateCompany(
    QString key, CrmCompanyChange change, std::optional<QVariant> shown) {
  auto useCase = getUseCase<UpdateCrmCompanyUseCase>();
  auto request = [useCase, id = id_, change] { return useCase->call({id, change}); };
  co_return co_await saveField<CrmCompanyDetailEntity>(
      key, std::move(shown), request, [this](const CrmCompanyDetailEntity& d) { put(d); });
}

// Saves a field that exists on all three kinds. The branch follows which record has been read, not
// kind_, and takes the matching member of `field`; the save then goes through that kind's own
// update method.
QCoro::Task<std::optional<QString>> CrmRecordController::updateAnyRecord(QString key,
                                                                         AnyRecordField field,
                                                                         CrmRecordValue value,
                                                                         QVariant shown) {
  // Each change named and each save called before its wait: g++ 12 destroys a temporary inside
  // a co_await expression twice.
  if (contact_) {
    const CrmContactChange change{field.contact, std::move(value)};
    auto saving = updateContact(std::move(key), change, std::move(shown));
    co_return co_await std::move(saving);
  }
  if (company_) {
    const CrmCompanyChange change{field.company, std::move(value)};
    auto saving = updateCompany(std::move(key), change, std::move(shown));
    co_return co_await std::move(saving);
  }
  const CrmLeadChange change{field.lead, std::move(value)};
  auto saving = updateLead(std::move(key), change, std::move(shown));
  co_return co_await std::move(saving);
}

QCoro::Task<std::optional<QString>> CrmRecordController::updateLead(QString key,
                                                                    CrmLeadChange change,
                                                                    std::optional<QVariant> shown) {
  auto useCase = getUseCase<UpdateCrmLeadUseCase>();
  auto request = [useCase, id = id_, change] { return useCase->call({id, change}); };
  // The pipeline is noted before the save because put replaces lead_ with the answer; afterwards
  // the old value could no longer be compared.
  const std::optional<qint64> pipeline = lead_ ? lead_->engagementPipelineId : std::nullopt;
  QPointer<CrmRecordController> self(this);
  auto message = co_await saveField<CrmLeadDetailEntity>(
      key, std::move(shown), request, [this](const CrmLeadDetailEntity& d) { put(d); });
  // With the controller gone, lead_ must not be read; the message is a local value and can still
  // be returned.
  if (!self) co_return message;
  // A new status can move the lead into another pipeline with other custom fields.
  if (!message && lead_ && lead_->engagementPipelineId != pipeline)
    detachLogged(loadFields(), "a CRM lead's custom fields");
  co_return message;
}

QCoro::Task<std::optional<QString>> CrmRecordController::updateCustomField(
    qint64 fieldId, QList<Json> values, std::optional<QVariant> shown) {
  // The save sends a list holding just this field. Its key is derived from the field id, so two
  // custom fields are tracked as separate saves.
  const QList<CrmCustomFieldValue> list{CrmCustomFieldValue{fieldId, values}};
  const QString key = customKey(fieldId);
  const qint64 id = id_;
  // Each request is named before the save takes it: GCC destroys a lambda written straight into
  // a co_await's arguments twice, which freed the values the request was still sending.
  switch (kind_) {
    case CrmRecordKind::contact: {
      auto useCase = getUseCase<UpdateCrmContactCustomFieldsUseCase>();
      auto request = [useCase, id, list] { return useCase->call({id, list}); };
      co_return co_await saveField<CrmContactDetailEntity>(
          key, std::move(shown), request, [this](const CrmContactDetailEntity& d) { put(d); });
    }
    case CrmRecordKind::company: {
      auto useCase = getUseCase<UpdateCrmCompanyCustomFieldsUseCase>();
      auto request = [useCase, id, list] { return useCase->call({id, list}); };
      co_return co_await saveField<CrmCompanyDetailEntity>(
          key, std::move(shown), request, [this](const CrmCompanyDetailEntity& d) { put(d); });
    }
    // The lead is handled after the switch, which leaves the function with a return on its last
    // path.
    case CrmRecordKind::lead:
      break;
  }
  auto useCase = getUseCase<UpdateCrmLeadCustomFieldsUseCase>();
  auto request = [useCase, id, list] { return useCase->call({id, list}); };
  co_return co_await saveField<CrmLeadDetailEntity>(
      key, std::move(shown), request, [this](const CrmLeadDetailEntity& d) { put(d); });
}

#include "moc_crm_record_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
