/*
 * Sends each call that names a record type to the one list of that type, building the list the
 * first time anything asks for it. The lists are different template types, so onList hands the
 * chosen one to a generic lambda instead of returning it. Every list reports through the
 * controller's single changed signal, which doesn't say which list changed.
 */
#include "crm/records/crm_contacts_controller.h"

#include "crm_domain/usecases/crm_record_usecases.h"

namespace {
template <class UseCase, class T>
std::unique_ptr<CrmRecordList<T>> makeList(CrmContactsController* owner) {
  // The use case is looked up on each fetch, not when the list is made.
  auto fetch = [](CrmRecordsPageUseCaseParams params) {
    return BaseGetXController::getUseCase<UseCase>()->call(std::move(params));
  };
  // The callback holds a bare owner pointer, which relies on the list being a member of that
  // owner.
  return std::make_unique<CrmRecordList<T>>(fetch, [owner] { emit owner->changed(); });
}

// Runs `work` on the list of `type`.
template <class Work>
decltype(auto) onList(CrmContactsController& c, CrmRecordType type, Work work) {
  // People leaves the switch for the final return, so every path returns a value. With
  // decltype(auto), `work` must give the same type for all three lists.
  switch (type) {
    case CrmRecordType::companies:
      return work(c.companies());
    case CrmRecordType::leads:
      return work(c.leads());
    case CrmRecordType::people:
      break;
  }
  return work(c.people());
}
}  // namespace

CrmContactsController::~CrmContactsController() = default;

CrmRecordList<CrmContactListItemEntity>& CrmContactsController::people() {
  if (!people_) people_ = makeList<GetCrmContactsUseCase, CrmContactListItemEntity>(this);
  return *people_;
}

CrmRecordList<CrmCompanyListItemEntity>& CrmContactsController::companies() {
  if (!companies_) companies_ = makeList<GetCrmCompaniesUseCase, CrmCompanyListItemEntity>(this);
  return *companies_;
}

CrmRecordList<CrmLeadListItemEntity>& CrmContactsController::leads() {
  if (!leads_) leads_ = makeList<GetCrmLeadsUseCase, CrmLeadListItemEntity>(this);
  return *leads_;
}

void CrmContactsController::open(CrmRecordType type) {
  onList(*this, type, [](auto& list) { list.open(); });
}

QCoro::Task<void> CrmContactsController::load(CrmRecordType type) {
  // The lambda is no coroutine: it passes on the list's own task, so nothing here has to outlive
  // the call.
  return onList(*this, type, [](auto& list) { return list.load(); });
}

QCoro::Task<CrmLoadMore> CrmContactsController::loadMore(CrmRecordType type) {
  return onList(*this, type, [](auto& list) { return list.loadMore(); });
}

void CrmContactsController::search(CrmRecordType type, const QString& text) {
  onList(*this, type, [&](auto& list) { list.search(text); });
}

QString CrmContactsController::query(CrmRecordType type) {
  // Even a plain read like this one makes the list if it isn't there yet.
  return onList(*this, type, [](auto& list) { return list.query(); });
}

bool CrmContactsController::loading(CrmRecordType type) {
  return onList(*this, type, [](auto& list) { return list.loading(); });
}

void CrmContactsController::onClose() {
  // Tests the pointers instead of calling people(), which would build a list just to dispose of
  // it.
  if (people_) people_->dispose();
  if (companies_) companies_->dispose();
  if (leads_) leads_->dispose();
  BaseGetXController::onClose();
}

#include "moc_crm_contacts_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
