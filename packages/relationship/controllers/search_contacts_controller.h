#pragma once
// The contact searches of the relationship screens: a filter over the lists the contacts
// controller holds, plus the service's own search for the network lists, without duplicates.
#include "relationship/view_models/view_items.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

namespace networking {

class SearchContactsController : public BaseGetXController {
  Q_OBJECT
public:
  const QList<ContactViewItem>& searchResults() const { return searchResults_; }
  const QList<ContactViewItem>& recentContacts() const { return recentContacts_; }
  void setSearchResults(QList<ContactViewItem> results);
  // A search of another list (the recent contacts) starts: its answer, handed back with the
  // returned number, lands only while no newer search or reset came.
  quint64 startSearch();
  void setSearchResults(quint64 search, QList<ContactViewItem> results);

  // Each search's answer is published only while it is the newest search started.
  QCoro::Task<void> searchContacts(QString text);
  QCoro::Task<void> searchMyNetworkingContacts(QString text);
  void searchCrmContacts(const QString& text);
  QCoro::Task<QList<ContactViewItem>> getContactsUseCase(QString text);
  static QList<ContactViewItem> removeDuplicates(const QList<ContactViewItem>& items);
  static QList<ContactViewItem> localMatches(const QList<ContactViewItem>& from,
                                             const QString& text);
  void initSearchContacts(QList<ContactViewItem> results);
  // Empties the results; an answer still on its way is dropped.
  void resetFiler();
  void getRecentContacts();

signals:
  void searchResultsChanged();
  void recentContactsChanged();

private:
  QCoro::Task<void> searchWithServer(QList<ContactViewItem> local, QString text);
  // "searchContacts" is pending while the newest search waits for the service.
  void markSearching(bool on);

  QList<ContactViewItem> searchResults_;
  QList<ContactViewItem> recentContacts_;
  Subscription recentSubscription_;
  quint64 searchGeneration_ = 0;
  bool searchMarked_ = false;
};

}  // namespace networking
