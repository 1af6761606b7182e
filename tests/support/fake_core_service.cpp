/*
 * Serves the sign-in, account, mail and QR endpoints of a stub TLS server from fields that a test
 * can change between requests. The constructor registers one handler per route, and a handler
 * checks `down` before it reads or changes anything. A bearer token leads through memberOf() to a
 * member, who decides which profile, organisation and mailboxes are answered. issueTokens() makes
 * the tokens and records their owner for sign-in, refresh and tokensFor(). The handlers capture
 * `this`, so the object has to stay where it was constructed.
 */
#include "support/fake_core_service.h"

#include <algorithm>

#include "support/test_certificates.h"

#include <QRandomGenerator>

namespace {
StubResponse unavailable() { return StubResponse::closeConnection(); }

// A body that is no object, a missing key and a value of another type all give a null string, so
// handlers can compare the result without a JSON exception: {"username": 5} reads as empty.
QString bodyText(const Json& body, const char* key) {
  return body.is_object() && body.contains(key) && body[key].is_string()
             ? fromStd(body[key].get<std::string>())
             : QString();
}

StubResponse refused() {
  return StubResponse::json(
      Json{{"code", "token_not_valid"}, {"detail", "Token is invalid or expired"}}, 401);
}
}  // namespace

QString FakeCoreService::memberOf(const RecordedRequest& request) const {
  const QByteArray bearer = request.header("Authorization");
  if (!bearer.startsWith("Bearer ")) return {};
  return tokenOwners.value(QString::fromUtf8(bearer.mid(7)));
}

// A member with a profile for "one" who asks for "two" still falls back to `profiles`. A domain
// found in neither place gives JSON null, which the profile handler turns into a 404.
Json FakeCoreService::profileOf(const QString& member, const QString& domain) const {
  const auto own = memberProfiles.constFind(member);
  if (own != memberProfiles.cend() && own->contains(domain)) return own->value(domain);
  return profiles.value(domain, Json());
}

Json FakeCoreService::issueTokens(std::optional<qint64> organizationId, const QString& member) {
  // Unguessable per run, so a test can look for them in logs that must not carry them.
  const auto token = [this](const char* kind) {
    // The counter keeps two tokens apart whatever the random part is, and the random number is
    // padded to sixteen hex digits. With counter 1 and random value 255 the access token is
    // "access-1-00000000000000ff".
    return QStringLiteral("%1-%2-%3")
        .arg(QLatin1String(kind))
        .arg(nextToken_++)
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
  };
  const QString access = token("access");
  // Replacing this field retires the previous refresh token. It is shared by the whole service, so
  // signing in a second member also ends the first one's refresh token, while earlier access
  // tokens keep their owner.
  currentRefreshToken = token("refresh");
  issuedTokens << access << currentRefreshToken;
  tokenOwners.insert(access, member);
  tokenOwners.insert(currentRefreshToken, member);
  Json answer{{"access", toStd(access)}, {"refresh", toStd(currentRefreshToken)}};
  answer["organization_id"] = organizationId ? Json(*organizationId) : Json(nullptr);
  return answer;
}

// Goes through issueTokens(), so the handlers know the pair, and like a sign-in it replaces the
// current refresh token. The address is not looked up in `members`.
std::pair<QString, QString> FakeCoreService::tokensFor(const QString& email) {
  const Json answer = issueTokens(std::nullopt, email);
  return {fromStd(answer["access"].get<std::string>()),
          fromStd(answer["refresh"].get<std::string>())};
}

FakeCoreService::FakeCoreService()
    : server_(std::make_unique<StubHttpServer>(TestCertificates::get().serverConfiguration())) {
  auto& s = *server_;
  s.on("POST", "/users/login/user/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    const Json body = r.json();
    const QString domain =
        body.is_object() && body.contains("domain_name") && body["domain_name"].is_string()
            ? fromStd(body["domain_name"].get<std::string>())
            : QString();
    const QString member = memberOf(r);
    const Json profile = profileOf(member, domain);
    // Leaving here, before currentDomainOf is touched, keeps the member in the former organisation
    // when the asked domain has no profile.
    if (profile.is_null()) return StubResponse::json(Json{{"detail", "Not found."}}, 404);
    if (!member.isEmpty()) {
      // Read before the insert overwrites it. A member going from "one" to "two" reports the
      // profile of "one"; a first read or a repeated read of "two" reports nothing.
      const QString left = currentDomainOf.value(member);
      currentDomainOf.insert(member, domain);
      if (!left.isEmpty() && left != domain && onOrganizationLeft)
        onOrganizationLeft(member, profileOf(member, left));
    }
    return StubResponse::json(profile);
  });
  s.on("POST", "/authorization/token/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    const Json body = r.json();
    const auto member = members.constFind(bodyText(body, "username"));
    // An unknown member, a wrong password and a wrong domain get the same 401. The end test has to
    // come first, since the later ones dereference the iterator.
    if (member == members.cend() || member->password != bodyText(body, "password") ||
        member->domainName != bodyText(body, "domain_name"))
      return StubResponse::json(
          Json{{"code", "authentication_failed"},
               {"detail", "No active account found with the given credentials"}},
          401);
    return StubResponse::json(issueTokens(member->organizationId, member.key()));
  });
  s.on("POST", "/authorization/token/refresh/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    const QString refresh = bodyText(r.json(), "refresh");
    // The empty test matters before the first sign-in: currentRefreshToken is then empty too, and
    // a body without "refresh" would otherwise match it.
    if (refresh.isEmpty() || refresh != currentRefreshToken) return refused();
    // The new pair is issued when the request is handled, and the delay holds back just the
    // answer. A second request with the old token that is handled during the wait therefore gets a
    // 401.
    return StubResponse::json(issueTokens(std::nullopt, tokenOwners.value(refresh)))
        .withDelay(refreshDelay);
  });
  s.on("GET", "/customers/me/organizations/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    if (!r.header("Authorization").startsWith("Bearer ")) return refused();
    const auto current = currentDomainOf.constFind(memberOf(r));
    if (current == currentDomainOf.cend()) return StubResponse::json(myOrganizations);
    // Marks a copy, so `myOrganizations` stays as the test set it. The loop writes "current" into
    // each entry, true or false, and so replaces a mark the test put there.
    Json marked = myOrganizations;
    for (Json& organization : marked)
      organization["current"] = organization.value("domain_name", std::string()) == toStd(*current);
    return StubResponse::json(marked);
  });
  s.on("PATCH", QRegularExpression("/users/\\d+/"), [this](const RecordedRequest& r) {
    if (down) return unavailable();
    Json user = r.json();
    // In "/users/42/" the leading slash makes section 0 empty, so section 2 is "42". The changed
    // user is echoed and not stored.
    user["id"] = r.path.section('/', 2, 2).toLongLong();
    user["email"] = "member@example.org";
    return StubResponse::json(user);
  });
  s.on("PATCH", "/account/user/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    // A mutable find, because a successful change writes through this iterator; the next password
    // sign-in then has to use the new password. Tokens already issued keep their owner.
    const auto member = members.find(memberOf(r));
    if (member == members.end()) return refused();
    const Json body = r.json();
    if (bodyText(body, "password") != member->password)
      return StubResponse::json(Json{{"password", Json::array({"Wrong password."})}}, 400);
    const QString next = bodyText(body, "new_password");
    if (next.isEmpty() || next != bodyText(body, "confirm_password"))
      return StubResponse::json(
          Json{{"confirm_password", Json::array({"The passwords do not match."})}}, 400);
    member->password = next;
    return StubResponse::json(Json{{"detail", "ok"}});
  });
  s.on("GET", "/authorization/token/logout/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    // Counted and reported before `failStatus` is looked at, so a sign-out that answers an error
    // is still visible to the test. The member's tokens stay recorded.
    ++logouts;
    if (onLogout) onLogout(memberOf(r));
    if (failStatus) return StubResponse::json(Json{{"detail", "failed"}}, *failStatus);
    return StubResponse::json(Json::object());
  });
  s.on(
      "POST", "/applications/networking/organizations/by-email/", [this](const RecordedRequest& r) {
        if (down) return unavailable();
        const Json body = r.json();
        const QString email =
            body.contains("email") ? fromStd(body["email"].get<std::string>()) : QString();
        const auto all = organizationsByEmail.value(email);
        const int page = r.queryValue("page").toInt();
        Json results = Json::array();
        // Pages count from 1. With pageSize 2 and three organisations, page 2 covers indexes 2 and
        // 3 and gives one result. A missing or unreadable page number becomes 0 and gives an empty
        // list, as does a page past the end.
        for (int i = (page - 1) * pageSize; page >= 1 && i < page * pageSize && i < all.size(); ++i)
          results.push_back(all[i]);
        Json answer = Json::object();
        if (countOverride) {
          if (!countOverride->is_null()) answer["count"] = *countOverride;
        } else {
          answer["count"] = all.size();
        }
        answer["results"] = results;
        return StubResponse::json(answer);
      });
  s.on("GET", QRegularExpression("/organizations/info/[^/]+/"), [this](const RecordedRequest& r) {
    if (down) return unavailable();
    const QString domain = QUrl::fromPercentEncoding(r.path.section('/', 3, 3).toUtf8());
    if (!authMethods.contains(domain))
      return StubResponse::json(Json{{"detail", "Not found."}}, 404);
    return StubResponse::json(Json{{"auth_methods", authMethods.value(domain)}});
  });
  s.on("GET", "/integrations/tarvo-calls/config", [this](const RecordedRequest&) {
    if (down) return unavailable();
    return StubResponse::json(crmConfig);
  });
  s.on("GET", "/account/sessions/", [this](const RecordedRequest&) {
    if (down) return unavailable();
    if (failStatus) return StubResponse::json(Json{{"detail", "failed"}}, *failStatus);
    if (sessionsAnswer) return StubResponse::json(*sessionsAnswer);
    Json list = Json::array();
    for (const auto& session : sessions) list.push_back(session);
    return StubResponse::json(Json{{"results", list}});
  });
  s.on("DELETE", "/account/sessions/revoke-all-others/", [this](const RecordedRequest&) {
    if (down) return unavailable();
    if (failStatus) return StubResponse::json(Json{{"detail", "failed"}}, *failStatus);
    QList<Json> kept;
    for (const auto& session : sessions)
      if (session.value("is_current", false)) kept << session;
    sessions = kept;
    return StubResponse::bytes({}, "application/json", 204);
  });
  s.on("DELETE", QRegularExpression("/account/sessions/[^/]+/"), [this](const RecordedRequest& r) {
    if (down) return unavailable();
    if (failStatus) return StubResponse::json(Json{{"detail", "failed"}}, *failStatus);
    const QString id = QUrl::fromPercentEncoding(r.path.section('/', 3, 3).toUtf8());
    // Stepping back after a removal makes the loop look again at the index the next session has
    // moved to: removing index 0 sets i to -1, and ++i brings it back to 0. An unknown id still
    // answers 204.
    for (qsizetype i = 0; i < sessions.size(); ++i)
      if (sessions[i].value("id", std::string()) == toStd(id)) sessions.removeAt(i--);
    return StubResponse::bytes({}, "application/json", 204);
  });
  s.on("POST", "/authorization/qr/scan/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    qrScans << r.json();
    return StubResponse::json(Json{{"status", "scanned"},
                                   {"web_device", Json{{"device_name", "Firefox on Linux"},
                                                       {"ip_address", "10.1.2.3"},
                                                       {"city", "Cluj"},
                                                       {"country_code", "RO"},
                                                       {"user_agent_summary", "Firefox 128"}}},
                                   {"organization_name", "Acme"},
                                   {"expires_at", "2026-01-01T10:00:00Z"}});
  });
  s.on("POST", "/authorization/qr/start/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    qrStarts << r.json();
    const std::string id = "qr-" + std::to_string(qrStarts.size());
    return StubResponse::json(Json{{"session_id", id},
                                   {"web_token", "web-" + id},
                                   {"qr_payload", "tarvo://qr-login?sid=" + id},
                                   {"expires_in", 120},
                                   {"poll_interval", 2}});
  });
  s.on("POST", "/authorization/qr/wait/", [this](const RecordedRequest&) {
    if (down) return unavailable();
    return StubResponse::json(qrWaitAnswer);
  });
  s.on("POST", "/authorization/qr/cancel/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    qrCancels << r.json();
    return StubResponse::json(Json{{"status", "canceled"}});
  });
  s.on("POST", "/authorization/qr/approve/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    const Json body = r.json();
    qrApprovals << body;
    // The approved browser is signed in from then on, so it joins the member's sessions.
    const std::string id = body.is_object() ? body.value("session_id", std::string()) : "";
    // A session is added only for an id that an earlier scan carried; the answer is "approved"
    // either way. The empty test below is needed because a scan and an approval that both lack an
    // id would compare as equal.
    const bool scanned = std::any_of(qrScans.begin(), qrScans.end(), [&](const Json& scan) {
      return scan.is_object() && scan.value("session_id", std::string()) == id;
    });
    if (scanned && !id.empty())
      sessions << Json{{"id", id},
                       {"device_name", "Firefox on Linux"},
                       {"ip_address", "10.1.2.3"},
                       {"auth_method", "qr"},
                       {"is_current", false}};
    return StubResponse::json(Json{{"status", "approved"}});
  });
  s.on("POST", "/authorization/qr/deny/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    qrDenials << r.json();
    return StubResponse::json(Json{{"status", "denied"}});
  });
  s.on("POST", "/mail/token/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    const Json body = r.json();
    mailTokenRequests << body;
    // A member with an entry is limited to the addresses in it, and an empty entry refuses them
    // all. Members without one go straight to `mailToken`, which has to be set to get anything but
    // a 403.
    const auto own = ownMailboxesByMember.constFind(memberOf(r));
    if (own != ownMailboxesByMember.cend()) {
      bool owned = false;
      const std::string asked = body.is_object() ? body.value("address", std::string()) : "";
      for (const Json& mailbox : *own)
        owned = owned || mailbox.value("address", std::string()) == asked;
      if (!owned) return StubResponse::json(mailTokenRefusal, 403);
    }
    const std::optional<Json> answer = mailToken ? mailToken(body) : std::nullopt;
    if (!answer) return StubResponse::json(mailTokenRefusal, 403);
    return StubResponse::json(*answer);
  });
  s.on("GET", "/mail/own-mailboxes/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    // An entry in the map wins even when its list is empty.
    const auto own = ownMailboxesByMember.constFind(memberOf(r));
    return StubResponse::json(own != ownMailboxesByMember.cend() ? *own : ownMailboxes);
  });
  s.on("GET", "/mail/directory/", [this](const RecordedRequest&) {
    if (down) return unavailable();
    return StubResponse::json(mailDirectory);
  });
  s.on("POST", "/account/passkeys/register/start/", [this](const RecordedRequest&) {
    if (down) return unavailable();
    return StubResponse::json(passkeyOptions);
  });
  s.on("POST", "/account/passkeys/register/verify/", [this](const RecordedRequest& r) {
    if (down) return unavailable();
    passkeyVerifications << r.json();
    return StubResponse::json(Json{{"id", 5}, {"name", "laptop"}});
  });
}

QString FakeCoreService::host() const {
  return QStringLiteral("127.0.0.1:%1").arg(server_->port());
}
