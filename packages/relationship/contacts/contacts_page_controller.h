#pragma once
// The main page's contacts tab: the three top sections (all contacts, CRM contacts, the member's
// groups with their subgroups) flattened into rows the page draws, the search hits while a search
// found someone, the header's reset button and the group actions. The lists belong to the global
// contacts and search controllers; the page only reads them and reacts to taps.
#include "relationship/view_models/view_items.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/util/variant_rows_model.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

namespace networking {

class ContactsPageController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  // One map per visible row: kind ("section", "group", "contact" or "more"), depth, and the
  // fields that kind draws.
  Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
  // The same rows keyed by their place in the sections ("key"), told to the list row by row: a
  // group that opens, a load-more row that turns to a spinner, its page or a sync keep the list's
  // place and the rows that stay.
  Q_PROPERTY(QAbstractListModel* rowModel READ rowModel CONSTANT)
  Q_PROPERTY(QVariantList searchResults READ searchResults NOTIFY searchChanged)
  Q_PROPERTY(bool showFilter READ showFilter NOTIFY searchChanged)
  Q_PROPERTY(QString headerValue READ headerValue NOTIFY headerChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool groupsLoaded READ groupsLoaded NOTIFY rowsChanged)
  // The contacts and groups are being read again (what a pull waits for).
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY loadingChanged)
public:
  explicit ContactsPageController(QObject* parent = nullptr);

  QVariantList rows() const { return rows_; }
  QAbstractListModel* rowModel() { return &rowModel_; }
  QVariantList searchResults() const;
  bool showFilter() const;
  QString headerValue() const;
  bool loading() const;
  bool refreshing() const;
  bool groupsLoaded() const { return groupsLoaded_; }

  // The first showing: the groups afresh, then the contacts with the search cleared.
  Q_INVOKABLE void start();
  // The tab shown again: the first signal only arms the reload; later ones reload.
  Q_INVOKABLE void visibilityGained();
  // Pull-to-refresh.
  Q_INVOKABLE void refresh();
  // The header's reset button: the search hits go, the button hides and `closeSearch` is emitted
  // so the main page closes its search field.
  Q_INVOKABLE void resetSearch();
  // The filtered list's reset: leaves group multi-selection when it is on.
  Q_INVOKABLE void resetFilter();
  // A section or group header tapped, by row index: "All" and "CRM_CONTACTS" open their picker,
  // the others open or close.
  Q_INVOKABLE void tapHeader(int row);
  // A contact row tapped (by its index in `rows`, or in `searchResults` for a hit): the form for a
  // contact that is not yet a relationship contact, else its relationship page.
  Q_INVOKABLE void tapContact(int row, bool searchHit);
  Q_INVOKABLE void loadMore(int row);
  // A long press on a group header: the edit and remove menu.
  Q_INVOKABLE void groupAction(int row);
  // The contacts tour's third step: opens "my networking" when it is closed and holds anything,
  // folds its first group and gives that group's row (-1 when it holds no group).
  Q_INVOKABLE int validateMyNetworking();
  // Whether "my networking" holds a group, so the tour ends on the subgroup tip.
  Q_INVOKABLE bool hasFirstGroup() const;
  // The header's add-more button: the groups manager.
  Q_INVOKABLE void openGroups();
  // Removes the group behind the row without asking (the menu's "remove").
  void removeGroup(const GroupViewItem& group);

signals:
  void rowsChanged();
  void searchChanged();
  void headerChanged();
  void loadingChanged();
  void closeSearch();
  // The list goes back to its top after a group was removed.
  void scrollToTop();
  // The first group load found a member who has not passed the contacts tour.
  void startTour();

private:
  struct RowRef {
    std::shared_ptr<GroupParentViewItem> section;
    std::optional<CTAItem> more;
    std::optional<ContactViewItem> contact;
  };
  void rebuild();
  void flatten(const std::shared_ptr<GroupParentViewItem>& section, int depth,
               const QString& parentKey);

  QVariantList rows_;
  VariantRowsModel rowModel_;
  QList<RowRef> refs_;
  bool firstVisibility_ = true;
  bool groupsLoaded_ = false;
};

}  // namespace networking
