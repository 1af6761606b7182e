#pragma once
// One paged, searchable list of CRM records: 50 rows a page, the newest first-page load wins (a
// generation counter drops late replies), further pages skip rows already shown, and a search
// waits 350 ms after the last keystroke.
#include "common/detached_task.h"
#include "common/time/clock.h"
#include "crm/crm_pipelines_controller.h"
#include "crm_domain/entities/record_entities.h"

#include <QSet>
#include <chrono>
#include <functional>
#include <memory>

// What a new search does with the rows on show. `keepRows` (the record lists): they stay until
// the answer replaces them, a failed search keeps them, and clearing the search reloads at once.
// `clearRows` (the record picker): every change waits the pause, then the rows go before the
// search is asked for, so its loading and its failure show instead of the last text's rows.
enum class CrmSearchRule { keepRows, clearRows };

template <class T>
class CrmRecordList {
public:
  static constexpr qint64 kPageSize = 50;
  static constexpr std::chrono::milliseconds kDebounce{350};
  using Fetch =
      std::function<QCoro::Task<Either<CrmRecordsPageEntity<T>>>(CrmRecordsPageUseCaseParams)>;

  CrmRecordList(Fetch fetch, std::function<void()> changed, qint64 perPage = kPageSize,
                CrmSearchRule rule = CrmSearchRule::keepRows)
      : fetch_(std::move(fetch)), changed_(std::move(changed)), perPage_(perPage), rule_(rule) {}
  ~CrmRecordList() { dispose(); }
  CrmRecordList(const CrmRecordList&) = delete;
  CrmRecordList& operator=(const CrmRecordList&) = delete;

  const QList<T>& items() const { return items_; }
  std::optional<qint64> total() const { return total_; }
  std::optional<qint64> next() const { return next_; }
  bool loading() const { return loading_; }
  bool loadingMore() const { return loadingMore_; }
  bool failed() const { return failed_; }
  const QString& query() const { return query_; }
  bool loaded() const { return loaded_; }

  // Loads the first page unless a load was ever started.
  void open() {
    if (!loaded_) detachLogged(load(), "loading a CRM record list");
  }

  QCoro::Task<void> load() {
    loaded_ = true;
    const int generation = ++generation_;
    loading_ = true;
    changed_();
    const std::weak_ptr<bool> alive = alive_;
    const auto answer = co_await fetch_(params(std::nullopt));
    if (alive.expired() || generation != generation_) co_return;
    loading_ = false;
    if (!answer) {
      failed_ = items_.isEmpty();
    } else {
      failed_ = false;
      total_ = answer->count;
      next_ = answer->next;
      items_ = answer->items;
    }
    changed_();
  }

  QCoro::Task<CrmLoadMore> loadMore() {
    if (!next_) co_return CrmLoadMore::noMore;
    if (loading_ || loadingMore_) co_return CrmLoadMore::success;
    const int generation = generation_;
    loadingMore_ = true;
    changed_();
    const std::weak_ptr<bool> alive = alive_;
    const auto answer = co_await fetch_(params(next_));
    if (alive.expired()) co_return CrmLoadMore::failure;
    loadingMore_ = false;
    if (generation != generation_) {
      changed_();
      co_return CrmLoadMore::success;
    }
    if (!answer) {
      changed_();
      co_return CrmLoadMore::failure;
    }
    next_ = answer->next;
    QSet<qint64> shown;
    for (const T& item : items_) shown.insert(item.id);
    for (const T& item : answer->items)
      if (!shown.contains(item.id)) {
        shown.insert(item.id);
        items_ << item;
      }
    changed_();
    co_return next_ ? CrmLoadMore::success : CrmLoadMore::noMore;
  }

  void search(const QString& text) {
    debounce_.reset();
    const QString trimmed = text.trimmed();
    if (rule_ == CrmSearchRule::clearRows) {
      debounce_ = Clock::current().start(kDebounce, false, [this, trimmed] {
        query_ = trimmed;
        items_.clear();
        total_.reset();
        next_.reset();
        failed_ = false;
        detachLogged(load(), "searching a CRM record list");
      });
      return;
    }
    if (trimmed == query_) return;
    if (trimmed.isEmpty()) {
      query_.clear();
      detachLogged(load(), "reloading a CRM record list");
      return;
    }
    debounce_ = Clock::current().start(kDebounce, false, [this, trimmed] {
      query_ = trimmed;
      detachLogged(load(), "searching a CRM record list");
    });
  }

  void dispose() { debounce_.reset(); }

private:
  CrmRecordsPageUseCaseParams params(std::optional<qint64> page) const {
    return CrmRecordsPageUseCaseParams{query_, page, perPage_};
  }

  Fetch fetch_;
  std::function<void()> changed_;
  qint64 perPage_;
  CrmSearchRule rule_;
  QList<T> items_;
  std::optional<qint64> total_, next_;
  bool loading_ = false, loadingMore_ = false, failed_ = false, loaded_ = false;
  QString query_;
  int generation_ = 0;
  std::unique_ptr<ClockTimer> debounce_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
