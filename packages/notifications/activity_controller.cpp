/*
 * Holds the activity feed's state for QML: a fixed list of entries, a filter, a selection, and
 * read marks laid over the entries instead of written into them. QML reads entries as variant maps
 * and calls back with ids, which are looked up in the list before anything changes. A change of
 * filter, selection or marks raises the revision and emits changed; changes of marks also
 * republish the unread total. ActivityPageState creates the controller, registers it under its own
 * tag once the component is complete, and removes it on destruction.
 */
#include "notifications/activity_controller.h"

#include "account/main_app_router.h"
#include "desktop/app_router.h"

ActivityController::ActivityController(QObject* parent)
    : BaseGetXController(parent), items_(sampleActivity()) {}

void ActivityController::onInit() {
  BaseGetXController::onInit();
  // Publishes the starting total, which for the built-in entries is 6 of 11.
  ActivityUnread::instance().setTotal(unreadCount());
}

// The total is set before changed is emitted, so handlers of changed run after it. Once the
// controller is closed, marks still raise the revision and emit, but no longer touch the
// process-wide total.
void ActivityController::marksChanged() {
  ++revision_;
  if (!isClosed()) ActivityUnread::instance().setTotal(unreadCount());
  emit changed();
}

void ActivityController::setFilter(ActivityFilter filter) {
  if (filter == filter_) return;
  filter_ = filter;
  // Raised before the signal, so handlers read the new value. A QML binding that calls
  // visibleRows() is not re-run on account of the call; reading revision as well ties it to
  // changed. The unread total stays as it is, because it counts the entries whatever the filter.
  ++revision_;
  emit changed();
}

void ActivityController::setFilterIndex(int filter) {
  // Indexes 0 to 3 stand for all, calls, mentions and apps; -1 or 4 is dropped without a signal.
  if (filter < int(ActivityFilter::all) || filter > int(ActivityFilter::apps)) return;
  setFilter(ActivityFilter(filter));
}

void ActivityController::setUnreadOnly(bool on) {
  if (on == unreadOnly_) return;
  unreadOnly_ = on;
  ++revision_;
  emit changed();
}

QList<ActivityViewItem> ActivityController::visible() const {
  QList<ActivityViewItem> shown;
  // The list's order is kept. With the unread-only switch on, selecting an entry marks it read, so
  // it leaves this result while selected() still returns it.
  for (const auto& item : items_)
    if (item.matches(filter_) && (!unreadOnly_ || isUnread(item))) shown.append(item);
  return shown;
}

// The pointer leads into items_ and holds only while that list is unchanged. The first match wins,
// so ids have to be unique.
const ActivityViewItem* ActivityController::find(const QString& id) const {
  for (const auto& item : items_)
    if (item.id == id) return &item;
  return nullptr;
}

std::optional<ActivityViewItem> ActivityController::selected() const {
  if (!selectedId_) return std::nullopt;
  if (const auto* item = find(*selectedId_)) return *item;
  return std::nullopt;
}

// A local unread mark wins, then a local read mark, then the flag the entry came with. For
// example, "c3" came read: toggled once it enters unreadIds_ and is unread, toggled again it moves
// to readIds_ and is read.
bool ActivityController::isUnread(const ActivityViewItem& item) const {
  if (unreadIds_.contains(item.id)) return true;
  return item.unread && !readIds_.contains(item.id);
}

int ActivityController::unreadCount(ActivityFilter filter) const {
  int count = 0;
  for (const auto& item : items_)
    if (item.matches(filter) && isUnread(item)) ++count;
  return count;
}

// Moves the id between the sets so that it is never in both. It neither publishes nor emits; the
// caller ends with marksChanged().
void ActivityController::markRead(const QString& id) {
  unreadIds_.remove(id);
  readIds_.insert(id);
}

void ActivityController::select(const ActivityViewItem& item) {
  selectedId_ = item.id;
  markRead(item.id);
  marksChanged();
}

void ActivityController::toggleRead(const ActivityViewItem& item) {
  if (isUnread(item)) {
    markRead(item.id);
  } else {
    // An entry that came read can be marked unread too.
    readIds_.remove(item.id);
    unreadIds_.insert(item.id);
  }
  marksChanged();
}

void ActivityController::markAllAsRead() {
  unreadIds_.clear();
  // Entries hidden by the filter are marked too, so the total falls to 0.
  for (const auto& item : items_) readIds_.insert(item.id);
  marksChanged();
}

void ActivityController::select(const QString& id) {
  // An unknown id leaves the selection and marks alone and emits nothing.
  if (const auto* item = find(id)) select(*item);
}

void ActivityController::toggleRead(const QString& id) {
  if (const auto* item = find(id)) toggleRead(*item);
}

int ActivityController::unreadCountFor(int filter) const {
  if (filter < int(ActivityFilter::all) || filter > int(ActivityFilter::apps)) return 0;
  return unreadCount(ActivityFilter(filter));
}

QVariantMap ActivityController::rowOf(const ActivityViewItem& item) const {
  // The "unread" value takes the local marks into account, unlike the entry's own flag. With
  // nothing selected, the empty optional equals no id, so "selected" is false in every row.
  return {{QStringLiteral("id"), item.id},
          {QStringLiteral("source"), int(item.source)},
          {QStringLiteral("sourceLabel"), activitySourceLabel(item.source)},
          {QStringLiteral("kind"), int(item.kind)},
          {QStringLiteral("kindColor"), activityKindColor(item.kind)},
          {QStringLiteral("period"), int(item.period)},
          {QStringLiteral("time"), item.time},
          {QStringLiteral("title"), item.title},
          {QStringLiteral("subtitle"), item.subtitle},
          {QStringLiteral("person"), item.person},
          {QStringLiteral("initials"), item.initials},
          {QStringLiteral("colour"), item.colour},
          {QStringLiteral("count"), item.count},
          {QStringLiteral("unread"), isUnread(item)},
          {QStringLiteral("selected"), selectedId_ == item.id}};
}

QVariantList ActivityController::visibleRows() const {
  QVariantList rows;
  for (const auto& item : visible()) rows.append(rowOf(item));
  return rows;
}

QVariantMap ActivityController::selectedEntry() const {
  const auto item = selected();
  if (!item) return {};
  QVariantMap entry = rowOf(*item);
  QVariantList calls;
  int missed = 0;
  for (const auto& c : item->calls) {
    // A noAnswer call does not count as missed: "c4" has one call of each type and gives 1.
    if (c.type == CallLogType::missed) ++missed;
    calls.append(QVariantMap{{QStringLiteral("type"), int(c.type)},
                             {QStringLiteral("video"), c.video},
                             {QStringLiteral("time"), c.time},
                             {QStringLiteral("duration"), c.duration}});
  }
  entry.insert(QStringLiteral("calls"), calls);
  entry.insert(QStringLiteral("missed"), missed);
  entry.insert(QStringLiteral("conversation"), item->conversation);
  QVariantList thread;
  for (const auto& m : item->thread)
    thread.append(QVariantMap{{QStringLiteral("initials"), m.initials},
                              {QStringLiteral("colour"), m.colour},
                              {QStringLiteral("author"), m.author},
                              {QStringLiteral("time"), m.time},
                              {QStringLiteral("text"), m.text},
                              {QStringLiteral("highlighted"), m.highlighted}});
  entry.insert(QStringLiteral("thread"), thread);
  // Takes the text before the first space, so a group is cut as well: "Sales team" gives "Sales".
  entry.insert(QStringLiteral("firstName"), item->person.section(QLatin1Char(' '), 0, 0));
  // Without a record the "record" key is absent, and "field", "oldValue" and "newValue" exist only
  // when "hasChange" is true, so QML has to check first.
  if (item->record) {
    const auto& r = *item->record;
    QVariantList facts, actions;
    for (const auto& [label, value] : r.facts)
      facts.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}});
    for (const auto a : r.actions) actions.append(activityActionKey(a));
    QVariantMap record{{QStringLiteral("reference"), r.reference},
                       {QStringLiteral("title"), r.title},
                       {QStringLiteral("description"), r.description},
                       {QStringLiteral("hasChange"), r.change.has_value()},
                       {QStringLiteral("facts"), facts},
                       {QStringLiteral("actions"), actions}};
    if (r.change) {
      record.insert(QStringLiteral("field"), r.change->field);
      record.insert(QStringLiteral("oldValue"), r.change->oldValue);
      record.insert(QStringLiteral("newValue"), r.change->newValue);
    }
    entry.insert(QStringLiteral("record"), record);
  }
  return entry;
}

// The controller exists from construction on, so the constant property is valid before the
// component completes. It gets no QObject parent, because the shared pointer owns it and a parent
// would delete it a second time.
ActivityPageState::ActivityPageState(QObject* parent)
    : QObject(parent), controller_(std::make_shared<ActivityController>()) {}

ActivityPageState::~ActivityPageState() {
  // An empty tag means componentComplete() never ran and nothing was registered.
  if (!tag_.isEmpty()) ControllerRegistry::instance().remove<ActivityController>(tag_);
}

void ActivityPageState::componentComplete() {
  // The object's address keeps the tags of pages that live at the same time apart; address 0x5a0
  // would give "activity:5a0".
  tag_ = QStringLiteral("activity:") + QString::number(reinterpret_cast<quintptr>(this), 16);
  ControllerRegistry::instance().put<ActivityController>(controller_, tag_);
}

void ActivityController::openSettings() const { MainAppRouter::openNotificationSettingsSheet(); }

void ActivityController::showComingSoon() const {
  AppRouter::showSnackBar(QStringLiteral("coming_soon"));
}

void ActivityController::openNotifications() const { MainAppRouter::openNotificationsPage(); }

#include "moc_activity_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
