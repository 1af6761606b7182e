#pragma once
// The launcher page's state beside its AppLauncher: the search over the tiles' translated names,
// the tiles of each tab, the workspace name under the title (loaded when the page starts and again
// after an organisation switch) and whether the applications are still loading.
#include "common/stream.h"
#include "workspace/launcher/app_launcher.h"

#include <QtQml/qqml.h>
#include <QObject>
#include <QPointer>

class SuperHomeController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(AppLauncher* launcher READ launcher WRITE setLauncher NOTIFY launcherChanged)
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
  // One switch for every launcher page: while it is on the list form shows its search row.
  Q_PROPERTY(bool isSearching READ isSearching WRITE setSearching NOTIFY isSearchingChanged)
  // The visible tiles: every tile whose translated name contains the search text.
  Q_PROPERTY(QVariantList visibleItems READ visibleItems NOTIFY visibleChanged)
  // Per tab (all, pinned, more, not set up): the number of visible tiles.
  Q_PROPERTY(QVariantList tabCounts READ tabCounts NOTIFY visibleChanged)
  Q_PROPERTY(QString workspaceName READ workspaceName NOTIFY workspaceNameChanged)
  // "getApps" is pending; and so while no application is known yet.
  Q_PROPERTY(bool appsLoading READ appsLoading NOTIFY loadingChanged)
  Q_PROPERTY(bool placeholderShown READ placeholderShown NOTIFY loadingChanged)

public:
  explicit SuperHomeController(QObject* parent = nullptr);
  ~SuperHomeController() override;

  AppLauncher* launcher() const { return launcher_; }
  void setLauncher(AppLauncher* launcher);
  QString searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  static bool isSearching();
  static void setSearching(bool on);

  QList<AppViewItem> visibleApps() const;
  QVariantList visibleItems() const;
  QVariantList tabCounts() const;
  QString workspaceName() const;
  bool appsLoading() const;
  bool placeholderShown() const;

  // The visible tiles of one tab: 0 is every section, 1 to 3 the sections in order.
  Q_INVOKABLE QVariantList tabItems(int tab) const;
  // The tiles of one section among the given ones (a tab's, as tabItems gives them).
  Q_INVOKABLE QVariantList sectionItems(const QVariantList& items, int section) const;
  // A pull on any tab: the profile and the applications are synchronised in the background.
  Q_INVOKABLE void refresh();
  // The customise button.
  Q_INVOKABLE void customize();

signals:
  void launcherChanged();
  void searchTextChanged();
  void isSearchingChanged();
  void visibleChanged();
  void workspaceNameChanged();
  void loadingChanged();

private:
  QPointer<AppLauncher> launcher_;
  QString searchText_;
  Subscription bus_;
};
