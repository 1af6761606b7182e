/*
 * Turns the people, companies and leads lists of a CrmContactsController into display maps for
 * QML. componentComplete puts a controller of the model's own into the ControllerRegistry and
 * opens the chosen list; until then the getters answer with defaults. Afterwards each change of
 * the controller is passed on as the model's own `changed`, which makes QML read the getters again
 * and lets refreshRowModel decide whether the ListView needs new rows. Rows are built per record,
 * cached by id, and for people and companies put under letter headers. Taps go the other way, to
 * the controller, the router or CrmRecordActions.
 */
#include "crm/records/crm_records_qml.h"

#include "common/detached_task.h"
#include "common/graphemes.h"
#include "crm/avatars/crm_avatars.h"
#include "crm/crm_format.h"
#include "crm/records/crm_record_actions.h"
#include "ui_kit/controllers/base/controller.h"
#include "ui_kit/widgets/mini_app/mini_app_tint.h"

#include <QLocale>

namespace {
// Trims the parts and drops the blank ones, so no separator is left hanging: "" and "Riga" joined
// by ", " give "Riga", and no usable part at all gives an empty string.
QString joined(const QStringList& parts, const QString& separator) {
  QStringList kept;
  for (const QString& p : parts)
    if (!p.trimmed().isEmpty()) kept << p.trimmed();
  return kept.join(separator);
}

QVariantMap avatar(const QString& name, const QString& colorKey, const QString& photo,
                   bool square) {
  return {{"name", name}, {"colorKey", colorKey}, {"photo", photo}, {"square", square}};
}

QVariantMap clientChip() {
  return {{"label", QStringLiteral("Client")},
          {"background", MiniAppTints::green.background},
          {"foreground", MiniAppTints::green.foreground}};
}

// The status colour is used in full for the text and at 14% opacity behind it, so one stored
// colour gives both. A missing colour, or one crmHexColor can't read, falls back to the slate
// tint.
QVariantMap statusChip(const QString& name, const std::optional<QString>& colorText) {
  if (const auto color = crmHexColor(colorText)) {
    QColor pale = *color;
    pale.setAlphaF(0.14f);
    return {{"label", name}, {"background", pale}, {"foreground", *color}};
  }
  return {{"label", name},
          {"background", MiniAppTints::slate.background},
          {"foreground", MiniAppTints::slate.foreground}};
}

// The one shape shared by the three kinds of row. `groupText` repeats the title, so the letter a
// row is filed under follows what is shown, including a title made up for a nameless person. A
// missing phone or email becomes an empty string.
QVariantMap row(const char* kind, qint64 id, const QString& title, const QString& subtitle,
                QVariantMap face, QVariant chip, const std::optional<QString>& phone,
                const std::optional<QString>& email, QStringList actions) {
  return {{"kind", QLatin1String(kind)},
          {"id", id},
          {"title", title},
          {"subtitle", subtitle},
          {"avatar", face},
          {"chip", chip},
          {"phone", phone.value_or(QString())},
          {"email", email.value_or(QString())},
          {"actions", actions},
          {"groupText", title}};
}

QString opt(const std::optional<QString>& text) { return text.value_or(QString()); }
}  // namespace

CrmContactsModel::CrmContactsModel(QObject* parent) : QObject(parent) {}

// The controller exists only once componentComplete has run; a model destroyed before that has
// nothing registered to remove.
CrmContactsModel::~CrmContactsModel() {
  if (controller_) ControllerRegistry::instance().remove<CrmContactsController>(tag_);
}

void CrmContactsModel::componentComplete() {
  // The object's address keeps the tag different for each live model, so two pages open at once
  // don't share a controller.
  tag_ = QStringLiteral("crm_contacts_") + QString::number(quintptr(this));
  controller_ = ControllerRegistry::instance().put(std::make_shared<CrmContactsController>(), tag_);
  connect(controller_.get(), &CrmContactsController::changed, this, &CrmContactsModel::changed);
  // Hooked to the model's own signal and not the controller's, so a `changed` emitted here, as in
  // selectType, brings the row model up to date too.
  connect(this, &CrmContactsModel::changed, this, &CrmContactsModel::refreshRowModel);
  controller_->open(type_);
  emit changed();
}

// Before completion the value is only stored, for componentComplete to open; later it goes through
// selectType, which loads the list. Out-of-range numbers are clamped: 7 becomes 2.
void CrmContactsModel::setType(int type) {
  if (type == int(type_)) return;
  if (controller_) {
    selectType(type);
    return;
  }
  type_ = CrmRecordType(std::clamp(type, 0, 2));
  emit changed();
}

QString CrmContactsModel::label(CrmRecordType type) {
  switch (type) {
    case CrmRecordType::companies:
      return QStringLiteral("Companies");
    case CrmRecordType::leads:
      return QStringLiteral("Leads");
    case CrmRecordType::people:
      break;
  }
  return QStringLiteral("Contacts");
}

QVariantList CrmContactsModel::tabs() const {
  QVariantList out;
  for (auto type : {CrmRecordType::people, CrmRecordType::companies, CrmRecordType::leads}) {
    // Stays unset until the list knows its total, which leaves the tab's count blank instead of
    // showing 0. A known total is written by the locale, 1234 as "1,234" in US English.
    std::optional<qint64> total;
    if (controller_) {
      auto& c = *controller_;
      total = type == CrmRecordType::people      ? c.people().total()
              : type == CrmRecordType::companies ? c.companies().total()
                                                 : c.leads().total();
    }
    out << QVariantMap{{"label", label(type)},
                       {"count", total ? QLocale().toString(*total) : QString()}};
  }
  return out;
}

QString CrmContactsModel::searchHint() const {
  return QStringLiteral("Search ") + label(type_).toLower();
}

QString CrmContactsModel::state() const {
  if (!controller_) return QStringLiteral("loading");
  auto& c = *controller_;
  // The order of the checks matters. Rows win over everything, so a reload or a failure with rows
  // present keeps them on screen. An empty list that hasn't loaded yet counts as "loading", so
  // "none" appears only after an answer.
  auto of = [](const auto& list) {
    if (!list.items().isEmpty()) return QStringLiteral("rows");
    if (list.loading() || !list.loaded()) return QStringLiteral("loading");
    if (list.failed()) return QStringLiteral("failed");
    return QStringLiteral("none");
  };
  switch (type_) {
    case CrmRecordType::companies:
      return of(c.companies());
    case CrmRecordType::leads:
      return of(c.leads());
    case CrmRecordType::people:
      break;
  }
  return of(c.people());
}

// Meant for the "failed" and "none" states. An empty leads list reads "No leads match." while a
// search is set and "No leads yet." without one.
QString CrmContactsModel::stateText() const {
  const QString noun = label(type_).toLower();
  if (state() == QLatin1String("failed")) return QStringLiteral("Couldn't load the ") + noun;
  const bool searching = controller_ && !controller_->query(type_).isEmpty();
  return QStringLiteral("No ") + noun +
         (searching ? QStringLiteral(" match.") : QStringLiteral(" yet."));
}

QVariantMap CrmContactsModel::personRow(const CrmContactListItemEntity& p) {
  // A person without a name is titled by id, 42 as "#42", which also files the row under "#".
  const QString title = p.name().isEmpty() ? '#' + QString::number(p.id) : p.name();
  QString subtitle = joined({opt(p.jobTitle), opt(p.companyName)}, QStringLiteral(" · "));
  // Email, or else phone, stands in only when both job title and company are blank.
  if (subtitle.isEmpty()) subtitle = p.email ? *p.email : opt(p.phone);
  return row("person", p.id, title, subtitle,
             avatar(title, QString::number(p.id), opt(p.avatarUrl), false),
             p.isClient ? QVariant(clientChip()) : QVariant(), p.phone, p.email,
             {QStringLiteral("call"), QStringLiteral("whatsapp")});
}

QVariantMap CrmContactsModel::companyRow(const CrmCompanyListItemEntity& c) {
  // City and country are joined first, so the comma stays inside the place: "Retail · Riga,
  // Latvia", or just "Latvia" when industry and city are missing.
  const QString place = joined({opt(c.city), opt(c.countryName)}, QStringLiteral(", "));
  return row("company", c.id, c.name, joined({opt(c.industryName), place}, QStringLiteral(" · ")),
             avatar(c.name, QStringLiteral("company:") + QString::number(c.id), QString(), true),
             c.isClient ? QVariant(clientChip()) : QVariant(), c.phone, c.email,
             {QStringLiteral("call"), QStringLiteral("email")});
}

QVariantMap CrmContactsModel::leadRow(const CrmLeadListItemEntity& l) {
  QStringList parts;
  // A part equal to the lead's name is left out, since the title already shows it: lead "Anna"
  // with contact "Anna" and source "Web" gets the subtitle "Web".
  for (const auto& part : {l.contactName, l.companyName, l.sourceName})
    if (part && *part != l.name) parts << *part;
  return row("lead", l.id, l.name, joined(parts, QStringLiteral(" · ")),
             avatar(l.name, QStringLiteral("lead:") + QString::number(l.id), QString(), false),
             l.statusName ? QVariant(statusChip(*l.statusName, l.statusColor)) : QVariant(),
             l.phone, std::nullopt, {QStringLiteral("call"), QStringLiteral("whatsapp")});
}

QString CrmContactsModel::groupKey(const QVariantMap& row) {
  const QString text = row.value(QStringLiteral("groupText")).toString().trimmed();
  return text.isEmpty() ? QStringLiteral("#") : firstGrapheme(text, LetterCase::upper);
}

QVariantList CrmContactsModel::grouped(const QList<QVariantMap>& rows) {
  QList<std::pair<QString, QVariantMap>> keyed;
  keyed.reserve(rows.size());
  for (const auto& r : rows) keyed.emplaceBack(groupKey(r), r);
  return grouped(keyed);
}

// Collects equal keys even when they aren't adjacent, keeping list order inside a group: keys A,
// B, A give header A, its two rows, header B, its row. A later page can therefore add rows to an
// earlier group.
QVariantList CrmContactsModel::grouped(const QList<std::pair<QString, QVariantMap>>& keyed) {
  QList<QString> keys;
  QList<QVariantList> groups;
  QHash<QString, qsizetype> where;
  for (const auto& [key, row] : keyed) {
    auto at = where.constFind(key);
    if (at == where.cend()) {
      // `keys` and `groups` run in parallel. The index is taken before the key is appended, so it
      // is the place both new entries are about to get.
      at = where.insert(key, keys.size());
      keys << key;
      groups.emplaceBack();
    }
    groups[*at] << row;
  }
  QVariantList out;
  out.reserve(keyed.size() + keys.size());
  for (qsizetype i = 0; i < keys.size(); ++i) {
    out << QVariantMap{{"kind", QStringLiteral("header")}, {"title", keys[i]}};
    // Appends the group's rows one by one, not as a nested list, so headers and rows end up side
    // by side in a flat list.
    out << groups[i];
  }
  return out;
}

namespace {
// The record's row and group key, built again only when the record changed since.
template <class Entity>
const CrmContactsModel::CachedRow<Entity>& cachedRow(CrmContactsModel::RowCache<Entity>& cache,
                                                     const Entity& record,
                                                     QVariantMap (*make)(const Entity&)) {
  // The whole record is compared, not just its id, so an edited record gets a new row, which
  // replaces the old entry. The returned reference points into the hash and may dangle after the
  // next insert: copy from it before calling again.
  const auto kept = cache.constFind(record.id);
  if (kept != cache.cend() && kept->record == record) return *kept;
  QVariantMap row = make(record);
  QString group = CrmContactsModel::groupKey(row);
  return *cache.insert(record.id, {record, std::move(row), std::move(group)});
}

// A list's rows under their letters.
template <class Entity>
QVariantList groupedRows(const QList<Entity>& items, CrmContactsModel::RowCache<Entity>& cache,
                         QVariantMap (*make)(const Entity&)) {
  QList<std::pair<QString, QVariantMap>> keyed;
  keyed.reserve(items.size());
  for (const auto& item : items) {
    const auto& cached = cachedRow(cache, item, make);
    keyed.emplaceBack(cached.group, cached.row);
  }
  return CrmContactsModel::grouped(keyed);
}

// What a list's rows are built from: its records' storage, their number, the first and last id.
template <class List>
QVariantList sourceOf(const List& list, CrmRecordType type) {
  // Five values that can be compared without walking the records. The ids are 0 for an empty list,
  // which has no first or last item to read.
  const auto& items = list.items();
  return {int(type), quintptr(items.constData()), qint64(items.size()),
          items.isEmpty() ? qint64(0) : items.first().id,
          items.isEmpty() ? qint64(0) : items.last().id};
}
}  // namespace

QVariantList CrmContactsModel::rows() const {
  if (!controller_) return {};
  auto& c = *controller_;
  switch (type_) {
    case CrmRecordType::people:
      return groupedRows(c.people().items(), peopleRows_, &CrmContactsModel::personRow);
    case CrmRecordType::companies:
      return groupedRows(c.companies().items(), companyRows_, &CrmContactsModel::companyRow);
    case CrmRecordType::leads:
      break;
  }
  // Leads stay flat, in the controller's order; their cached group is not used.
  QVariantList leads;
  leads.reserve(c.leads().items().size());
  for (const auto& l : c.leads().items())
    leads << cachedRow(leadRows_, l, &CrmContactsModel::leadRow).row;
  return leads;
}

void CrmContactsModel::refreshRowModel() {
  // Stays empty unless there are rows to show, so leaving the "rows" state clears the model once
  // and later changes return early. A real source has five entries and never equals the empty one.
  QVariantList from;
  if (controller_ && state() == QLatin1String("rows")) {
    auto& c = *controller_;
    from = type_ == CrmRecordType::people      ? sourceOf(c.people(), type_)
           : type_ == CrmRecordType::companies ? sourceOf(c.companies(), type_)
                                               : sourceOf(c.leads(), type_);
  }
  if (from == shownFrom_) return;
  shownFrom_ = from;
  rowModel_.setRows(from.isEmpty() ? QVariantList() : rows());
}

// True while any of the three lists fetches a next page, shown or not; `loading` and `hasMore`
// look at the shown list alone.
bool CrmContactsModel::loadingMore() const {
  if (!controller_) return false;
  auto& c = *controller_;
  return c.people().loadingMore() || c.companies().loadingMore() || c.leads().loadingMore();
}

bool CrmContactsModel::loading() const {
  if (!controller_) return false;
  return controller_->loading(type_);
}

bool CrmContactsModel::hasMore() const {
  if (!controller_) return false;
  auto& c = *controller_;
  switch (type_) {
    case CrmRecordType::companies:
      return c.companies().next().has_value();
    case CrmRecordType::leads:
      return c.leads().next().has_value();
    case CrmRecordType::people:
      break;
  }
  return c.people().next().has_value();
}

void CrmContactsModel::selectType(int type) {
  // Set first, because both controller calls below act on the new type. The search is emptied
  // before the list is opened, so that it doesn't open with an old query.
  type_ = CrmRecordType(std::clamp(type, 0, 2));
  if (controller_) {
    controller_->search(type_, QString());
    controller_->open(type_);
  }
  emit changed();
}

void CrmContactsModel::search(const QString& text) {
  if (controller_) controller_->search(type_, text);
}

void CrmContactsModel::reload() {
  if (controller_) detachLogged(controller_->load(type_), "reloading CRM records");
}

void CrmContactsModel::loadMore() { detachLogged(runLoadMore(), "more CRM records"); }

QCoro::Task<void> CrmContactsModel::runLoadMore() {
  // The footer can reach the end while the page is still being made: it waits for an answer, and
  // there is nothing more yet (the first page, when it has a next one, starts it over).
  if (!controller_) {
    emit loadMoreDone(QStringLiteral("noMore"));
    co_return;
  }
  // The page can be closed while the load is awaited. After the await, `self` must be checked
  // before any member is touched or a signal emitted.
  QPointer<CrmContactsModel> self(this);
  const CrmLoadMore outcome = co_await controller_->loadMore(type_);
  if (!self) co_return;
  emit loadMoreDone(outcome == CrmLoadMore::success  ? QStringLiteral("success")
                    : outcome == CrmLoadMore::noMore ? QStringLiteral("noMore")
                                                     : QStringLiteral("failure"));
}

// Takes the `kind` written into each row; "person", like any other unknown text, ends in the last
// branch and opens a contact.
void CrmContactsModel::open(const QString& kind, qint64 id) {
  if (kind == QLatin1String("company"))
    detachLogged(CrmAppRouter::openCompanyPage(id), "a CRM company");
  else if (kind == QLatin1String("lead"))
    detachLogged(CrmAppRouter::openLeadPage(id), "a CRM lead");
  else
    detachLogged(CrmAppRouter::openContactPage(id), "a CRM contact");
}

// These three use no controller, so they work whatever state the lists are in.
void CrmContactsModel::call(const QString& phone) { CrmRecordActions::call(phone); }
void CrmContactsModel::whatsApp(const QString& phone) { CrmRecordActions::whatsApp(phone); }
void CrmContactsModel::email(const QString& address) { CrmRecordActions::email(address); }

#include "moc_crm_records_qml.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
