#pragma once
// The network's home: the four progress cards from the home summary, the reminders card with its
// three tabs, suggested people and recently contacted people. The lists belong to the global
// controllers; the home reads them and redraws when they change.
#include "relationship/view_models/view_items.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QVariantList>

namespace networking {

// A reminder list as the home and the reminder pages draw it: the CRM contacts a relationship
// link chose take its place while there are any; else the search hits when it lists them; else
// nothing while the member's network is empty; else its first `limit` contacts (all when
// negative).
QList<ContactViewItem> relationshipList(const QList<ContactViewItem>& contacts, int limit,
                                        bool searching, const QList<ContactViewItem>& chosen,
                                        bool networkEmpty);

class HomeController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList progressCards READ progressCards NOTIFY progressCardsChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
  Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
  Q_PROPERTY(QVariantList missed READ missed NOTIFY listsChanged)
  Q_PROPERTY(QVariantList upcoming READ upcoming NOTIFY listsChanged)
  Q_PROPERTY(QVariantList thisWeek READ thisWeek NOTIFY listsChanged)
  Q_PROPERTY(QVariantList recent READ recent NOTIFY listsChanged)
  Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY listsChanged)
  Q_PROPERTY(QVariantList searchResults READ searchResults NOTIFY listsChanged)
  Q_PROPERTY(bool isSearch READ isSearch NOTIFY listsChanged)
  // The whole lists, for the reminder sheets.
  Q_PROPERTY(QVariantList missedAll READ missedAll NOTIFY listsChanged)
  Q_PROPERTY(QVariantList upcomingAll READ upcomingAll NOTIFY listsChanged)
  Q_PROPERTY(QVariantList thisWeekAll READ thisWeekAll NOTIFY listsChanged)
  Q_PROPERTY(QVariantList recentAll READ recentAll NOTIFY listsChanged)
  Q_PROPERTY(bool remindersLoading READ remindersLoading NOTIFY remindersLoadingChanged)
  Q_PROPERTY(bool addContactPulse READ addContactPulse NOTIFY addContactPulseChanged)
public:
  explicit HomeController(QObject* parent = nullptr);

  QVariantList progressCards() const { return progressCards_; }
  bool loaded() const { return loaded_; }
  int selectedTab() const { return selectedTab_; }
  QVariantList missed() const;
  QVariantList upcoming() const;
  QVariantList thisWeek() const;
  QVariantList recent() const;
  QVariantList suggestions() const;
  QVariantList searchResults() const;
  bool isSearch() const { return isSearch_; }
  QVariantList missedAll() const;
  QVariantList upcomingAll() const;
  QVariantList thisWeekAll() const;
  QVariantList recentAll() const;
  bool remindersLoading() const;
  bool addContactPulse() const;

  // After the first frame: the summary, then the cards and the sections.
  Q_INVOKABLE void initItems();
  // Pull-to-refresh: the contacts and the reminder lists again; the cards stay as they are.
  Q_INVOKABLE void refreshItems();
  Q_INVOKABLE void changeTabIndex(int index);
  // A progress card: the progress page, only while a summary is held.
  Q_INVOKABLE bool openProgress();
  // A section header's view-all button, by its section.
  Q_INVOKABLE void viewAll(const QString& section);
  Q_INVOKABLE void markOnboardingPassed();
  // A suggested person, by its place in `suggestions`: the add-contact sheet filled with them.
  Q_INVOKABLE void openSuggestion(int index);
  // The all-reminders sheet's search: the member's own contacts matching the text, shown in every
  // tab while the search lasts; clearing ends it.
  Q_INVOKABLE void searchReminders(const QString& text);
  Q_INVOKABLE void clearSearch();
  // The recent sheet's search: the recently contacted people matching the text (in lower case).
  // Once the member has typed, the sheet keeps showing the search's results.
  Q_INVOKABLE void searchRecent(const QString& text);
  // Reloads the tutorial flags; the page then runs its tour unless only a refresh was asked for.
  Q_INVOKABLE void initOnboarding(bool onlyRefresh);

  QCoro::Task<void> load();

signals:
  void progressCardsChanged();
  void loadedChanged();
  void selectedTabChanged();
  void listsChanged();
  void remindersLoadingChanged();
  void addContactPulseChanged();

private:
  void buildCards();

  QVariantList progressCards_;
  bool loaded_ = false;
  int selectedTab_ = 0;
  bool isSearch_ = false;
};

}  // namespace networking
