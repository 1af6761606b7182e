/*
 * Builds a small company out of in-process fake services and fills it with data, so that the real
 * program can sign in and work against it. The constructor starts the servers, hooks up their
 * request reports, seeds them and last writes the settings file that leads the program to them;
 * mail joins later through startMail. While the program runs, each reported request passes through
 * record(), whose lines the served and wait queries search. Logging out or leaving an organisation
 * changes which tokens the services accept or watch for. The methods that act as member B change
 * the chat fake's state first and then announce the change over realtime.
 */
#include "sandbox/sandbox.h"

#include "media_bridge/host/flutter_webrtc_plugin.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

#include "support/async.h"
#include "support/centrifugo_server.h"
#include "support/fake_agents_service.h"
#include "support/fake_chat_service.h"
#include "support/fake_core_service.h"
#include "support/fake_crm_service.h"
#include "support/fake_hrm_service.h"
#include "support/fake_notifications_service.h"
#include "support/fake_relationship_service.h"
#include "support/fake_tasks_service.h"
#include "support/jmap_server.h"
#include "support/livekit_media.h"
#include "support/livekit_server.h"
#include "support/png_picture.h"
#include "support/qr_picture.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"
#include "support/voice_agent_server.h"

namespace {

// Gives the moment in UTC with milliseconds and a closing Z: 12:30:05.250 at two hours east of UTC
// becomes 10:30:05.250Z. The replace brings a zero offset written as +00:00 to that same spelling.
QString isoUtc(const QDateTime& when) {
  return when.toUTC().toString(Qt::ISODateWithMs).replace(QStringLiteral("+00:00"), "Z");
}

// The part of a user that the services here share. Callers that need an id, a phone, a photo or a
// position add them to the returned object, so a field added here shows up in senders, members and
// profiles alike.
Json person(const Sandbox::Member& m) {
  return Json{{"sso_id", m.ssoId},
              {"display_name", std::string(m.firstName) + " " + m.lastName},
              {"first_name", m.firstName},
              {"last_name", m.lastName},
              {"email", m.email}};
}

// The token depends on the type alone, so a later call with the same type gives the very token
// that A's profile pinned: "tms" gives "sandbox-app-tms". The seeding relies on this when it tells
// a service which application token to expect.
Json application(qint64 id, const char* type, const char* name) {
  return Json{{"id", id},
              {"name", name},
              {"instance_type", Json{{"type", type}}},
              {"token", std::string("sandbox-app-") + type}};
}

// Replaces the whole file. A short write counts as a failure too, and it throws rather than
// returns, so that the sandbox does not carry on with settings or certificates that were cut off.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    throw std::runtime_error("sandbox: cannot write " + path.toStdString());
}

// The test cameras of the calls, A's in the program and B's in the room, each the one format its
// camera offers: no road looks at a camera's picture, and at the size a call asks for (1280 x 720
// at 30 frames/s, sent in three layers) the camera alone would take most of a call road's time.
// Each keeps the shape it would have had (A's 16:9, B's 4:3) and stays under the size that adds
// a second layer.
struct FakeCamera {
  QSize size;
  // Frames per second.
  int rate;
};
// Reaches the program through the settings file, since A's camera runs in the program's process.
constexpr FakeCamera kCameraOfA{QSize(320, 180), 10};
// Goes straight to the media bridge of this process, which plays B.
constexpr FakeCamera kCameraOfB{QSize(320, 240), 10};

// The 64-bit number is written as 16 hexadecimal digits with leading zeros, so the length is fixed
// for a given kind: 255 for "realtime" gives "realtime-00000000000000ff".
QString randomToken(const char* kind) {
  return QStringLiteral("%1-%2")
      .arg(QLatin1String(kind))
      .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

}  // namespace

// The order matters. The servers come first because the seeded data holds their addresses; the
// port check follows before those addresses spread; the request hooks are in place before the
// program can know where to connect; and the settings file is written last, once there is data to
// serve. Throws std::runtime_error when a server has no port or a file cannot be written.
Sandbox::Sandbox(const QString& folder) {
  const auto tls = TestCertificates::get().serverConfiguration();
  core_ = std::make_unique<FakeCoreService>();
  chat_ = std::make_unique<FakeChatService>(tls);
  agents_ = std::make_unique<FakeAgentsService>(tls);
  notifications_ = std::make_unique<FakeNotificationsService>();
  relationship_ = std::make_unique<FakeRelationshipService>();
  crm_ = std::make_unique<FakeCrmService>();
  tasks_ = std::make_unique<FakeTasksService>();
  hrm_ = std::make_unique<FakeHrmService>();
  // Every picture is served whole, each in a colour of its own; one group's photo is gone.
  storage_ = std::make_unique<StubHttpServer>(tls);
  // Colours are ARGB with full opacity. The 480 x 320 of brochure.png is repeated as the preview
  // size in the CRM message that carries it, so the two change together.
  const struct {
    const char* name;
    QSize size;
    QRgb colour;
  } pictures[] = {
      {"northwind-logo.png", {64, 64}, 0xFF2F6FED}, {"ana-avram.png", {96, 72}, 0xFFE0873A},
      {"scout.png", {96, 96}, 0xFF7C3AED},          {"brochure.png", {480, 320}, 0xFF1F7A63},
      {"elena-moraru.png", {80, 96}, 0xFF0E7490},   {"elena-enache.png", {80, 80}, 0xFFDB2777}};
  for (const auto& picture : pictures)
    storage_->on(
        "GET", QStringLiteral("/media/") + QLatin1String(picture.name),
        StubResponse::bytes(solidPng(picture.size, QColor::fromRgba(picture.colour)), "image/png"));
  storage_->on("GET", QStringLiteral("/media/launch-plan.png"), StubResponse::text("gone", 404));
  // The URL of this picture is still handed out in the office data, so the program meets a photo
  // that is announced but cannot be fetched.
  storage_->on("GET", QStringLiteral("/media/filip-florea.png"), StubResponse::text("gone", 404));
  realtime_ = std::make_unique<CentrifugoTestServer>(tls);
  // Signal to signal: the sandbox passes the channel name on unchanged, and main prints it.
  connect(realtime_.get(), &CentrifugoTestServer::subscribed, this, &Sandbox::realtimeSubscribed);
  voice_ = std::make_unique<VoiceAgentServer>(tls);
  // Calls: the room server with a webrtcbin end in this process (test sources, loopback only);
  // each call A starts or joins hands out a room in which B waits with camera and microphone.
  mediaBridge_ = std::make_unique<FlutterWebRTCPlugin>(
      HostMessenger::instance(),
      MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}, kCameraOfB.size, kCameraOfB.rate});
  // Comes before the media helper, which works on this server, and before the chat fake is given
  // its URL.
  rooms_ = std::make_unique<LiveKitTestServer>(tls);
  // The service's own heartbeat, not the test server's quick one: this process also reads the
  // program's accessibility tree, whose slow answers would otherwise starve the pongs and drop the
  // call mid-road.
  rooms_->pingIntervalSeconds = 5;
  rooms_->pingTimeoutSeconds = 15;
  roomMedia_ = std::make_unique<LiveKitTestMedia>(*rooms_);
  chat_->roomUrl = rooms_->url();
  // Runs when the chat service needs a room token for a call. B is added only when absent or still
  // in another call's room, so once B sits in a call, asking again for the same call adds nobody.
  // The token goes back without waiting for B's media to start.
  chat_->roomToken = [this](const QString& callId, const RecordedRequest&) {
    if (!rooms_->participant(QLatin1String(kRoomIdentityOfB)) ||
        rooms_->participant(QLatin1String(kRoomIdentityOfB))->room != callId)
      roomMedia_
          ->addScriptedMedia(callId, QLatin1String(kRoomIdentityOfB),
                             QStringLiteral("Bogdan Barbu"), true)
          .then([](bool ok) {
            // A warning is all that comes of it: A's token has been handed out by then, and the
            // call goes on without B's picture.
            if (!ok) qWarning("sandbox: B's camera could not start");
          });
    // B holds the call's key, as every member in it does: the room reads A's tracks with it.
    roomMedia_->roomKey = chat_->roomKey.toUtf8();
    // The token is for A in every case; B enters through the scripted media above and not with
    // this token.
    return rooms_->token(callId, QLatin1String(kRoomIdentityOfA), QStringLiteral("Ana Avram"));
  };
  // Port 0 stands for a server that did not get to listen. Stopping here keeps such a port out of
  // the picture URLs that seed() builds and the hosts that writeSettings() stores, where it would
  // show up only as a failed request much later.
  if (core_->server().port() == 0 || chat_->port() == 0 || agents_->server().port() == 0 ||
      notifications_->server().port() == 0 || relationship_->server().port() == 0 ||
      crm_->server().port() == 0 || tasks_->server().port() == 0 || hrm_->server().port() == 0 ||
      realtime_->port() == 0 || voice_->socket().port() == 0 || storage_->port() == 0)
    throw std::runtime_error("sandbox: a service could not listen on 127.0.0.1");

  // The names given to record() from here on are the service names that hasServed(), timesServed()
  // and waitForServed() expect, so renaming one means changing the callers. The picture storage is
  // not hooked up: its downloads do not appear among the served requests.
  connect(&core_->server(), &StubHttpServer::requestReceived, this,
          [this](const RecordedRequest& r) { record(QStringLiteral("core"), r); });
  connect(&agents_->server(), &StubHttpServer::requestReceived, this,
          [this](const RecordedRequest& r) { record(QStringLiteral("agents"), r); });
  connect(&notifications_->server(), &StubHttpServer::requestReceived, this,
          [this](const RecordedRequest& r) { record(QStringLiteral("notifications"), r); });
  connect(&relationship_->server(), &StubHttpServer::requestReceived, this,
          [this](const RecordedRequest& r) { record(QStringLiteral("relationship"), r); });
  connect(&crm_->server(), &StubHttpServer::requestReceived, this,
          [this](const RecordedRequest& r) { record(QStringLiteral("crm"), r); });
  connect(&tasks_->server(), &StubHttpServer::requestReceived, this,
          [this](const RecordedRequest& r) { record(QStringLiteral("tasks"), r); });
  connect(&hrm_->server(), &StubHttpServer::requestReceived, this,
          [this](const RecordedRequest& r) { record(QStringLiteral("hrm"), r); });
  // The chat fake reports through a callback instead of a signal; the line it leads to has the
  // same form.
  chat_->onRequest = [this](const RecordedRequest& r) { record(QStringLiteral("chat"), r); };

  // Fills core, chat, realtime, agents, notifications, CRM, tasks and hiring. The relationship
  // service is seeded separately below, because it brings contacts of its own that are then handed
  // to A.
  seed();
  relationship_->seed();  // member A's network: two contacts, groups, tags, notifications
  // Member A owns the network (contacts and groups alike: the mini-app lists the groups whose
  // owner is the signed-in member); Maria's reminder was missed, Ion's lies ahead.
  relationship_->handOver(std::to_string(kMemberA.id));
  relationship_->shareCode =
      qrCodePicture(QStringLiteral("https://cards.northwind.test/ana-avram"));
  relationship_->reminders = {Json{{"id", 900},
                                   {"contact", 101},
                                   {"datetime_start", "2024-01-01T10:00:00Z"},
                                   {"status", "missed"}},
                              Json{{"id", 901},
                                   {"contact", 102},
                                   {"datetime_start", "2099-01-01T10:00:00Z"},
                                   {"status", "active"}}};
  // Every relationship request carries A's relationship application token.
  relationship_->applicationToken =
      fromStd(application(6, "networking", "Relationships")["token"].get<std::string>());
  // Comes after A's network is complete: it switches the relationship fake to B's records, fills
  // them and switches back, so what was set above stays A's.
  seedNetworkOfB();
  // Last, as it reads the hosts and ports of the running services. A throw anywhere before this
  // leaves no new settings file behind.
  writeSettings(folder);
}

// Defaulted here, where the types of the fakes are complete, as unique_ptr needs in order to
// delete them.
Sandbox::~Sandbox() = default;

QString Sandbox::settingsPath() const { return settingsPath_; }

// The part after "user:" is the same sso id that the realtime connect handler assigns to A's
// connection. Messages B posts and calls B starts are announced on this channel.
QString Sandbox::personalChannelOfA() {
  return QStringLiteral("user:") + QLatin1String(kMemberA.ssoId);
}

// Turns a request into a line such as "chat GET /some/path", the form that the served queries
// compare against and main prints. It also notes whether the request still used an application
// token of an organisation the member has left.
void Sandbox::record(const QString& service, const RecordedRequest& request) {
  // The path only: queries and bodies may carry what a log must not.
  const QString line = service + ' ' + request.method + ' ' + request.path;
  // Repeats are kept, in the order served, which is what lets timesServed() count them.
  served_ << line;
  // The search covers every header and looks for the token anywhere in the value, so a scheme word
  // in front of it does not matter. It uses the tokens noted up to this moment: a request served
  // before the member left is not marked afterwards.
  const bool underALeftOrganisation =
      std::any_of(request.headers.cbegin(), request.headers.cend(), [this](const auto& header) {
        return std::any_of(
            leftApplicationTokens_.cbegin(), leftApplicationTokens_.cend(),
            [&header](const QString& token) { return header.second.contains(token.toUtf8()); });
      });
  if (underALeftOrganisation) underALeftOrganisation_ << line;
  // Emitted after the lists have grown, so a receiver that queries the sandbox finds this request
  // already there.
  emit requestServed(line);
}

// The comparison is exact, case included: "crm", "GET" and "/a" match only the line "crm GET /a".
// A query string is no part of the recorded path, so it must not be passed here.
bool Sandbox::hasServed(const QString& service, const QString& method, const QString& path) const {
  return served_.contains(service + ' ' + method + ' ' + path);
}

int Sandbox::timesServed(const QString& service, const QString& method, const QString& path) const {
  return int(served_.count(service + ' ' + method + ' ' + path));
}

// Looks at the whole history, so a request served before this call satisfies it as well. To wait
// for a further request to the same path, take timesServed() first and wait for the number to
// grow.
bool Sandbox::waitForServed(const QString& service, const QString& method, const QString& path,
                            int timeoutMs) const {
  return waitUntil([&] { return hasServed(service, method, path); }, timeoutMs);
}

// Gathers the core service's issued tokens, both passwords and the realtime token as they are at
// this moment. Tokens issued later are not in a list taken earlier, so ask again after a new
// sign-in.
QStringList Sandbox::secrets() const {
  QStringList all = core_->issuedTokens;
  all << QLatin1String(kPasswordA) << QLatin1String(kPasswordB) << chat_->realtimeToken;
  return all;
}

// The profiles that hold for a member: the shared ones, except where the member has one of their
// own for the same domain, then the member's own. A gets the shared first organisation and A's own
// second one; B's own profile hides the shared one, so B gets a single profile. An address with no
// profiles of its own gets all the shared ones.
QList<Json*> Sandbox::profilesOf(const QString& email) {
  // These point into the core fake's maps, so that callers can edit the profiles in place. They
  // must not be kept once profiles are added or removed.
  QList<Json*> found;
  const auto own = core_->memberProfiles.find(email);
  const bool hasOwn = own != core_->memberProfiles.end();
  for (auto it = core_->profiles.begin(); it != core_->profiles.end(); ++it)
    if (!hasOwn || !own->contains(it.key())) found << &it.value();
  if (hasOwn)
    for (Json& profile : *own) found << &profile;
  return found;
}

// What a logout does to the member's tokens: the access tokens the core service gave to that
// address and the application tokens in the member's profiles stop working, then the profiles get
// new application tokens for the next sign-in.
void Sandbox::refuseTokensOf(const QString& email) {
  QStringList tokens;
  for (auto it = core_->tokenOwners.cbegin(); it != core_->tokenOwners.cend(); ++it)
    if (it.value() == email) tokens << it.key();
  // Read before anything is renewed: the old tokens have to be in the list by the time the
  // profiles are rewritten, otherwise the new ones would be refused.
  const QList<Json*> profiles = profilesOf(email);
  for (const Json* profile : profiles)
    for (const Json& app : profile->value("pinned_applications", Json::array()))
      tokens << fromStd(app.value("token", std::string()));
  refuse(tokens);
  // Changes the profiles in place and tells the services which tokens to expect from now on.
  for (Json* profile : profiles) reissueApplicationTokens(*profile);
}

// Keeps the set of application tokens that should no longer be seen. When A moves from the first
// organisation to the second, the tokens of the first are added; when A goes back, those of the
// second are added and those of the first taken out again, so requests in the organisation A is in
// are not marked.
void Sandbox::noteOrganisationLeft(const QString& email, const Json& leftProfile) {
  // Applications without a token are skipped. An empty string is contained in every header value,
  // so noting one would mark each request that has a header.
  const auto tokensOf = [](const Json& profile) {
    QStringList tokens;
    for (const Json& app : profile.value("pinned_applications", Json::array()))
      if (const QString token = fromStd(app.value("token", std::string())); !token.isEmpty())
        tokens << token;
    return tokens;
  };
  for (const QString& token : tokensOf(leftProfile))
    if (!leftApplicationTokens_.contains(token)) leftApplicationTokens_ << token;
  // The organisation the member is in now. Its tokens are removed after the left ones were added,
  // so a token found in both profiles ends up not being watched.
  const std::string now = toStd(core_->currentDomainOf.value(email));
  for (Json* profile : profilesOf(email))
    if (profile->value("organization", Json::object()).value("domain_name", std::string()) == now)
      for (const QString& token : tokensOf(*profile)) leftApplicationTokens_.removeAll(token);
}

// Gives each pinned application of the profile a new token, in place, and passes the change to the
// service that expects it. A profile without pinned applications stays as it is.
void Sandbox::reissueApplicationTokens(Json& profile) {
  if (!profile.contains("pinned_applications")) return;
  for (Json& app : profile["pinned_applications"]) {
    const QString old = fromStd(app.value("token", std::string()));
    // An issue number after the seeded token's first word ("sandbox-s3-app-chat"): the services
    // refuse a request whose header holds a refused token anywhere, so no new token may hold an
    // earlier one.
    QString renewed = old;
    // Takes out an earlier issue number so that numbers do not pile up: "sandbox-s3-app-chat" goes
    // back to "sandbox-app-chat". A token not yet renewed does not match and is left alone.
    renewed.replace(QRegularExpression(QStringLiteral("^([^-]*)-s\\d+-")), QStringLiteral("\\1-"));
    // The number goes in front of the first hyphen, so "sandbox-app-chat" becomes
    // "sandbox-s1-app-chat" on the first issue. The counter runs across all applications and
    // members and is not reset, so no number comes twice. A token without a hyphen gives index -1,
    // which max turns into 0, placing the number at the front.
    renewed.insert(std::max(qsizetype(0), renewed.indexOf(QLatin1Char('-'))),
                   QStringLiteral("-s%1").arg(++applicationTokenIssues_));
    app["token"] = toStd(renewed);
    // The service has to learn of the new token together with the profile, or it would go on
    // expecting the refused one.
    replaceApplicationToken(old, renewed);
  }
}

// Swaps the token wherever a service expects exactly the old one. Services that expect some other
// token are untouched, so the caller need not know which service or member a token belongs to.
void Sandbox::replaceApplicationToken(const QString& old, const QString& renewed) {
  // An optional without a value never equals a token, so a service that expects none keeps
  // expecting none.
  const auto renew = [&](std::optional<QString>& token) {
    if (token == old) token = renewed;
  };
  renew(notifications_->applicationToken);
  renew(hrm_->applicationToken);
  // The services that keep each member's state keep each member's token with it.
  const auto renewForEveryMember = [&](auto& service) {
    // Remembered and put back at the end, because useMember() changes whose records the fake
    // exposes. The empty name stands for the default records, which are A's. Without the restore,
    // the code that follows would read and write B's records.
    const QString answering = service.member();
    for (const QString& member : {QString(), QString::fromLatin1(kMemberB.email)}) {
      service.useMember(member);
      renew(service.applicationToken);
    }
    service.useMember(answering);
  };
  renewForEveryMember(*crm_);
  renewForEveryMember(*tasks_);
  renewForEveryMember(*relationship_);
}

// Each service is told about all the tokens, whichever service they belong to, so a refused token
// does not work by being sent somewhere else.
void Sandbox::refuse(const QStringList& tokens) {
  for (StubHttpServer* server :
       {&core_->server(), &agents_->server(), &notifications_->server(), &relationship_->server(),
        &crm_->server(), &tasks_->server(), &hrm_->server()})
    server->tokens.refuse(tokens);
  // The chat fake holds its token list itself and not on a server object, which is why it stands
  // outside the loop.
  chat_->tokens.refuse(tokens);
}

// Lists the requests kept by the services' token checks, in the line format of record(). The lines
// are grouped by service in the order below, so their order says nothing about time between two
// services.
QStringList Sandbox::staleRequests() const {
  QStringList lines;
  const auto add = [&lines](const char* service, const QList<RecordedRequest>& requests) {
    for (const RecordedRequest& r : requests)
      lines << QLatin1String(service) + ' ' + r.method + ' ' + r.path;
  };
  add("core", core_->server().tokens.stale);
  add("agents", agents_->server().tokens.stale);
  add("notifications", notifications_->server().tokens.stale);
  add("relationship", relationship_->server().tokens.stale);
  // A second source under the same service name: the relationship fake keeps this list apart from
  // its stale one.
  add("relationship", relationship_->foreignTokens);
  add("crm", crm_->server().tokens.stale);
  add("tasks", tasks_->server().tokens.stale);
  add("hrm", hrm_->server().tokens.stale);
  add("chat", chat_->tokens.stale);
  return lines;
}

// Needs the storage server to be listening, as the URL holds its address. The name is not checked:
// only the pictures the constructor registered under /media/ have an answer set up for them.
std::string Sandbox::pictureUrl(const char* name) const {
  return toStd(storage_->url(QStringLiteral("/media/") + QLatin1String(name)).toString());
}

// Fills the services with one connected story, where ids, names and tokens in one service are
// referred to by another. It builds A's world first and B's from parts of it, and runs once, from
// the constructor, when the servers have their ports.
void Sandbox::seed() {
  // Taken once and passed to the helpers, so that the times in all the services are relative to
  // the same moment.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const Json organization{{"id", kOrganizationId},
                          {"name", kOrganizationName},
                          {"domain_name", kDomain},
                          {"logo", Json{{"id", 1}, {"file", pictureUrl("northwind-logo.png")}}}};

  // Core: A finds the organisation by e-mail, signs in with a password, reads the profile.
  auto& core = *core_;
  // The password, the domain and the organisation id, in that order.
  core.members.insert(QLatin1String(kMemberA.email),
                      {QLatin1String(kPasswordA), QLatin1String(kDomain), kOrganizationId});
  const Json secondOrganization{{"id", kSecondOrganizationId},
                                {"name", kSecondOrganizationName},
                                {"domain_name", kSecondDomain},
                                {"logo", nullptr}};
  // A belongs to two organisations, so looking up A's address gives a choice; B's address below
  // leads to one.
  core.organizationsByEmail[QLatin1String(kMemberA.email)] = {organization, secondOrganization};
  core.members.insert(QLatin1String(kMemberB.email),
                      {QLatin1String(kPasswordB), QLatin1String(kDomain), kOrganizationId});
  core.organizationsByEmail[QLatin1String(kMemberB.email)] = {organization};
  // Runs the token renewal whenever the core fake reports that a member signed out.
  core.onLogout = [this](const QString& email) { refuseTokensOf(email); };
  core.onOrganizationLeft = [this](const QString& member, const Json& left) {
    noteOrganisationLeft(member, left);
  };
  core.authMethods[QLatin1String(kDomain)] =
      Json::array({Json{{"method", "password"}, {"enabled", true}},
                   Json{{"method", "email_otp"}, {"enabled", true}}});
  // A copy, so the mark does not reach `organization`, which is used again in the profiles below.
  Json current = organization;
  current["current"] = true;
  core.myOrganizations = Json::array({current, secondOrganization});
  core.myOrganizations[1]["current"] = false;
  Json user = person(kMemberA);
  user["id"] = kMemberA.id;
  user["phone"] = nullptr;
  user["photo"] = nullptr;
  user["position"] = "Product lead";
  // The shared profile of the first organisation, used for a member without one of their own for
  // this domain. The types given here decide the tokens, and the service seeding below repeats the
  // same types to arrive at the same tokens.
  core.profiles[QLatin1String(kDomain)] =
      Json{{"user", user},
           {"organization", organization},
           {"pinned_applications",
            Json::array({application(1, "chat", "Chat"), application(2, "crm", "CRM"),
                         application(3, "tms", "Tasks"), application(4, "mail", "Mail"),
                         application(5, "squad", "AI agents"),
                         application(6, "networking", "Relationships"),
                         application(7, "hrm", "Hiring")})}};
  // A's own profile in the second organisation pins only Tasks, with a token unlike the one in the
  // first organisation. The difference is what lets record() tell in which of the two a request
  // was made.
  core.memberProfiles[QLatin1String(kMemberA.email)][QLatin1String(kSecondDomain)] =
      Json{{"user", user},
           {"organization", secondOrganization},
           {"pinned_applications", Json::array({Json{{"id", 203},
                                                     {"name", "Tasks"},
                                                     {"instance_type", Json{{"type", "tms"}}},
                                                     {"token", "sandbox-fabrikam-app-tms"}}})}};
  Json userB = person(kMemberB);
  userB["id"] = kMemberB.id;
  userB["phone"] = nullptr;
  userB["photo"] = nullptr;
  userB["position"] = "Accountant";
  // B's own profile for the domain that the shared profile also covers; in profilesOf() it takes
  // the shared one's place. The CRM, Tasks and Relationships tokens here are written out again in
  // seedMemberB() and seedNetworkOfB(), and the pairs must stay equal.
  core.memberProfiles[QLatin1String(kMemberB.email)][QLatin1String(kDomain)] = Json{
      {"user", userB},
      {"organization", organization},
      {"pinned_applications", Json::array({Json{{"id", 104},
                                                {"name", "Mail"},
                                                {"instance_type", Json{{"type", "mail"}}},
                                                {"token", "sandbox-b-app-mail"}},
                                           Json{{"id", 102},
                                                {"name", "CRM"},
                                                {"instance_type", Json{{"type", "crm"}}},
                                                {"token", "sandbox-b-app-crm"}},
                                           Json{{"id", 103},
                                                {"name", "Tasks"},
                                                {"instance_type", Json{{"type", "tms"}}},
                                                {"token", "sandbox-b-app-tms"}},
                                           Json{{"id", 106},
                                                {"name", "Relationships"},
                                                {"instance_type", Json{{"type", "networking"}}},
                                                {"token", "sandbox-b-app-networking"}}})}};
  // The updater's release feed: a release older than any build, so nothing is downloaded.
  const Json release{{"version", "0.0.1"},
                     {"build_number", "1"},
                     {"download_url", "https://127.0.0.1/none"},
                     {"file_size", 0}};
  // The core server answers for the release feed too, since the settings give its host for both.
  core.server().on("GET", QStringLiteral("/api/app-releases/latest"),
                   StubResponse::json(Json{{"linux", release}}));

  // Chat: three conversations, two of them with messages A has not read.
  auto& chat = *chat_;
  // Made anew for each sandbox. The realtime connect handler accepts this token and no other, and
  // secrets() reports it.
  chat.realtimeToken = randomToken("realtime");
  // A's own writes come back on the chat's channel, as the service announces them.
  chat.me = person(kMemberA);
  chat.stampSendsNow = true;
  // Links the chat fake with the realtime server that the constructor created.
  chat.linkRealtime(realtime_.get());
  // The directory the colleague pickers page through: the members and Carmen, active.
  for (const Sandbox::Member& m : {kMemberA, kMemberB, kMemberC}) {
    Json user = person(m);
    user["id"] = m.id;
    user["is_active"] = true;
    // The order of this list is relied on below, where chat.users[1] is taken to be B.
    chat.users << user;
  }
  chat.usersPageSize = 20;
  // The directory is the core service's; it answers with the chat fake's list.
  core.server().on("GET", QStringLiteral("/users/"),
                   [this](const RecordedRequest& r) { return chat_->usersPage(r); });
  // One conversation to seed. `unread` counts from the end of the list, so it should not be larger
  // than the number of messages the conversation has.
  struct Seeded {
    const char* id;
    const char* kind;
    const char* name;
    QStringList texts;  // B's messages, oldest first
    int unread;
  };
  // Each entry needs at least one text: the row built below reads the last message, and reading a
  // field of a null value throws.
  const Seeded seeded[] = {
      {kDirectConversation,
       "dm",
       "Bogdan Barbu",
       {QStringLiteral("Morning! Did the build pass?"), QStringLiteral("Ping me when it does.")},
       2},
      {kGroupConversation,
       "group",
       "Design review",
       {QStringLiteral("New mock-ups are in the folder."), QStringLiteral("Feedback by Friday?")},
       1},
      {kReadConversation, "group", "Launch plan", {QStringLiteral("Launch moved to Monday.")}, 0},
      {kChannelConversation,
       "channel",
       "Northwind news",
       {QStringLiteral("The office is closed on Friday.")},
       0},
  };
  // Before B's texts, B's voice message of 1:23: its length comes with the message, so its row
  // shows it before anyone plays it.
  chat.addMessage(
      QLatin1String(kDirectConversation),
      Json{{"sender", person(kMemberB)},
           {"kind", "text"},
           {"body", ""},
           {"created_at", toStd(isoUtc(now.addSecs(-60 * 180)))},
           {"attachments",
            Json::array({Json{{"id", kVoiceMessageAttachment},
                              {"filename", "voice.m4a"},
                              {"content_type", "audio/mp4"},
                              {"kind", "voice"},
                              {"size", 96 * 1024},
                              {"duration_ms", kVoiceMessageMs},
                              {"url", toStd(chat.baseUrl() + "files/" +
                                            QLatin1String(kVoiceMessageAttachment))}}})}});
  // Runs on through all the conversations in steps of 7 minutes, so messages get later as the list
  // goes on: the direct chat has 90 and 83 minutes ago, the design review 76 and 69, the launch
  // plan 62 and the channel 55. The channel's later post, at 40 minutes, relies on that last
  // number.
  int minutesAgo = 90;
  for (const auto& s : seeded) {
    // Holds the newest message after the loop, which becomes the conversation's preview and gives
    // its last sequence number.
    Json last;
    for (const auto& text : s.texts) {
      last = chat.addMessage(QLatin1String(s.id),
                             Json{{"sender", person(kMemberB)},
                                  {"kind", "text"},
                                  {"body", toStd(text)},
                                  {"created_at", toStd(isoUtc(now.addSecs(-60 * minutesAgo)))}});
      minutesAgo -= 7;
    }
    const qint64 lastSeq = last.value("seq", qint64(0));
    // The read position is worked out from the unread count: with a last sequence number of 3 and
    // 2 unread, A has read up to 1. Both fields describe the same state, so a change to one needs
    // the other changed as well.
    chat.conversations << Json{{"id", s.id},
                               {"kind", s.kind},
                               {"name", s.name},
                               {"member_count", 2},
                               {"last_seq", lastSeq},
                               {"last_message", last},
                               {"last_message_at", last["created_at"]},
                               {"unread_count", s.unread},
                               {"unread_mentions", 0},
                               {"my_last_read_seq", lastSeq - s.unread}};
    // A first and B second. The owner role is given further down by position, so the order must
    // stay.
    chat.members[QLatin1String(s.id)] = {Json{{"user", person(kMemberA)}, {"role", "member"}},
                                         Json{{"user", person(kMemberB)}, {"role", "member"}}};
  }
  // The "Launch plan" group's photo is gone from the storage: its row keeps the group's square.
  for (Json& conversation : chat.conversations)
    if (conversation.value("id", std::string()) == kReadConversation)
      conversation["photo"] = pictureUrl("launch-plan.png");
  // The channel's second post has a subject and a thread of three replies, all after A last read
  // the channel, so its card carries the unread-reply mark.
  {
    const QString channelId = QLatin1String(kChannelConversation);
    // Stored as the other messages are, but the conversation row was built before this post
    // existed, so its preview and numbers are brought up to date by hand below.
    const Json post = chat.addMessage(
        channelId, Json{{"sender", person(kMemberB)},
                        {"kind", "text"},
                        {"subject", "Quarterly review"},
                        {"body",
                         "The slides for Thursday's review are in the shared folder. "
                         "Questions go in this thread."},
                        {"created_at", toStd(isoUtc(now.addSecs(-60 * 40)))}});
    // Kept in a member because the replies need it here and a later reply to the same post needs
    // it after seeding.
    threadPostSeq_ = post["seq"].get<qint64>();
    for (Json& c : chat.conversations)
      if (c.value("id", std::string()) == kChannelConversation) {
        c["last_seq"] = threadPostSeq_;
        c["last_message"] = post;
        c["last_message_at"] = post["created_at"];
        // A has read up to the post itself, so the post counts as read and only the replies are
        // new.
        c["my_last_read_seq"] = threadPostSeq_;
      }
    // Oldest first. All three are later than the post's 40 minutes, so the thread does not begin
    // before its own post.
    const struct {
      const Sandbox::Member& sender;
      const char* text;
      int minutesAgo;
    } replies[] = {{kMemberC, "Will the review be recorded?", 35},
                   {kMemberB, "Yes, the recording goes in the same folder.", 30},
                   {kMemberC, "Thanks! I'll add my questions by Wednesday.", 20}};
    // What makes a message a reply is thread_seq, the sequence number of the post it answers. The
    // conversation's last message stays the post.
    for (const auto& r : replies)
      chat.addMessage(channelId,
                      Json{{"sender", person(r.sender)},
                           {"kind", "text"},
                           {"body", r.text},
                           {"thread_seq", threadPostSeq_},
                           {"created_at", toStd(isoUtc(now.addSecs(-60 * r.minutesAgo)))}});
    // Carmen writes two of the replies, so she joins the channel's members.
    chat.members[channelId].append(Json{{"user", person(kMemberC)}, {"role", "member"}});
  }
  // Chat info: what the design review shared (media over two pages, files, a link, a voice
  // message), B as its owner, and B's phone in the directory.
  chat.users[1]["phone"] = "+40 (21) 123-45 67";
  // Index 1 is B, following the order in which the members were listed above.
  chat.members[QLatin1String(kGroupConversation)][1]["role"] = "owner";
  {
    // Builds an entry of the shared lists. The message id is "m-" and the attachment id, so ids
    // have to be unique over all the lists: "brief" belongs to message "m-brief".
    auto sharedItem = [&](const QString& id, const QString& name, const char* type, int daysAgo) {
      return Json{{"message_id", toStd("m-" + id)},
                  {"sender", person(kMemberB)},
                  {"created_at", toStd(isoUtc(now.addDays(-daysAgo)))},
                  {"attachment", Json{{"id", toStd(id)},
                                      {"filename", toStd(name)},
                                      {"content_type", type},
                                      {"size", 48 * 1024}}}};
    };
    auto& shared = chat.sharedItems[QLatin1String(kGroupConversation)];
    // One picture a day, newest first: shot-0 is from now and shot-59 from 59 days ago, so the
    // list reaches back over more than one month.
    for (int i = 0; i < 60; ++i)
      shared["media"] << sharedItem(QStringLiteral("shot-%1").arg(i),
                                    QStringLiteral("mock-up-%1.png").arg(i), "image/png", i);
    // Two documents far apart in age, 3 and 40 days, and of two content types.
    shared["files"] << sharedItem("brief", "Design brief.pdf", "application/pdf", 3)
                    << sharedItem("budget", "Budget.xlsx", "application/vnd.ms-excel", 40);
    // A link has a url in place of an attachment, which is why it is not built with sharedItem().
    shared["links"] << Json{{"message_id", "m-link"},
                            {"sender", person(kMemberB)},
                            {"created_at", toStd(isoUtc(now.addDays(-2)))},
                            {"url", "https://www.northwind.test/design"}};
    shared["voice"] << sharedItem("note", "voice.m4a", "audio/mp4", 1);
  }
  // Starts 25 minutes after seeding and lasts 30, tied to the design review conversation.
  chat.meetings << Json{
      {"id", "meeting-standup"}, {"code", "nwd-stnd-up"},
      {"title", "Weekly sync"},  {"starts_at", toStd(isoUtc(now.addSecs(25 * 60)))},
      {"duration_minutes", 30},  {"conversation_id", kGroupConversation},
      {"source", "chat"}};

  // Realtime: the token the chat service hands out connects as member A.
  realtime_->setConnectHandler([this](const QString& token) {
    CentrifugoTestServer::ConnectDecision decision;
    // Compared with the chat fake's token at the time of the connection and not with a copy from
    // seeding, so a token changed later is the one that counts. Any other token is turned away
    // with an error.
    if (token != chat_->realtimeToken) {
      decision.accept = false;
      decision.errorCode = 101;
      decision.errorMessage = QStringLiteral("unauthorized");
      return decision;
    }
    // The same id is part of A's personal channel name, which ties the connection to what is
    // published there.
    decision.user = QLatin1String(kMemberA.ssoId);
    return decision;
  });

  // Agents: one, the workspace's default.
  const Json agent{{"id", "agent-scout"},
                   {"name", "Scout"},
                   {"avatar_url", pictureUrl("scout.png")},
                   {"description", "Answers questions about Northwind's work."},
                   {"kind", "workspace"},
                   {"skill_count", 3}};
  // Echo takes voice calls: the agents service opens its voice room, where it waits listening.
  const Json voiceAgent{{"id", "agent-echo"},
                        {"name", "Echo"},
                        {"description", "Talks your day through with you."},
                        {"kind", "voice"},
                        {"skill_count", 1}};
  // Scout comes first and is also the default agent below; Echo is of the voice kind and has no
  // avatar, so an agent without a picture is shown as well.
  agents_->agents = Json::array({agent, voiceAgent});
  // The token is made now, for A and this one room. The room name has to be the same here, in
  // dataRooms and in the scripted participant below, or A and Echo would end up in different
  // rooms.
  agents_->voiceSession =
      Json{{"livekit_url", toStd(rooms_->url())},
           {"token", toStd(rooms_->token(QLatin1String(kVoiceRoom), QLatin1String(kRoomIdentityOfA),
                                         QStringLiteral("Ana Avram")))},
           {"room", kVoiceRoom},
           {"run_id", "run-voice-echo"}};
  roomMedia_->dataRooms.insert(QLatin1String(kVoiceRoom));
  // Starts Echo's part without waiting for it. The state attribute is set from the beginning, so a
  // client that joins finds the agent listening.
  roomMedia_
      ->addScriptedMedia(QLatin1String(kVoiceRoom), QLatin1String(kVoiceAgentIdentity),
                         QStringLiteral("Echo"), false, livekit::ParticipantInfo::AGENT,
                         {{"lk.agent.state", "listening"}})
      .then([](bool ok) {
        // The sandbox goes on without Echo's sound; everything else is still served.
        if (!ok) qWarning("sandbox: Echo's microphone could not start");
      });
  // Both the agent object and the id repeat Scout from the list above, so the default refers to an
  // agent that exists there.
  agents_->defaultAgent =
      Json{{"agent", agent}, {"source", "workspace"}, {"workspace_agent_id", "agent-scout"}};
  // A's chat with Scout: its runs stream on the chat's channel.
  agents_->linkRealtime(realtime_.get());
  // A's chats with the agents, no messages yet.
  const auto agentChat = [&](const char* id, const char* name, const char* agentId,
                             const char* agentName) {
    // An empty conversation: the last sequence number and the read position are both 0 and there
    // is no last message, in contrast to the rows seeded above. A is the only member, as the agent
    // is named in its own fields.
    chat.conversations << Json{{"id", id},
                               {"kind", "agent"},
                               {"name", name},
                               {"agent_id", agentId},
                               {"agent", {{"id", agentId}, {"name", agentName}}},
                               {"member_count", 1},
                               {"last_seq", 0},
                               {"unread_count", 0},
                               {"unread_mentions", 0},
                               {"my_last_read_seq", 0}};
    chat.members[QLatin1String(id)] = {Json{{"user", person(kMemberA)}, {"role", "member"}}};
  };
  // The agent ids must be those of the agents list above, since the id connects a chat with its
  // agent.
  agentChat(kAgentConversation, "Weekly planning", "agent-scout", "Scout");
  agentChat(kVoiceAgentConversation, "Voice check-ins", "agent-echo", "Echo");

  // Notifications: the chat application's catalogue, two categories over two pages, nothing
  // switched off yet. The settings belong to A's chat application.
  auto& notifications = *notifications_;
  // Calling application() with the type "chat" again gives the token pinned in A's profile.
  notifications.applicationToken =
      fromStd(application(1, "chat", "Chat")["token"].get<std::string>());
  // Every entry starts as enabled and offers push and e-mail; only the id, the texts and the
  // category differ.
  const auto kind = [](qint64 id, const char* name, const char* description, const char* category) {
    return Json{{"id", id},
                {"name", name},
                {"description", description},
                {"category", category},
                {"enabled", true},
                {"channels_available", Json::array({"push", "email"})}};
  };
  notifications.templates = {
      kind(kNotificationMessages, "New messages", "A message in a conversation you are in",
           kNotificationCategoryMessages),
      kind(kNotificationMentions, "Mentions", "Someone mentions you",
           kNotificationCategoryMessages),
      kind(kNotificationMeetings, "Meeting invitations", "You are invited to a meeting",
           kNotificationCategoryMeetings)};
  // Whole seconds without milliseconds, unlike isoUtc(); `now` is in UTC already, so the text ends
  // in Z.
  const auto sent = [&now](qint64 minutesAgo) {
    return toStd(now.addSecs(-60 * minutesAgo).toString(Qt::ISODate));
  };
  // Filed under A's sso id, newest first: one hour, three hours and 26 hours old, the last always
  // on an earlier day. The bodies differ on purpose of coverage: a paragraph with a list, plain
  // text with an escaped ampersand, and a line break. The links are a full address in one and bare
  // paths in the others, and only the last entry is read.
  notifications.feed[QLatin1String(kMemberA.ssoId)] = {
      Json{
          {"id", 501},
          {"message_category", "CRM_OPPORTUNITY_WON"},
          {"message_subject", kFeedWonSubject},
          {"message_body",
           "<p>The renewal closed today. Changes:</p><ul><li>• Stage: Negotiation → Won</li></ul>"},
          {"redirect_url", "https://crm.northwind.test/crm/opportunities/41"},
          {"is_read", false},
          {"distribution_date", sent(60)}},
      Json{{"id", 502},
           {"message_category", "chat_mention"},
           {"message_subject", kFeedMentionSubject},
           {"message_body", "Can you check the figures &amp; send them?"},
           {"redirect_url", "/chat/conv-design"},
           {"is_read", false},
           {"distribution_date", sent(180)}},
      Json{{"id", 503},
           {"message_category", "TASK_STATUS"},
           {"message_subject", kFeedTaskSubject},
           {"message_body", "Bogdan closed the task. Changes:<br>• Status: In progress → Done"},
           {"redirect_url", "/tms/tasks/12"},
           {"is_read", true},
           {"distribution_date", sent(60 * 26)}}};

  // The CRM and the tasks have to be filled before seedMemberB(), which copies their domains,
  // pipeline statuses and task statuses for B.
  seedCrm(now);
  seedTasks(now);
  seedMemberB(now);
  seedHrm(now);
  seedOffice(now);
}

// Fills the chat service's offices: the list of two, the floors and rooms of the main one, and who
// is present where. Rooms refer to their owners and occupants by sso id, and the occupancy is
// keyed by room id, so an id changed in one place must change in the others. The call in the focus
// room began 754 seconds before seeding, which a running clock shows as 12:34.
void Sandbox::seedOffice(const QDateTime& now) {
  auto& chat = *chat_;
  // A null name leaves the field out altogether, as the private offices do: they are known by
  // their owner. The extra fields are written last, so one with the same key would replace a basic
  // field.
  auto room = [](const char* id, const char* type, const char* name, int position,
                 Json extra = Json::object()) {
    Json r{{"id", id}, {"room_type", type}, {"position", position}};
    if (name) r["name"] = name;
    for (const auto& [k, v] : extra.items()) r[k] = v;
    return r;
  };
  // These colleagues belong to the office data only; they are not added to the chat's user
  // directory and have no sign-in.
  auto colleague = [](const char* id, const char* first, const char* last) {
    return Json{{"sso_id", id}, {"first_name", first}, {"last_name", last}};
  };
  const Json carla = colleague("sso-carla", "Carla", "Cojocaru");
  const Json dan = colleague("sso-dan", "Dan", "Dinu");
  // Elena's photo is in the storage; Filip's is gone from it.
  Json elena = colleague("sso-elena", "Elena", "Enache");
  elena["photo"] = Json{{"url", pictureUrl("elena-enache.png")}};
  Json filip = colleague("sso-filip", "Filip", "Florea");
  filip["photo"] = Json{{"url", pictureUrl("filip-florea.png")}};
  // The short list. The rooms are in the details below, stored under the same office ids.
  chat.offices = {
      Json{{"id", kOffice}, {"name", "Northwind HQ"}, {"is_main", true}, {"position", 1}},
      Json{{"id", "office-remote"}, {"name", "Remote hub"}, {"position", 2}}};
  // Two floors. The first is the default one and has no name; the second is called Studio and
  // holds the offices of Elena and Filip, the two with photos. Dan's door is set to "dnd", while
  // the other offices give no door mode.
  chat.officeDetails.insert(
      QLatin1String(kOffice),
      Json{{"id", kOffice},
           {"name", "Northwind HQ"},
           {"floors",
            Json::array(
                {Json{{"id", "floor-general"},
                      {"is_default", true},
                      {"position", 1},
                      {"rooms",
                       Json::array(
                           {room("room-reception", "reception", "Lobby", 1, {{"capacity", 10}}),
                            room("room-stage", "stage", "Town hall", 2, {{"capacity", 12}}),
                            room("room-focus", "meeting", "Focus room", 3),
                            room(kOfficeRoomA, "private_office", nullptr, 4,
                                 {{"owner_sso_id", kMemberA.ssoId}}),
                            room(kOfficeRoomB, "private_office", nullptr, 5,
                                 {{"owner_sso_id", kMemberB.ssoId}}),
                            room("room-office-dan", "private_office", nullptr, 6,
                                 {{"owner_sso_id", "sso-dan"}, {"door_mode", "dnd"}}),
                            room("room-office-carla", "private_office", nullptr, 7,
                                 {{"owner_sso_id", "sso-carla"}})})}},
                 Json{{"id", "floor-studio"},
                      {"name", "Studio"},
                      {"position", 2},
                      {"rooms", Json::array({room("room-office-elena", "private_office", nullptr, 1,
                                                  {{"owner_sso_id", "sso-elena"}}),
                                             room("room-office-filip", "private_office", nullptr, 2,
                                                  {{"owner_sso_id", "sso-filip"}})})}}})}});
  // An office without any floors entry, so the program also meets details that have no rooms.
  chat.officeDetails.insert(QStringLiteral("office-remote"),
                            Json{{"id", "office-remote"}, {"name", "Remote hub"}});
  // The sso id stands on the entry itself and again inside the user. The levels below cover three
  // cases: Carla is offline, Filip idle and the others active.
  auto member = [](const Json& user, const char* level) {
    return Json{{"sso_id", user["sso_id"]}, {"user", user}, {"level", level}};
  };
  // B sits in B's office; Elena and Filip talk in the focus room, whose call runs.
  chat.officePresence.insert(
      QLatin1String(kOffice),
      Json{{"members",
            Json::array({member(person(kMemberA), "active"), member(person(kMemberB), "active"),
                         member(dan, "active"), member(carla, "offline"), member(elena, "active"),
                         member(filip, "idle")})},
           {"occupancy", Json{{kOfficeRoomB, Json::array({Json{{"sso_id", kMemberB.ssoId}}})},
                              {"room-focus", Json::array({Json{{"sso_id", "sso-elena"}},
                                                          Json{{"sso_id", "sso-filip"}}})}}},
           {"call_started_at", Json{{"room-focus", toStd(isoUtc(now.addSecs(-754)))}}}});
}

// Fills A's CRM: domains with their pipelines, two detailed opportunities, option lists, custom
// fields, activity, tasks with a board, a customer conversation and a meeting. The two helpers at
// the end add to these records, so they run after them. It also sets a card's agent state in the
// agents fake.
void Sandbox::seedCrm(const QDateTime& now) {
  auto& crm = *crm_;
  // Every CRM request carries A's CRM application token.
  crm.applicationToken = fromStd(application(2, "crm", "CRM")["token"].get<std::string>());
  // The same two people serve as owners here and in seedCrmPipeline(). Ana has a photo and Bogdan
  // has none, so lists show both kinds of avatar. Their id here is the sso id.
  const Json ana{{"id", kMemberA.ssoId},
                 {"first_name", kMemberA.firstName},
                 {"last_name", kMemberA.lastName},
                 {"email", kMemberA.email},
                 {"photo", Json{{"file", pictureUrl("ana-avram.png")}}}};
  const Json bogdan{{"id", kMemberB.ssoId},
                    {"first_name", kMemberB.firstName},
                    {"last_name", kMemberB.lastName},
                    {"email", kMemberB.email}};
  // Probability and order are strings, not numbers. Only the stage whose id is kCrmStageNew
  // becomes the default.
  const auto stage = [](qint64 id, const char* name, const char* code, const char* kind,
                        const char* probability, const char* order, const char* color) {
    return Json{{"id", id},       {"name", name},
                {"code", code},   {"color", color},
                {"kind", kind},   {"probability", probability},
                {"order", order}, {"is_default", id == kCrmStageNew}};
  };
  // The order is relied on further down: index 1 must be the deals domain and its first pipeline
  // the sales one, because the stage list is read from there. The lead pipeline names that sales
  // pipeline and its New stage as the place a lead is handed to.
  crm.domains = Json::array(
      {Json{{"id", 1},
            {"key", "leads"},
            {"label", "Leads"},
            {"record_name", "Lead"},
            {"record_name_plural", "Leads"},
            {"position", 1},
            {"color", "#7C3AED"},
            {"engagement_types", Json::array({Json{{"system_kind", "LEAD"}}})},
            {"pipelines",
             Json::array({Json{
                 {"id", 11},
                 {"name", "Inbound"},
                 {"code", "IN"},
                 {"order", "1"},
                 {"is_default", true},
                 {"is_lead_pipeline", true},
                 {"handoff_pipeline", kCrmDealPipeline},
                 {"handoff_stage", kCrmStageNew},
                 {"stages", Json::array({stage(111, "New", "NEW", "OPEN", "10", "1", "#94A3B8"),
                                         stage(112, "Qualified", "QUAL", "CONVERTED", "100", "2",
                                               "#22C55E")})}}})}},
       Json{{"id", 2},
            {"key", "deals"},
            {"label", "Deals"},
            {"record_name", "Deal"},
            {"record_name_plural", "Deals"},
            {"position", 2},
            {"engagement_types", Json::array({Json{{"system_kind", "DEAL"}}})},
            {"pipelines",
             Json::array({Json{
                 {"id", kCrmDealPipeline},
                 {"name", "Sales"},
                 {"code", "SALES"},
                 {"order", "1"},
                 {"is_default", true},
                 {"requires_outcome_reason", true},
                 {"stages",
                  Json::array(
                      {stage(kCrmStageNew, "New", "NEW", "OPEN", "10", "1", "#94A3B8"),
                       stage(kCrmStageProposal, "Proposal", "PROP", "OPEN", "50", "2", "#F59E0B"),
                       stage(kCrmStageWon, "Won", "WON", "WON", "100", "3", "#22C55E"),
                       stage(kCrmStageLost, "Lost", "LOST", "LOST", "0", "4", "#EF4444")})}}})}}});
  // The name and kind are passed by hand and must agree with the stage of that id above; nothing
  // here looks them up.
  const auto statusOf = [](qint64 stageId, const char* name, const char* kind) {
    return Json{{"id", stageId},
                {"name", name},
                {"kind", kind},
                {"pipeline", Json{{"id", kCrmDealPipeline}, {"name", "Sales"}}}};
  };
  // The fully filled opportunity, with contact, company, tags, source and notes. Its currency is
  // an object, while the next one gives the bare symbol, so both shapes reach the program.
  crm.opportunities[kCrmOpportunityAcme] =
      Json{{"id", kCrmOpportunityAcme},
           {"name", "Acme renewal"},
           {"opportunity_number", "OPP-501"},
           {"value", "12000.00"},
           {"currency", Json{{"symbol", "€"}, {"code", "EUR"}}},
           {"status", statusOf(kCrmStageProposal, "Proposal", "OPEN")},
           {"owner", ana},
           {"probability", 50},
           {"contact", Json{{"id", 41},
                            {"first_name", "Irina"},
                            {"last_name", "Pop"},
                            {"email", "irina@acme.test"},
                            {"phone_numbers", Json::array({Json{{"number", "+40721000111"}}})}}},
           {"company", Json{{"id", 31}, {"name", "Acme"}}},
           {"tags", Json::array({Json{{"id", 1}, {"name", "Hot"}, {"color", "#EF4444"}}})},
           {"source", Json{{"id", 2}, {"name", "Website"}}},
           {"notes", "Renewal of the yearly licence"},
           {"created_at", toStd(isoUtc(now.addDays(-20)))},
           {"status_since", toStd(isoUtc(now.addDays(-3)))}};
  // The sparse one: no contact, tags, source or notes, and Bogdan as its owner.
  crm.opportunities[kCrmOpportunityGlobex] = Json{{"id", kCrmOpportunityGlobex},
                                                  {"name", "Globex pilot"},
                                                  {"opportunity_number", "OPP-502"},
                                                  {"value", "4500.00"},
                                                  {"currency", "€"},
                                                  {"status", statusOf(kCrmStageNew, "New", "OPEN")},
                                                  {"owner", bogdan},
                                                  {"company", Json{{"id", 32}, {"name", "Globex"}}},
                                                  {"created_at", toStd(isoUtc(now.addDays(-2)))}};
  // Taken from the domains, so the status list and the pipeline's stages cannot differ when they
  // are first set. It is a copy: a later change to the domains does not reach it.
  crm.statusesByPipeline[kCrmDealPipeline] =
      Json{{"results", crm.domains[1]["pipelines"][0]["stages"]}};
  // 10 licences at 1200.00 make 12000.00, which is the value given to the Acme opportunity.
  crm.products[kCrmOpportunityAcme] = {Json{{"id", 1},
                                            {"product", Json{{"name", "Licence"}}},
                                            {"quantity", "10"},
                                            {"unit_price", "1200.00"},
                                            {"currency", Json{{"symbol", "€"}}}}};
  const QList<std::pair<QString, QStringList>> optionLists{
      {"sources/list", {"Website", "Referral", "Event"}},
      {"tags/list", {"Hot", "Cold", "Partner"}},
      {"products/list", {"Licence", "Support"}},
      {"reasons/list", {"Price", "Timing"}},
      {"industries/list", {"Software", "Retail"}},
      {"company-sizes/list", {"1-10", "11-50", "51-200"}}};
  // Keys count from 1 within each list, so in the tags "Hot" is 1, "Cold" 2 and "Partner" 3.
  // Inserting a name earlier in a list moves the keys after it.
  for (const auto& [path, names] : optionLists) {
    QList<Json> list;
    qint64 key = 1;
    for (const QString& name : names) list << Json{{"key", key++}, {"label", toStd(name)}};
    crm.options[path] = list;
  }
  // Set apart from the loop because its keys are the members' own ids and not positions.
  crm.options[QStringLiteral("users/list")] = {
      Json{{"key", kMemberA.id}, {"label", "Ana Avram"}},
      Json{{"key", kMemberB.id}, {"label", "Bogdan Barbu"}}};
  crm.countries = {Json{{"id", 642}, {"name", "Romania"}}, Json{{"id", 380}, {"name", "Italy"}},
                   Json{{"id", 498}, {"name", "Moldova"}}};
  // Two shapes of the same thing: a page with a name and a plain platform, and an account with a
  // handle and the platform inside an object.
  crm.sourceAssets = {
      Json{{"id", 9001}, {"name", "Northwind page"}, {"platform", "facebook"}},
      Json{{"id", 9002}, {"handle", "@northwind"}, {"platform", Json{{"value", "instagram"}}}}};
  // One field that belongs to the pipeline and one that is global. The first has an English and a
  // Romanian label and an order, the second only an English label but a list of options to select
  // from.
  crm.fieldsByPipeline[kCrmDealPipeline] = Json{
      {"fields",
       Json{{"pipeline", Json::array({Json{{"id", 71},
                                           {"code", "budget"},
                                           {"type", "money"},
                                           {"key_en", "Budget"},
                                           {"key_ro", "Buget"},
                                           {"order", 1}}})},
            {"global",
             Json::array({Json{
                 {"id", 72},
                 {"code", "channel"},
                 {"type", "select"},
                 {"key_en", "Channel"},
                 {"options", Json::array({Json{{"code", "web"}, {"label", "Web"}},
                                          Json{{"code", "phone"}, {"label", "Phone"}}})}}})}}}};
  // Fields of contacts and, below, of companies are filed by record kind and not by pipeline.
  // Their ids go on from the two above, so that no two custom fields share one.
  crm.customFields[QStringLiteral("contact")] = {
      Json{{"id", 73}, {"code", "birthday"}, {"type", "date"}, {"key_en", "Birthday"}}};
  crm.customFields[QStringLiteral("company")] = {
      Json{{"id", 74}, {"code", "vat"}, {"type", "text"}, {"key_en", "VAT code"}}};
  // Newest first. The first entry was made by a person about a record and has a Romanian text; the
  // second is the system's own and names neither an author nor a record.
  crm.activity = {
      Json{{"id", 1},
           {"category", "note"},
           {"description", "Ana added a note"},
           {"description_ro", "Ana a adăugat o notă"},
           {"created_at", toStd(isoUtc(now.addSecs(-3600)))},
           {"created_by", Json{{"id", kMemberA.ssoId}, {"name", "Ana Avram"}}},
           {"record",
            Json{{"kind", "opportunity"}, {"id", kCrmOpportunityAcme}, {"name", "Acme renewal"}}}},
      Json{{"id", 2},
           {"category", "lifecycle"},
           {"description", "Acme renewal moved to Proposal"},
           {"created_at", toStd(isoUtc(now.addDays(-3)))},
           {"is_system", true}}};
  // The status ids 1 and 3 are also the keys of the board's columns, and name, code and colour are
  // repeated there.
  const Json statusTodo{{"id", 1}, {"name", "To do"}, {"code", "todo"}, {"color", "#94A3B8"}};
  const Json statusDone{{"id", 3}, {"name", "Done"}, {"code", "done"}, {"color", "#22C55E"}};
  // Due four hours after seeding. The second checklist item has no completion mark at all, unlike
  // the first, which is completed.
  crm.tasks[kCrmTaskCall] =
      Json{{"id", kCrmTaskCall},
           {"title", "Call Irina about the renewal"},
           {"deadline", toStd(isoUtc(now.addSecs(4 * 3600)))},
           {"status", statusTodo},
           {"priority", Json{{"id", 2}, {"name", "High"}, {"code", "high"}, {"color", "#EF4444"}}},
           {"owner", ana},
           {"opportunity",
            Json{{"id", kCrmOpportunityAcme}, {"name", "Acme renewal"}, {"value", "12000.00"}}},
           {"checklist_items",
            Json::array({Json{{"id", 1}, {"name", "Prepare the offer"}, {"is_completed", true}},
                         Json{{"id", 2}, {"name", "Send the contract"}}})}};
  // Filed one id above the call task, and kCrmTaskCall + 2 is taken by the overdue task in
  // seedCrmPipeline(); kCrmTaskQuote has to stay clear of the three.
  crm.tasks[kCrmTaskCall + 1] = Json{{"id", kCrmTaskCall + 1},
                                     {"title", "Send the Globex pilot plan"},
                                     {"status", statusDone},
                                     {"owner", bogdan},
                                     {"completed_at", toStd(isoUtc(now.addDays(-1)))}};
  // The cards are copies of the tasks as they are now. A field added to a task after this line
  // would be in the task's detail but not on its card. The Done column says that more cards
  // follow, the To do column that none do.
  crm.board =
      Json{{"columns", Json::array({Json{{"key", 1},
                                         {"label", "To do"},
                                         {"code", "todo"},
                                         {"color", "#94A3B8"},
                                         {"cards", Json::array({crm.tasks[kCrmTaskCall]})},
                                         {"has_more", false}},
                                    Json{{"key", 3},
                                         {"label", "Done"},
                                         {"code", "done"},
                                         {"color", "#22C55E"},
                                         {"cards", Json::array({crm.tasks[kCrmTaskCall + 1]})},
                                         {"has_more", true}}})}};
  // Nobody's task of low priority, first on the board: the board's moves and the detail's
  // changes work on it.
  crm.tasks[kCrmTaskQuote] =
      Json{{"id", kCrmTaskQuote},
           {"title", "Prepare the Acme quote"},
           {"status", statusTodo},
           {"priority", Json{{"id", 1}, {"name", "Low"}, {"code", "low"}, {"color", "#94A3B8"}}},
           {"company", Json{{"id", 31}, {"name", "Acme"}}}};
  // Put at the beginning, so the To do column shows the quote before the call to Irina. This card
  // is a copy as well, made when the quote is complete.
  crm.board["columns"][0]["cards"].insert(crm.board["columns"][0]["cards"].begin(),
                                          crm.tasks[kCrmTaskQuote]);
  // The preview text and its time repeat the newest of the messages below, so the row and the open
  // conversation agree.
  crm.conversations = {
      Json{{"conversation_id", kCrmConversation},
           {"channel", "whatsapp"},
           {"presented_channel", "WhatsApp"},
           {"title", "Irina Pop"},
           {"is_read", false},
           {"unread_count", 2},
           {"opportunity_id", kCrmOpportunityAcme},
           {"contact_id", 41},
           {"last_message_at", toStd(isoUtc(now.addSecs(-600)))},
           {"last_message_text", "Can we talk tomorrow?"},
           {"can_reply", true},
           {"assignee", Json{{"id", kMemberA.ssoId}, {"name", "Ana Avram"}, {"is_me", true}}}}};
  // Newest first by time, at 10 minutes, 2 hours and 3 hours ago. The ids 2, 1, 3 do not follow
  // that order, so sorting by id would give another result. One attachment is a file without a
  // preview; the other is a picture with one, served by the storage.
  crm.messages[QLatin1String(kCrmConversation)] = {
      Json{{"id", 2},
           {"direction", "INBOUND"},
           {"author_name", "Irina Pop"},
           {"text", "Can we talk tomorrow?"},
           {"created_at", toStd(isoUtc(now.addSecs(-600)))}},
      Json{{"id", 1},
           {"direction", "OUTBOUND"},
           {"author_name", "Ana Avram"},
           {"text", "The offer is attached."},
           {"attachment",
            Json{{"title", "offer.pdf"},
                 {"type", "file"},
                 {"file", "https://files.northwind.test/offer.pdf"},
                 {"metadata", Json{{"_content_type", "application/pdf"}, {"_size", 48213}}}}},
           {"status", "delivered"},
           {"created_at", toStd(isoUtc(now.addSecs(-7200)))}},
      // Before the offer, Irina had sent a picture of her brochure.
      Json{{"id", 3},
           {"direction", "INBOUND"},
           {"author_name", "Irina Pop"},
           {"text", ""},
           {"attachment",
            Json{{"title", "brochure.png"},
                 {"type", "image"},
                 {"file", pictureUrl("brochure.png")},
                 {"preview", Json{{"width", 480},
                                  {"height", 320},
                                  {"display_url", pictureUrl("brochure.png")}}},
                 {"metadata", Json{{"_content_type", "image/png"}, {"_size", 20480}}}}},
           {"created_at", toStd(isoUtc(now.addSecs(-3 * 3600)))}}};
  // An AI agent answers the Acme renewal's conversation and is not paused: the conversation opens
  // view-only until A takes it over.
  agents_->cardPauses[kCrmOpportunityAcme] = Json{{"paused", false}, {"has_agent", true}};
  // Later today, which the overview lists: two hours on, or a minute on late in the evening.
  const QDateTime meetingStart =
      now.addSecs(2 * 3600).toLocalTime().date() == now.toLocalTime().date() ? now.addSecs(2 * 3600)
                                                                             : now.addSecs(60);
  // Seeded at 21:00 local time, the meeting starts at 23:00; at 22:30 two hours more would fall on
  // the next day, so it starts at 22:31. It ends an hour after its start. The invited people come
  // in two lists: the customer as an attendee and Bogdan as a participant who accepted.
  crm.meetings = {Json{
      {"id", 801},
      {"title", "Acme renewal review"},
      {"location", "Online"},
      {"starts_at", toStd(isoUtc(meetingStart))},
      {"ends_at", toStd(isoUtc(meetingStart.addSecs(3600)))},
      {"status", "scheduled"},
      {"is_online_meeting", true},
      {"online_meeting_url", "https://meet.northwind.test/acme"},
      {"opportunity", kCrmOpportunityAcme},
      {"organizer", Json{{"id", kMemberA.ssoId}, {"name", "Ana Avram"}, {"email", kMemberA.email}}},
      {"attendees",
       Json::array({Json{{"name", "Irina Pop"}, {"email", "irina@acme.test"}, {"contact", 41}}})},
      {"participants",
       Json::array({Json{{"user", Json{{"id", kMemberB.ssoId}, {"name", "Bogdan Barbu"}}},
                         {"response", "accepted"}}})},
      {"can_edit", true},
      {"can_cancel", true}}};
  // A first form of Irina's record; seedCrmRecords() adds her job, phone, companies and tags. The
  // id 41 is the one that the opportunity, the conversation and the meeting refer to.
  crm.contacts[41] = Json{{"id", 41},
                          {"first_name", "Irina"},
                          {"last_name", "Pop"},
                          {"email", "irina@acme.test"},
                          {"company", Json{{"id", 31}, {"name", "Acme"}}},
                          {"responsible", ana}};
  crm.companies[31] =
      Json{{"id", 31}, {"name", "Acme"}, {"is_client", true}, {"city", "Cluj-Napoca"}};
  crm.companies[32] = Json{{"id", 32}, {"name", "Globex"}, {"is_client", false}};
  // Needs contact 41 and companies 31 and 32 to be in place: it writes further fields into them
  // and copies them into other records.
  seedCrmRecords();
  // Comes after the activity and the tasks were assigned, as it appends to the one and adds to the
  // other.
  seedCrmPipeline(now, ana, bogdan);
}

// Gives the record pages something to show. It extends Irina and Acme, adds two contacts, and adds
// two leads with the status list of their type. Between them the records range from nearly empty
// to filled in every row.
void Sandbox::seedCrmRecords() {
  auto& crm = *crm_;
  // People, companies and leads for the records' lists and pages: Irina works at Acme and has a
  // phone; Dan was not informed under GDPR in time; a lead of the "Inbound" type has its statuses.
  crm.contacts[41]["job_title"] = "Buyer";
  crm.contacts[41]["phone_numbers"] =
      Json::array({Json{{"id", 1}, {"number", "+40721234567"}, {"is_primary", true}}});
  // Copies Acme as it is at this point, with name, client mark and city. The phone, e-mail and
  // industry set further down belong to the company's own record and not to this copy.
  crm.contacts[41]["companies"] = Json::array({crm.companies[31]});
  crm.contacts[41]["tags"] = Json::array({Json{{"id", 1}, {"name", "Hot"}, {"color", "#C9372C"}}});
  crm.contacts[41]["is_client"] = true;
  crm.contacts[41]["won_deals_count"] = 1;
  // The blocked contact. The same mark appears in contactPermissions below, and the two must agree
  // for the list and the permission answer to tell the same story.
  crm.contacts[42] = Json{{"id", 42},
                          {"first_name", "Dan"},
                          {"last_name", "Rusu"},
                          {"email", "dan@globex.test"},
                          {"gdpr_blocked", true},
                          {"undocumented_fields", Json::array({"email"})},
                          {"company", crm.companies[32]},
                          {"companies", Json::array({crm.companies[32]})}};
  // A contact without e-mail, phone or GDPR fields, who works at Acme like Irina.
  crm.contacts[43] = Json{{"id", 43},
                          {"first_name", "Bianca"},
                          {"last_name", "Ionescu"},
                          {"job_title", "CFO"},
                          {"company", crm.companies[31]}};
  crm.contactPermissions[41] = Json{{"gdpr_blocked", false}};
  crm.contactPermissions[42] = Json{{"gdpr_blocked", true}};
  crm.companies[31]["phone"] = "+40264123456";
  crm.companies[31]["email"] = "office@acme.test";
  crm.companies[31]["won_deals_count"] = 1;
  crm.companies[31]["industry"] = Json{{"id", 1}, {"name", "Software"}};
  // The reverse of the link set on Irina above: here the company lists her, in a short form and as
  // the primary contact.
  crm.companies[31]["contacts"] = Json::array(
      {Json{{"id", 41}, {"first_name", "Irina"}, {"last_name", "Pop"}, {"is_primary", true}}});
  // Filed under type 5, the lead type that both leads below name. The statuses 51 and 52 are the
  // ones those leads have.
  crm.leadStatusesByType[5] =
      Json{{"results", Json::array({Json{{"key", 51}, {"label", "New"}, {"color", "#1D4FB8"}},
                                    Json{{"key", 52}, {"label", "Qualified"}}})}};
  // An open enquiry with few fields, in contrast to the filled lead after it.
  crm.leads[61] = Json{{"id", 61},
                       {"name", "Website enquiry"},
                       {"status", Json{{"id", 51},
                                       {"name", "New"},
                                       {"color", "#1D4FB8"},
                                       {"lead_type", Json{{"id", 5}, {"name", "Inbound"}}}}},
                       {"phone_number", "+40733111222"},
                       {"source", Json{{"id", 1}, {"name", "Website"}}},
                       {"company", Json{{"id", 32}, {"name", "Globex"}}}};
  // A lead that became a customer: every row of the lead page has a value.
  crm.leads[62] = Json{{"id", 62},
                       {"name", "Fair visitor"},
                       {"status", Json{{"id", 52},
                                       {"name", "Qualified"},
                                       {"color", "#0B5E48"},
                                       {"lead_type", Json{{"id", 5}, {"name", "Inbound"}}}}},
                       {"email", "visitor@fair.test"},
                       {"website", "https://fair.test"},
                       {"linkedin", "https://linkedin.example/fair"},
                       {"address", "Strada Mare 1"},
                       {"city", "Cluj"},
                       {"country", Json{{"id", 642}, {"name", "Romania"}}},
                       {"industry", Json{{"id", 3}, {"name", "Retail"}}},
                       {"sub_industry", Json{{"id", 31}, {"name", "Groceries"}}},
                       {"size", Json{{"id", 2}, {"name", "11-50"}}},
                       {"comment", "Met at the spring fair"},
                       {"reason", Json{{"id", 4}, {"name", "Signed"}}},
                       {"demo_date", "2026-03-02T10:30:00Z"},
                       {"conversion_at", "2026-03-09T14:00:00Z"},
                       {"source", Json{{"id", 1}, {"name", "Website"}}}};
}

// Fills the sales pipeline so that its lists and columns are long enough to scroll or page. Each
// value comes from the loop index, not from chance, so each sandbox gets the same opportunities,
// with only the dates moving with the day.
void Sandbox::seedCrmPipeline(const QDateTime& now, const Json& ana, const Json& bogdan) {
  auto& crm = *crm_;
  // 60 opportunities in the deal pipeline: the two above and 58 more across its four stages,
  // with owners, tags and sources, entered and created on different days.
  const char* companies[] = {"Initech", "Umbrella", "Hooli", "Stark", "Wayne", "Wonka"};
  const std::pair<qint64, const char*> stages[] = {{kCrmStageNew, "New"},
                                                   {kCrmStageProposal, "Proposal"},
                                                   {kCrmStageWon, "Won"},
                                                   {kCrmStageLost, "Lost"}};
  // Read with the same index as `stages`, so the two lists must keep the same order and length.
  const char* kinds[] = {"OPEN", "OPEN", "WON", "LOST"};
  // The two left out are Acme and Globex. With 58 passes the stages New and Proposal get 15 each,
  // and Won and Lost 14 each.
  for (int i = 0; i < kCrmSeededOpportunities - 2; ++i) {
    // Ids go on directly after Globex, so that neither detailed opportunity is overwritten.
    const qint64 id = kCrmOpportunityGlobex + 1 + i;
    const auto& [stageId, stageName] = stages[i % 4];
    const QString company = QLatin1String(companies[i % 6]);
    // For i = 5 this is "Wonka deal 8" in the Proposal stage, worth 2250.00, owned by Ana, created
    // 36 days ago and in its stage for 25. The number in the name is i + 3 because two
    // opportunities exist already. The remainders of 7 and 5 steps spread the dates, so the order
    // by id is not the order by date.
    crm.opportunities[id] = Json{
        {"id", id},
        {"name", toStd(QStringLiteral("%1 deal %2").arg(company).arg(i + 3))},
        {"opportunity_number", toStd(QStringLiteral("OPP-%1").arg(id))},
        {"value", toStd(QStringLiteral("%1.00").arg(1000 + 250 * i))},
        {"currency", "€"},
        {"status", Json{{"id", stageId},
                        {"name", stageName},
                        {"kind", kinds[i % 4]},
                        {"pipeline", Json{{"id", kCrmDealPipeline}, {"name", "Sales"}}}}},
        {"owner", i % 3 == 0 ? bogdan : ana},
        {"company", Json{{"id", 100 + i % 6}, {"name", toStd(company)}}},
        {"tags", Json::array({Json{{"id", 1 + i % 3}, {"name", i % 3 == 0 ? "Hot" : "Cold"}}})},
        {"source", Json{{"id", 1 + i % 3}, {"name", i % 2 ? "Website" : "Referral"}}},
        {"created_at", toStd(isoUtc(now.addDays(-(i * 7 % 90) - 1)))},
        {"status_since", toStd(isoUtc(now.addDays(-(i * 5 % 70))))}};
  }
  // An overdue task of A's, and enough feed entries for the overview to show six.
  crm.tasks[kCrmTaskCall + 2] =
      Json{{"id", kCrmTaskCall + 2},
           {"title", "Follow up with Globex"},
           {"deadline", toStd(isoUtc(QDateTime(now.date().addDays(-1), QTime(17, 0))))},
           {"owner", ana},
           {"opportunity", Json{{"id", kCrmOpportunityGlobex}, {"name", "Globex pilot"}}}};
  // From 4 to 9 days ago, so they follow the two existing entries, which are an hour and three
  // days old, and the list stays newest first. Ids from 10 keep clear of those two.
  for (int i = 0; i < 6; ++i)
    crm.activity << Json{{"id", 10 + i},
                         {"category", i % 2 ? "task" : "chat"},
                         {"description", toStd(QStringLiteral("Pipeline update %1").arg(i + 1))},
                         {"created_at", toStd(isoUtc(now.addDays(-4 - i)))},
                         {"created_by", Json{{"id", kMemberB.ssoId}, {"name", "Bogdan Barbu"}}}};
  // A saved view of A's: hot deals of the sales pipeline.
  crm.profile = Json{{"id", kMemberA.id}};
  // The filter values are strings although the ids are numbers. Tag "1" is Hot, the tag that every
  // third seeded opportunity has, and "domain:2" refers to the id of the deals domain.
  crm.viewConfigs["opportunity"] = Json{
      {"view:6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b",
       Json{{"name", "Hot deals"},
            {"filters", Json{{"pipeline", Json::array({toStd(QString::number(kCrmDealPipeline))})},
                             {"tags", Json::array({"1"})}}},
            {"view", Json::object()},
            {"layout", "kanban"},
            {"owner_id", kMemberA.id},
            {"scope", "domain:2"},
            {"created_at", toStd(isoUtc(now.addDays(-10)))}}}};
}

// Joins the real JMAP server to the sandbox. It is apart from the constructor because that server
// may be missing while everything else works. Returns an empty string when mail is on, otherwise
// the reason it is not. Needs the folder that writeSettings() set.
QString Sandbox::startMail() {
  JmapServer* server = JmapServer::get();
  if (!server) return JmapServer::startError();
  // Each member's token is for that member's own mailbox (the core fake refuses another's).
  core_->mailToken = [server](const Json& body) -> std::optional<Json> {
    // Only B's address leads to the mail user bob; every other one, or a body without an address,
    // gets alice.
    const bool b = body.value("address", std::string()) == kMailboxB;
    return Json{
        {"access_token", toStd(server->token(b ? QStringLiteral("bob") : QStringLiteral("alice")))},
        {"expires_in", 900},
        {"jmap_session_url", toStd(server->sessionUrlHttps())}};
  };
  // Stored twice: as the general list and under A's own address, next to B's list.
  core_->ownMailboxes = Json::array(
      {Json{{"address", kMailboxA}, {"display_name", "Ana Avram"}, {"status", "active"}}});
  core_->ownMailboxesByMember[QLatin1String(kMemberA.email)] = core_->ownMailboxes;
  core_->ownMailboxesByMember[QLatin1String(kMemberB.email)] = Json::array(
      {Json{{"address", kMailboxB}, {"display_name", "Bogdan Barbu"}, {"status", "active"}}});
  // Replaces the file from writeSettings() with one holding two certificates, the test authority's
  // and the mail server's, so that the program accepts both. The settings refer to it by name and
  // need no change.
  writeFile(QDir(folder_).filePath(QStringLiteral("ca.pem")),
            TestCertificates::get().caCertificate.toPem() + server->certificate().toPem());
  return {};
}

void Sandbox::seedHrm(const QDateTime& now) {
  // Hiring, behind A's "hrm" application token: one candidate mid-way through a three-stage flow,
  // with two tasks about her and one without a candidate, and the four option lists.
  auto& hrm = *hrm_;
  hrm.applicationToken = fromStd(application(7, "hrm", "Hiring")["token"].get<std::string>());
  // Two ids per stage: the place in the flow has ten times the id of the stage itself, so stage(2,
  // 2, "Interview") is 20 outside and 2 inside. A mix-up of the two shows at once.
  const auto stage = [](qint64 id, int order, const char* name) {
    return Json{
        {"id", id * 10}, {"order", order}, {"application_stage", {{"id", id}, {"name", name}}}};
  };
  // The id is the key of the only entry in hrm.users, and differs from the ids the CRM and task
  // services give Ana.
  const Json recruiter{{"id", "u-ana"},
                       {"name", "Ana Avram"},
                       {"photo", Json{{"file", pictureUrl("ana-avram.png")}}}};
  // Her current stage is the first of the three, built by the same call as in the flow so that the
  // ids agree; two stages are left to move her to.
  hrm.candidates[kHrmCandidate] =
      Json{{"id", kHrmCandidate},
           {"first_name", "Elena"},
           {"last_name", "Moraru"},
           {"email", "elena.moraru@example.org"},
           {"linkedin_url", "linkedin.com/in/elena-moraru"},
           {"photo", pictureUrl("elena-moraru.png")},
           {"registration_number", "C-204"},
           {"created_at", toStd(now.addDays(-12).toUTC().toString(Qt::ISODate))},
           {"source", {{"name", "Referral"}}},
           {"owner", recruiter},
           {"tags", Json::array({Json{{"id", 1}, {"name", "Backend"}, {"color", "#1d4fb8"}}})},
           {"documents", Json::array({Json{{"id", 1}, {"name", "Elena Moraru CV.pdf"}}})},
           {"latest_job_application",
            {{"id", kHrmApplication},
             {"status", "active"},
             {"job", {{"title", "Backend engineer"}}},
             {"hiring_flow",
              {{"stages", Json::array({stage(1, 1, "Screening"), stage(2, 2, "Interview"),
                                       stage(3, 3, "Offer")})}}},
             {"hiring_flow_stage", stage(1, 1, "Screening")}}}};
  const Json elena{{"id", kHrmCandidate}, {"name", "Elena Moraru"}};
  // The same time of day as the seeding, so many days on or back; -1 is this time yesterday.
  const auto day = [&now](int days) {
    return toStd(now.addDays(days).toUTC().toString(Qt::ISODate));
  };
  // One task in each state. The first two are about Elena and have deadlines ahead; the finished
  // one has neither a candidate, an owner nor a deadline.
  hrm.tasks = {Json{{"id", 1},
                    {"title", "Phone screen with Elena"},
                    {"status", "todo"},
                    {"type", {{"id", 1}, {"name", "Call"}}},
                    {"candidate", elena},
                    {"owner", recruiter},
                    {"deadline", day(2)}},
               Json{{"id", 2},
                    {"title", "Collect interview feedback"},
                    {"status", "in_progress"},
                    {"candidate", elena},
                    {"owner", recruiter},
                    {"deadline", day(5)}},
               Json{{"id", 3},
                    {"title", "Update the careers page"},
                    {"status", "done"},
                    {"completed_at", day(-1)}}};
  hrm.users = {Json{{"key", "u-ana"}, {"label", "Ana Avram"}}};
  hrm.taskTypes = {Json{{"key", 1}, {"label", "Call"}}, Json{{"key", 2}, {"label", "Interview"}}};
  hrm.priorities = {Json{{"key", 1}, {"label", "High"}}, Json{{"key", 2}, {"label", "Normal"}}};
  hrm.refusalReasons = {Json{{"key", 1}, {"label", "Not a fit"}},
                        Json{{"key", 2}, {"label", "Salary"}}};
}

// Fills A's task service with statuses, people, two projects and three tasks, and the summary that
// counts them. The figures in the projects and the summary are written by hand, so adding or
// moving a task means adjusting them.
void Sandbox::seedTasks(const QDateTime& now) {
  auto& tasks = *tasks_;
  tasks.applicationToken = fromStd(application(3, "tms", "Tasks")["token"].get<std::string>());
  // The state serves as its group too, and only the status with the id kTmsStatusToDo is the
  // default. The tasks below call this again to embed their status, with arguments that must match
  // the list.
  auto status = [](qint64 id, const char* name, const char* state, qint64 position, bool closed) {
    return Json{{"id", id},
                {"name", name},
                {"state", state},
                {"state_group", state},
                {"position", position},
                {"is_closed", closed},
                {"is_default", id == kTmsStatusToDo}};
  };
  // Paged in reverse: the program puts them in workflow order.
  tasks.statuses = {status(kTmsStatusDone, "Done", "done", 3, true),
                    status(kTmsStatusInProgress, "In progress", "started", 2, false),
                    status(kTmsStatusToDo, "To do", "to_do", 1, false)};
  // Ids 31 and 32 belong to this service alone; the sso id is what connects these users to the
  // members elsewhere.
  const Json ana{{"id", 31},
                 {"sso_id", kMemberA.ssoId},
                 {"full_name", "Ana Avram"},
                 {"email", kMemberA.email}};
  const Json bogdan{{"id", 32},
                    {"sso_id", kMemberB.ssoId},
                    {"full_name", "Bogdan Barbu"},
                    {"email", kMemberB.email}};
  tasks.users = {ana, bogdan};
  // Website launch has three tasks with one done, hence 33.3 percent, which are the three tasks
  // below. Office move has none, and leaves out the icon, the progress and the web address.
  tasks.projects = {Json{{"id", kTmsProjectWebsite},
                         {"name", "Website launch"},
                         {"key", "WEB"},
                         {"status", "active"},
                         {"color", "geekblue"},
                         {"icon", {{"name", "rocket"}, {"color", "#2F54EB"}}},
                         {"tasks_total", 3},
                         {"tasks_done", 1},
                         {"progress_pct", 33.3},
                         {"web_url", "https://tms.northwind.test/projects/71/"}},
                    Json{{"id", kTmsProjectOffice},
                         {"name", "Office move"},
                         {"key", "OFF"},
                         {"status", "active"},
                         {"color", "green"},
                         {"tasks_total", 0},
                         {"tasks_done", 0}}};
  const QDateTime local = now.toLocalTime();
  // A day and time on the local calendar, converted to UTC afterwards. Two hours east of UTC,
  // day(1, 00:00) is tomorrow's midnight and is written as 22:00 today in UTC. Adding days to the
  // UTC date instead could land on the wrong local day around midnight.
  auto day = [&](int offset, const QTime& time) {
    return toStd(QDateTime(local.date().addDays(offset), time).toUTC().toString(Qt::ISODate));
  };
  // What the three tasks have in common: the website project, Ana as author and only assignee, two
  // comments and 90 tracked minutes. The callers change or add what differs.
  auto task = [&](qint64 id, const char* key, const char* subject, const Json& state,
                  const char* priority) {
    return Json{
        {"id", id},
        {"key", key},
        {"subject", subject},
        {"status", state},
        {"priority", priority},
        {"project", kTmsProjectWebsite},
        {"project_info", {{"id", kTmsProjectWebsite}, {"key", "WEB"}, {"name", "Website launch"}}},
        {"author", ana},
        {"assignees", Json::array({ana})},
        {"created", day(-3, QTime(9, 15))},
        {"modified", day(-1, QTime(16, 40))},
        {"comment_count", 2},
        {"tracked_minutes", 90}};
  };
  Json launch = task(kTmsTaskLaunchPost, "WEB-12", kTmsTaskLaunchPostTitle,
                     status(kTmsStatusToDo, "To do", "to_do", 1, false), "high");
  launch["due_date"] = day(1, QTime(0, 0));
  launch["description"] = "Announce the new site to customers.";
  // The only task with two assignees, and the one due today.
  Json pricing = task(kTmsTaskPricing, "WEB-13", "Review the pricing page",
                      status(kTmsStatusInProgress, "In progress", "started", 2, false), "normal");
  pricing["due_date"] = day(0, QTime(15, 0));
  pricing["assignees"] = Json::array({ana, bogdan});
  Json done = task(kTmsTaskDone, "WEB-11", "Pick the domain name",
                   status(kTmsStatusDone, "Done", "done", 3, true), "low");
  done["completed"] = day(-2, QTime(11, 0));
  tasks.tasks = {{kTmsTaskLaunchPost, launch}, {kTmsTaskPricing, pricing}, {kTmsTaskDone, done}};
  // Counted from the tasks above: Ana has two open ones and one done, and created all three; the
  // pricing review is the one due today, and the launch post is both the scheduled one and the one
  // of high priority.
  tasks.summary = Json{{"web_url", "https://tms.northwind.test/my-tasks/"},
                       {"tabs", {{"assigned", 2}, {"created", 3}, {"watching", 0}, {"done", 1}}},
                       {"due_today", {{"count", 1}}},
                       {"scheduled", {{"count", 1}}},
                       {"high_priority", {{"count", 1}}},
                       {"overdue", {{"count", 0}}},
                       {"no_date", {{"count", 0}}}};
}

// Gives B separate records in the CRM and task fakes. Each fake is switched to B with useMember(),
// filled and switched back, so everything assigned between the two calls is B's. It runs after A's
// records are seeded, as it takes shared parts from them.
void Sandbox::seedMemberB(const QDateTime& now) {
  // The CRM and task services answer each member from that member's own records: a request is
  // B's when it carries an access token the core service gave B.
  const auto memberOf = [this](const RecordedRequest& r) {
    // Anyone but B gives an empty name, which stands for the default records, those of A.
    return core_->memberOf(r) == QLatin1String(kMemberB.email) ? QLatin1String(kMemberB.email)
                                                               : QString();
  };
  const QString b = QLatin1String(kMemberB.email);
  auto& crm = *crm_;
  // Taken before the switch to B: after it, the same members of the fake refer to B's records,
  // which do not have A's pipelines.
  const Json domains = crm.domains;
  const QMap<qint64, Json> statuses = crm.statusesByPipeline;
  crm.memberOf = memberOf;
  // From here to the next useMember() the assignments go to B.
  crm.useMember(b);
  // The token pinned in B's profile in seed(); after B signs out, replaceApplicationToken() finds
  // it here and renews it.
  crm.applicationToken = QStringLiteral("sandbox-b-app-crm");
  crm.domains = domains;
  crm.statusesByPipeline = statuses;
  crm.profile = Json{{"id", kMemberB.id}};
  crm.opportunities[kCrmOpportunityOfB] =
      Json{{"id", kCrmOpportunityOfB},
           {"name", kCrmOpportunityOfBName},
           {"opportunity_number", "OPP-801"},
           {"value", "900.00"},
           {"currency", "€"},
           {"status", Json{{"id", kCrmStageNew},
                           {"name", "New"},
                           {"kind", "OPEN"},
                           {"pipeline", Json{{"id", kCrmDealPipeline}, {"name", "Sales"}}}}},
           {"created_at", toStd(isoUtc(now.addDays(-1)))}};
  // Back to the default records, so that later code which uses the fake directly works on A's.
  crm.useMember(QString());

  auto& tasks = *tasks_;
  // Copied before the switch, for the same reason as the CRM's domains.
  const QList<Json> states = tasks.statuses;
  tasks.memberOf = memberOf;
  tasks.useMember(b);
  tasks.applicationToken = QStringLiteral("sandbox-b-app-tms");
  tasks.statuses = states;
  // One project and no tasks, which the zero counts here and in the summary agree with.
  tasks.projects = {Json{{"id", kTmsProjectOfB},
                         {"name", kTmsProjectOfBName},
                         {"key", "BKS"},
                         {"status", "active"},
                         {"color", "green"},
                         {"tasks_total", 0},
                         {"tasks_done", 0}}};
  tasks.summary = Json{{"tabs", {{"assigned", 0}, {"created", 0}, {"watching", 0}, {"done", 0}}},
                       {"due_today", {{"count", 0}}},
                       {"scheduled", {{"count", 0}}},
                       {"high_priority", {{"count", 0}}},
                       {"overdue", {{"count", 0}}},
                       {"no_date", {{"count", 0}}}};
  tasks.useMember(QString());
}

// The relationship fake is treated like the CRM and the tasks, but only after its own seeding and
// the handover to A, which is why this is not part of seedMemberB().
void Sandbox::seedNetworkOfB() {
  // Like the CRM and the tasks: a relationship request is B's when it carries a token the core
  // service gave B, and B's network answers it.
  auto& network = *relationship_;
  network.memberOf = [this](const RecordedRequest& r) {
    return core_->memberOf(r) == QLatin1String(kMemberB.email) ? QLatin1String(kMemberB.email)
                                                               : QString();
  };
  network.useMember(QLatin1String(kMemberB.email));
  network.applicationToken = QStringLiteral("sandbox-b-app-networking");
  // This service takes member ids as text, so the number is converted once and used for the user
  // and as the owner of the contact.
  const std::string b = std::to_string(kMemberB.id);
  network.currentUser =
      Json{{"id", b},
           {"email", kMemberB.email},
           {"first_name", kMemberB.firstName},
           {"last_name", kMemberB.lastName},
           {"phone", nullptr},
           {"job_title", "Accountant"},
           {"organization", {{"id", kOrganizationId}, {"name", kOrganizationName}}},
           {"is_active", true},
           {"date_joined", "2024-03-04T09:00:00Z"}};
  // A single contact owned by B, which the statistics below count as one relationship. Its id is
  // apart from the 101 and 102 that A's reminders refer to.
  network.contacts = {Json{{"id", 301},
                           {"first_name", "Dana"},
                           {"last_name", "Dinu"},
                           {"phone", "+40733333333"},
                           {"user", b},
                           {"created_at", "2024-07-01"}}};
  network.statistics = Json{{"all_relationships", 1}, {"active_reminders", 0}};
  network.shareCode = qrCodePicture(QStringLiteral("https://cards.northwind.test/bogdan-barbu"));
  // Switches back to A's network, which is also what replaceApplicationToken() treats as the
  // default.
  network.useMember(QString());
}

// Writes the two files the program needs: the certificate authority it should accept and the
// settings with each service's address. The ports are those the servers got on this start, so
// files from an earlier sandbox are replaced.
void Sandbox::writeSettings(const QString& folder) {
  // Kept for startMail(), which writes the certificate file again.
  folder_ = folder;
  QDir dir(folder);
  // Makes the folder with its parents, and succeeds if it is there already. The test fixture
  // passes a folder that does not exist yet.
  if (!dir.mkpath(QStringLiteral(".")))
    throw std::runtime_error("sandbox: cannot make " + folder.toStdString());
  writeFile(dir.filePath(QStringLiteral("ca.pem")), TestCertificates::get().caCertificate.toPem());
  const QString core = core_->host();
  // The addresses have no scheme in front: the realtime one is put together from the loopback
  // address and its port.
  const Json hosts{
      {"coreApi", toStd(core)},
      {"relationshipApi", toStd(relationship_->host())},
      {"crmApi", toStd(crm_->host())},
      {"hrmApi", toStd(hrm_->host())},
      {"tmsApi", toStd(tasks_->host())},
      {"releaseFeedHost", toStd(core)},
      {"chatApi", toStd(chat_->host())},
      {"realtimeWebsocket", toStd(QStringLiteral("127.0.0.1:%1").arg(realtime_->port()))},
      {"squadApi", toStd(agents_->baseUrl().authority())},
      {"notificationApi", toStd(notifications_->host())}};
  // The voice agent answers typed turns in text, without speech.
  const Json settings{{"hosts", hosts},
                      {"caCertificateFile", "ca.pem"},
                      {"voiceAgentHost", toStd(voice_->host())},
                      {"voiceAgentId", "sandbox-voice-agent"},
                      {"voiceAgentSignature", "sandbox-signature"},
                      // Calls use the bridge's test sources and stay on loopback.
                      {"mediaFakeDevices", true},
                      {"mediaFakeCamera",
                       {{"width", kCameraOfA.size.width()},
                        {"height", kCameraOfA.size.height()},
                        {"frameRate", kCameraOfA.rate}}},
                      {"mediaLocalAddresses", Json::array({"127.0.0.1"})}};
  // Absolute, so that a program started in another working directory finds the file. The
  // certificate file inside the settings is given by name only.
  settingsPath_ = dir.absoluteFilePath(QStringLiteral("settings.json"));
  writeFile(settingsPath_, QByteArray::fromStdString(settings.dump(2)) + '\n');
}

// Posts as B and makes A's side see it: the message is stored, the conversation row updated and
// two events published for A. Returns the stored message with its sequence number, or an error
// when the conversation is not known, in which case nothing was stored or published.
std::expected<Json, QString> Sandbox::postAsB(const QString& conversationId, const QString& text) {
  // Points at the row inside the chat fake, so the changes below are what the program gets when it
  // next loads the list.
  Json* conversation = nullptr;
  for (auto& c : chat_->conversations)
    if (c.value("id", std::string()) == toStd(conversationId)) conversation = &c;
  if (!conversation) return std::unexpected(QStringLiteral("no conversation ") + conversationId);
  const Json message = chat_->addMessage(
      conversationId, Json{{"sender", person(kMemberB)},
                           {"kind", "text"},
                           {"body", toStd(text)},
                           {"created_at", toStd(isoUtc(QDateTime::currentDateTimeUtc()))}});
  // The row is updated before anything is published, so a program that reloads the conversation on
  // hearing the event finds the new state. An unread count of 2 becomes 3; a row without one
  // counts from 0.
  const qint64 seq = message["seq"].get<qint64>();
  (*conversation)["last_seq"] = seq;
  (*conversation)["last_message"] = message;
  (*conversation)["last_message_at"] = message["created_at"];
  (*conversation)["unread_count"] = conversation->value("unread_count", qint64(0)) + 1;
  // As the service tells a member's devices: the message itself, then the unread change.
  const QString channel = personalChannelOfA();
  realtime_->publish(channel, Json{{"event", "message.new"}, {"data", message}});
  // Carries the new total and not a difference, together with the sequence number of the message
  // that caused it.
  realtime_->publish(channel,
                     Json{{"event", "unread.changed"},
                          {"data", Json{{"conversation_id", toStd(conversationId)},
                                        {"message_seq", seq},
                                        {"unread_count", (*conversation)["unread_count"]}}}});
  return message;
}

// `postSeq` is the sequence number of the post that the thread hangs on, such as the one seed()
// keeps for the channel's post.
Json Sandbox::replyAsB(const QString& conversationId, qint64 postSeq, const QString& text) {
  return chat_->replyAs(person(kMemberB), conversationId, postSeq, text);
}

// Lets B call A in their direct conversation, with video. B counts as joined and A as ringing, and
// B's media enters a room only when A's side asks the chat service for a room token. Returns the
// call's id, which endCallAsB() takes.
QString Sandbox::ringAFromB() {
  // Numbered from the calls the service already holds: the first on an empty list is
  // call-from-b-1, and with one call there it is call-from-b-2.
  QString callId = QStringLiteral("call-from-b-%1").arg(chat_->calls.size() + 1);
  const Json call{
      {"id", toStd(callId)},
      {"conversation_id", kDirectConversation},
      {"mode", "ring"},
      {"status", "ringing"},
      {"started_by", person(kMemberB)},
      {"started_with_video", true},
      {"participant_count", 2},
      {"created_at", toStd(isoUtc(QDateTime::currentDateTimeUtc()))},
      {"participants", Json::array({Json{{"user", person(kMemberB)}, {"state", "joined"}},
                                    Json{{"user", person(kMemberA)}, {"state", "ringing"}}})},
      {"my_state", "ringing"}};
  // Stored before it is announced, so that the service knows the call when the program answers it.
  chat_->calls.append(call);
  realtime_->publish(
      personalChannelOfA(),
      Json{{"event", "call.ringing"},
           {"data", Json{{"call", call},
                         {"conversation", Json{{"id", kDirectConversation}, {"kind", "dm"}}},
                         {"caller", person(kMemberB)}}}});
  return callId;
}

// Ends a call on B's behalf and tells the members. The call stays in the list with its new status.
// Returns false, with nothing announced, when no call has that id.
bool Sandbox::endCallAsB(const QString& callId) {
  for (Json& call : chat_->calls) {
    if (call.value("id", std::string()) != toStd(callId)) continue;
    call["status"] = "ended";
    // Announced after the status has changed, because the call object itself is what is passed on.
    chat_->announceCall(call);
    return true;
  }
  return false;
}

// Runs one control line and returns the text to print, or an error text. The verb is the first
// word. "quit" is handled in main before a line gets here; it appears in the help text only.
std::expected<QString, QString> Sandbox::command(const QString& line) {
  const QString trimmed = line.trimmed();
  const QString verb = trimmed.section(QLatin1Char(' '), 0, 0);
  if (verb == QLatin1String("post")) {
    const QString conversation = trimmed.section(QLatin1Char(' '), 1, 1);
    // Everything after the second space, so the text may have spaces: "post abc Hello there" posts
    // "Hello there" to abc. Two spaces after "post" make the conversation empty, which gives the
    // usage line.
    const QString text = trimmed.section(QLatin1Char(' '), 2).trimmed();
    if (conversation.isEmpty() || text.isEmpty())
      return std::unexpected(QStringLiteral("usage: post <conversation> <text>"));
    auto posted = postAsB(conversation, text);
    // The reason from postAsB() goes through unchanged, so an unknown conversation is named in the
    // answer.
    if (!posted) return std::unexpected(posted.error());
    return QStringLiteral("posted seq %1 in %2")
        .arg((*posted)["seq"].get<qint64>())
        .arg(conversation);
  }
  // Anything after the verb is ignored, here and for the next command.
  if (verb == QLatin1String("ring")) return QStringLiteral("ringing ") + ringAFromB();
  if (verb == QLatin1String("notification-settings"))
    return QStringLiteral("disabled categories ") +
           fromStd(notifications_->disabledCategories().dump());
  // An empty line ends here as well, with an empty verb; main skips such lines before they arrive.
  return std::unexpected(
      QStringLiteral("unknown command: ") + verb +
      QStringLiteral(" (post <conversation> <text>, ring, notification-settings, quit)"));
}

#include "moc_sandbox.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
