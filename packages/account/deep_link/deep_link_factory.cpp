#include "account/deep_link/deep_link_factory.h"

#include "account/deep_link/deep_link_routing.h"
#include "common/json.h"
#include "common/logger.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUrlQuery>

namespace {

// A push's "data" value as wire JSON: text stays text (it may hold JSON itself), anything else
// goes through Qt's JSON form.
Json pushDataJson(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) return Json(value.toString().toStdString());
  const QJsonDocument doc = QJsonDocument::fromVariant(value);
  if (doc.isNull()) return Json();
  return parseJson(doc.toJson(QJsonDocument::Compact)).value_or(Json());
}

}  // namespace

namespace {
QString nowId() { return QString::number(QDateTime::currentMSecsSinceEpoch()); }

// Links carry one-time tokens and nonces in their query: the log shows the link without it.
// Only the kind of link: its path and query carry meeting codes, tokens and nonces.
QString loggable(const QUrl& link) {
  return link.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                       QUrl::RemoveUserInfo);
}

// Links come from anywhere (a web page, another program, a mail): before its kind is read, a link
// must be one of ours in shape. Not over-long, no user or password, no port on our own scheme,
// every parameter named once (a second "code" or "state" could be read by one side and not the
// other), no value longer than any we issue, and no encoded slash or backslash that would make
// one path segment look like two.
constexpr qsizetype kMaxLinkLength = 4096;
constexpr qsizetype kMaxValueLength = 2048;

bool wellFormed(const QUrl& link) {
  if (!link.isValid() || link.isRelative()) return false;
  const QString scheme = link.scheme().toLower();
  if (scheme != QLatin1String("tarvo") && scheme != QLatin1String("https") &&
      scheme != QLatin1String("http"))
    return false;
  if (link.toString(QUrl::FullyEncoded).size() > kMaxLinkLength) return false;
  if (!link.userInfo().isEmpty()) return false;
  if (scheme == QLatin1String("tarvo") && link.port() != -1) return false;
  const QString path = link.path(QUrl::FullyEncoded);
  if (path.contains(QLatin1String("%2f"), Qt::CaseInsensitive) ||
      path.contains(QLatin1String("%5c"), Qt::CaseInsensitive) || path.contains(QLatin1Char('\\')))
    return false;
  QSet<QString> names;
  for (const auto& [name, value] : QUrlQuery(link).queryItems(QUrl::FullyDecoded)) {
    if (names.contains(name) || value.size() > kMaxValueLength) return false;
    names.insert(name);
  }
  return true;
}

// A parameter that must be there and say something.
std::optional<QString> required(const QUrlQuery& query, const QString& name) {
  const QString value = query.queryItemValue(name, QUrl::FullyDecoded);
  if (value.trimmed().isEmpty()) return std::nullopt;
  return value;
}

// The browser's answer to a social sign-in, "tarvo://social-login/<provider>?code=…&state=…": the
// provider's kind, the authorisation code and the state value. Without a known provider, a code
// or a state it is no answer.
std::optional<DeeplinkViewItem> socialSignInItem(const QStringList& segments,
                                                 const QUrlQuery& query) {
  if (segments.size() != 1) return std::nullopt;
  const QString provider = segments.first().toLower();
  NotificationType type;
  if (provider == QLatin1String("google"))
    type = NotificationType::googleSignIn;
  else if (provider == QLatin1String("apple"))
    type = NotificationType::apple;
  else if (provider == QLatin1String("microsoft") || provider == QLatin1String("entraid"))
    type = NotificationType::entraIdSignIn;
  else
    return std::nullopt;
  const auto code = required(query, QStringLiteral("code"));
  const auto state = required(query, QStringLiteral("state"));
  if (!code || !state) return std::nullopt;
  DeeplinkViewItem item{nowId(), type, *code};
  item.state = *state;
  return item;
}

DeeplinkPayload tokenOf(const QUrl& link) {
  const QUrlQuery query(link);
  if (!query.hasQueryItem(QStringLiteral("token"))) return std::monostate{};
  return query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
}
}  // namespace

AppLinks& AppLinks::instance() {
  static AppLinks links;
  return links;
}

std::optional<DeeplinkViewItem> DeepLinkFactory::parseLink(const QUrl& link) const {
  const QStringList segments = link.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  consoleLog(QStringLiteral("_parseLink ") + loggable(link));
  consoleLog(QStringLiteral("parse path segments: %1").arg(segments.size()));
  if (!wellFormed(link)) {
    consoleLog(QStringLiteral("a link not of our shape was ignored"));
    return std::nullopt;
  }
  const QString scheme = link.scheme().toLower();
  if (auto meeting = MeetingLinkData::parse(link))
    return DeeplinkViewItem{nowId(), NotificationType::meetingLink, *meeting};
  if (segments.contains(QStringLiteral("email-otp-link")))
    return DeeplinkViewItem{nowId(), NotificationType::emailOtp, tokenOf(link)};
  if (segments.contains(QStringLiteral("reset-password-confirm")))
    return DeeplinkViewItem{nowId(), NotificationType::resetPassword, tokenOf(link)};
  if (scheme == QLatin1String("tarvo") && link.host() == QLatin1String("qr-login"))
    return DeeplinkViewItem{nowId(), NotificationType::qrLogin, link.toString(QUrl::FullyEncoded)};
  // A recorder's request names its session and nonce; without both there is nothing to ask about.
  if (scheme == QLatin1String("tarvo") && link.host() == QLatin1String("callrecord") &&
      (!required(QUrlQuery(link), QStringLiteral("sid")) ||
       !required(QUrlQuery(link), QStringLiteral("nonce"))))
    return std::nullopt;
  if (scheme == QLatin1String("tarvo") && link.host() == QLatin1String("callrecord"))
    return DeeplinkViewItem{nowId(), NotificationType::callRecordLogin,
                            link.toString(QUrl::FullyEncoded)};
  if (scheme == QLatin1String("tarvo") && link.host() == QLatin1String("social-login"))
    return socialSignInItem(segments, QUrlQuery(link));
  return std::nullopt;
}

std::optional<DeeplinkViewItem> DeepLinkFactory::getInitialDeepLink() const {
  const auto& initial = AppLinks::instance().initialLink;
  if (!initial) return std::nullopt;
  return parseLink(*initial);
}

Subscription DeepLinkFactory::initAppLinks(
    const std::function<void(const DeeplinkViewItem&)>& callback) const {
  return AppLinks::instance().stream().listen([callback](const QUrl& link) {
    if (auto item = DeepLinkFactory().parseLink(link); item && callback) callback(*item);
  });
}

DeeplinkViewItem DeepLinkFactory::deepLinkFromPush(const QVariantMap& data) const {
  const QString typeText = data.value(QStringLiteral("type")).toString();
  // A push of a type this app does not know reads as "add_contact", the sender's fallback kind.
  NotificationType type = NotificationType::addContact;
  for (NotificationType t : allNotificationTypes())
    if (notificationTypeText(t) == typeText) {
      type = t;
      break;
    }
  consoleLog(QStringLiteral("get notification type ") + enumText(type));
  DeeplinkPayload payload;
  switch (type) {
    case NotificationType::message:
      if (auto message =
              MessagePushData::fromPush(pushDataJson(data.value(QStringLiteral("data")))))
        payload = *message;
      break;
    case NotificationType::shareContact: {
      bool ok = false;
      const qint64 id = data.value(QStringLiteral("contact_id")).toString().toLongLong(&ok);
      if (ok) payload = id;
      break;
    }
    case NotificationType::addContact:
    case NotificationType::remindContact:
    case NotificationType::syncContact: {
      if (!data.contains(QStringLiteral("contact_ids"))) break;
      const QVariant raw = data.value(QStringLiteral("contact_ids"));
      const QJsonDocument doc = QJsonDocument::fromJson(raw.toString().toUtf8());
      ContactIds ids;
      for (const QJsonValue v : doc.array()) {
        if (v.isDouble())
          ids << qint64(v.toDouble());
        else if (v.isString()) {
          bool ok = false;
          const qint64 n = v.toString().toLongLong(&ok);
          ids << (ok ? std::optional<qint64>(n) : std::nullopt);
        }
      }
      DeeplinkViewItem probe{{}, type, ids};
      consoleLog(QStringLiteral("get contact_ids ") + raw.toString() + QStringLiteral(" | ") +
                 QString::fromLatin1(raw.typeName()) + QStringLiteral(" | ") +
                 QString::fromUtf8(doc.toJson(QJsonDocument::Compact)) + QStringLiteral(" | ") +
                 probe.payloadText());
      payload = ids;
      break;
    }
    default:
      break;
  }
  return DeeplinkViewItem{nowId(), type, payload};
}

void DeepLinkFactory::routeDeepLink(const DeeplinkViewItem& item,
                                    DeepLinkRoutingActions* actions) const {
  if (!actions) actions = appDeepLinkActions();
  if (!actions || !actions->hasNavigation()) return;
  DeepLinkRouting(*actions).route(item);
}
