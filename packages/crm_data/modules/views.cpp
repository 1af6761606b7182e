/*
 * Reads and writes a member's saved CRM views through the view-settings endpoints. Reading takes
 * the configuration object of the resolved answer, keeps the entries whose keys start with "view:"
 * and orders them by creation time. Saving reads the member's id first, then posts one such entry
 * under a fresh UUID key and looks for that key in the answer. Both repository calls turn an
 * exception into the left side of their result. The kept owner id is the state shared between
 * saves, and it is bound to the organisation and token it was read under.
 */
#include "crm_data/modules/views.h"

#include "crm_data/models/crm_json.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <algorithm>

namespace {
const QString kSurface = QStringLiteral("filters");

// A null or unreadable time gives none instead of a failure, so a bad date costs a view its date
// and not its place in the list.
std::optional<QDateTime> viewTime(const Json& value) {
  if (value.is_null()) return std::nullopt;
  QDateTime parsed = QDateTime::fromString(textForm(value), Qt::ISODateWithMs);
  if (!parsed.isValid()) parsed = QDateTime::fromString(textForm(value), Qt::ISODate);
  if (!parsed.isValid()) return std::nullopt;
  return parsed.toLocalTime();
}
}  // namespace

QCoro::Task<Json> CrmViewsApiService::getResolved(QString surface, QString entity) {
  QueryList query{{QStringLiteral("surface"), surface}, {QStringLiteral("entity"), entity}};
  co_return co_await caller_.untyped("GET", QStringLiteral("view-settings/resolved"),
                                     std::move(query));
}

QCoro::Task<Json> CrmViewsApiService::save(Json body) {
  co_return co_await caller_.untyped("POST", QStringLiteral("view-settings/save"), {},
                                     std::move(body));
}

QCoro::Task<Json> CrmViewsApiService::getProfile() {
  co_return co_await caller_.untyped("GET", QStringLiteral("users/profile"));
}

std::optional<CrmSavedViewEntity> crmViewOf(const QString& key, const Json& value) {
  if (!value.is_object()) return std::nullopt;
  CrmSavedViewEntity view;
  view.key = key;
  const Json& name = crmMember(value, "name");
  view.name = name.is_null() ? QString() : textForm(name).trimmed();
  // A null name and one made of spaces both arrive here empty, so "  " is shown as "Untitled
  // view".
  if (view.name.isEmpty()) view.name = QStringLiteral("Untitled view");
  const Json& filters = crmMember(value, "filters");
  // Starting from an empty object means filters that are null or a list still leave an object to
  // look keys up in.
  view.filters = Json::object();
  if (filters.is_object())
    for (auto it = filters.begin(); it != filters.end(); ++it) view.filters[it.key()] = it.value();
  view.createdAt = viewTime(crmMember(value, "created_at"));
  return view;
}

QList<CrmSavedViewEntity> crmViewsOf(const Json& answer) {
  const Json& config = crmMember(answer, "config");
  if (!config.is_object()) return {};
  QList<CrmSavedViewEntity> views;
  for (auto it = config.begin(); it != config.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    // The same configuration object may hold entries that are not views; they are passed over, as
    // are "view:" entries that are not objects.
    if (!key.startsWith(QLatin1String("view:"))) continue;
    if (auto view = crmViewOf(key, it.value())) views << *view;
  }
  // Undated views count as made at the start of year 0: after every dated one.
  const QDateTime undated(QDate(0, 1, 1), QTime(0, 0));
  return crmStableSorted(views, [&](const CrmSavedViewEntity& a, const CrmSavedViewEntity& b) {
    return a.createdAt.value_or(undated) > b.createdAt.value_or(undated);
  });
}

QString crmUuidV4() {
  std::array<quint32, 4> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  QByteArray bytes(reinterpret_cast<const char*>(words.data()), 16);
  // The low half of the byte stays random and the high half becomes the version: 0xAB turns into
  // 0x4B.
  bytes[6] = char((bytes[6] & 0x0F) | 0x40);
  // The top two bits become 10, the UUID variant, so this group starts with 8, 9, a or b: 0xFF
  // turns into 0xBF.
  bytes[8] = char((bytes[8] & 0x3F) | 0x80);
  const QString hex = QString::fromLatin1(bytes.toHex());
  return hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-' +
         hex.mid(20, 12);
}

// The callback holds a bare `this`. memberEnd_ is declared last and so destroyed first, while
// owner_ still exists.
CrmViewsRepositoryImpl::CrmViewsRepositoryImpl(std::shared_ptr<CrmViewsApiService> api,
                                               std::shared_ptr<AuthSession> session)
    : api_(std::move(api)), session_(std::move(session)) {
  // The next member must never be saved under this member's id.
  memberEnd_ = MemberLifetime::instance().add(QStringLiteral("CRM views' owner"),
                                              [this](MemberEnd) { owner_.reset(); });
}

// The line break keeps the two parts apart: "a" with "bc" must not equal "ab" with "c". Without a
// session the text is the same each time, so only a member end drops the kept id.
QString CrmViewsRepositoryImpl::whoseNow() const {
  if (!session_) return {};
  const auto app = session_->getAppByName(QStringLiteral("crm"));
  return session_->organizationId.value_or(QString()) + '\n' + (app ? app->appToken : QString());
}

QCoro::Task<std::optional<qint64>> CrmViewsRepositoryImpl::ownerId() {
  // Taken before the request, because the session can change while the coroutine is suspended.
  const QString whose = whoseNow();
  if (owner_ && owner_->whose != whose) owner_.reset();
  // Asked on every save; read only while no id is kept.
  const Json profile = co_await api_->getProfile();
  if (owner_ && owner_->id) co_return std::optional<qint64>(owner_->id);
  std::optional<qint64> id;
  if (profile.is_object()) id = lenientCrmInt(crmMember(profile, "id"));
  // The id is kept only if the session still matches the text taken at the start. A profile
  // without a readable id keeps nothing, so the next save reads it again.
  if (id && whoseNow() == whose) owner_ = KeptOwner{id, whose};
  co_return id;
}

CrmResult<QList<CrmSavedViewEntity>> CrmViewsRepositoryImpl::getViews(QString entity) {
  try {
    const Json answer = co_await api_->getResolved(kSurface, entity);
    co_return crmViewsOf(answer);
  } catch (...) {
    co_return left(
        crmFailure(QStringLiteral("getViews"), std::current_exception(), CrmLogForm::withBody));
  }
}

CrmResult<CrmSavedViewEntity> CrmViewsRepositoryImpl::saveView(QString entity, Json filters,
                                                               QString layout, QString name,
                                                               std::optional<QString> scope) {
  try {
    // This comes before the view is built, so an exception from the profile request ends the save
    // with nothing posted.
    const std::optional<qint64> owner = co_await ownerId();
    const QString key = QStringLiteral("view:") + crmUuidV4();
    Json view = Json::object();
    view["name"] = toStd(name);
    view["filters"] = filters;
    view["view"] = Json::object();
    view["layout"] = toStd(layout);
    view["owner_id"] = owner ? Json(*owner) : Json();
    // The view's own scope is left out when the caller gives none; the body's scope further down
    // is "me" in either case.
    if (scope) view["scope"] = toStd(*scope);
    view["created_at"] = toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    Json config = Json::object();
    config[toStd(key)] = view;
    Json body = Json::object();
    body["surface"] = toStd(kSurface);
    body["entity"] = toStd(entity);
    body["pipeline"] = nullptr;
    body["scope"] = "me";
    body["config"] = config;
    const Json answer = co_await api_->save(std::move(body));
    // The service's copy is preferred, found by the key made above, since the answer may list
    // other views too.
    for (const auto& saved : crmViewsOf(answer))
      if (saved.key == key) co_return saved;
    // With no such key in the answer, the view just sent goes through the same conversion. It was
    // built as an object, so there is a value to dereference.
    const auto sent = crmViewOf(key, view);
    co_return *sent;
  } catch (...) {
    co_return left(
        crmFailure(QStringLiteral("saveView"), std::current_exception(), CrmLogForm::withBody));
  }
}
