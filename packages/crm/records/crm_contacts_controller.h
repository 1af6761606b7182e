#pragma once
// The records page's lists: people, companies and leads, each made on first use and paged from
// the CRM service by its own CrmRecordList.
#include "crm/crm_app_router.h"
#include "crm/records/crm_record_list.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

class CrmContactsController : public BaseGetXController {
  Q_OBJECT
public:
  using BaseGetXController::BaseGetXController;
  ~CrmContactsController() override;

  CrmRecordList<CrmContactListItemEntity>& people();
  CrmRecordList<CrmCompanyListItemEntity>& companies();
  CrmRecordList<CrmLeadListItemEntity>& leads();

  // The list of `type` as the calls every list answers.
  void open(CrmRecordType type);
  QCoro::Task<void> load(CrmRecordType type);
  QCoro::Task<CrmLoadMore> loadMore(CrmRecordType type);
  void search(CrmRecordType type, const QString& text);
  QString query(CrmRecordType type);
  bool loading(CrmRecordType type);

signals:
  void changed();

protected:
  void onClose() override;

private:
  std::unique_ptr<CrmRecordList<CrmContactListItemEntity>> people_;
  std::unique_ptr<CrmRecordList<CrmCompanyListItemEntity>> companies_;
  std::unique_ptr<CrmRecordList<CrmLeadListItemEntity>> leads_;
};
