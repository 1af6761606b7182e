#pragma once
// The CRM inbox: four filtered lists of customer conversations (all, mine, unassigned, closed),
// each paged on its own, a second set of four for the search in force (sent 350 ms after the last
// keystroke; clearing it brings the unfiltered lists back at once), and the unread total of the
// unfiltered "all" list for the main page's badge. It only reads.
#include "crm/crm_pipelines_controller.h"
#include "crm_domain/entities/conversation_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <array>
#include <functional>
#include <memory>

class ClockTimer;

enum class CrmChatsFilter { all, mine, unassigned, closed };

inline constexpr std::array<CrmChatsFilter, 4> kCrmChatsFilters{
    CrmChatsFilter::all, CrmChatsFilter::mine, CrmChatsFilter::unassigned, CrmChatsFilter::closed};

struct CrmChatsFilterInfo {
  const char* label;  // translation key of the tab
  const char* scope;
  const char* state;  // none: not sent
};
CrmChatsFilterInfo crmChatsFilterInfo(CrmChatsFilter filter);

struct CrmChatsList {
  QList<CrmConversationEntity> items;
  bool loading = false;
  bool loadingMore = false;
  bool failed = false;
  std::optional<qint64> next;
  bool started = false;
  int generation = 0;
  bool hasMore() const { return next.has_value(); }
};

class CrmChatsController : public BaseGetXController {
  Q_OBJECT
public:
  static constexpr std::chrono::milliseconds kSearchDelay{350};

  explicit CrmChatsController(QObject* parent = nullptr);
  ~CrmChatsController() override;

  const QString& query() const { return query_; }
  std::shared_ptr<CrmChatsList> listOf(CrmChatsFilter filter) const;
  void open(CrmChatsFilter filter);
  QCoro::Task<void> load(CrmChatsFilter filter);
  QCoro::Task<CrmLoadMore> loadMore(CrmChatsFilter filter);
  void search(const QString& text, const std::function<CrmChatsFilter()>& currentFilter);
  QList<CrmConversationEntity> visible(CrmChatsFilter filter) const;
  // "20+", "3", or none while the tab has nothing to count yet.
  std::optional<QString> countText(CrmChatsFilter filter) const;
  qint64 unreadTotal() const;

  GetCrmConversationsUseCaseParams params(CrmChatsFilter filter, const QString& query,
                                          std::optional<qint64> page) const;

signals:
  void changed();

protected:
  void onInit() override;
  void onClose() override;

private:
  using Lists = std::array<std::shared_ptr<CrmChatsList>, 4>;
  static Lists freshLists();

  Lists lists_;
  Lists searchLists_;
  QString query_;
  std::unique_ptr<ClockTimer> debounce_;
};

// The row texts of a conversation at `now`.
QString crmChatTime(const std::optional<QDateTime>& at, const QDateTime& now);
QString crmChatPreview(const CrmConversationEntity& conversation);
