/*
 * Takes a member from an e-mail address to a signed-in session. Finding organisations selects one,
 * which is made current and asked for its sign-in methods, and those decide what the page offers.
 * A change of the list or of the selection raises a generation number, so that a late methods
 * answer for an earlier selection is dropped. Social sign-in leaves for an external address and
 * returns as an app-wide event, which must match the state and provider kept from its start.
 * Service calls are tracked by pending ids, which decide when the page counts as busy.
 */
#include "auth/sign_in_controller.h"

#include "account/main_entry_app_controller.h"
#include "account/organizations_controller.h"
#include "auth/auth_links.h"
#include "auth/on_signed_in_mixin.h"
#include "auth/passkey_authenticator.h"
#include "auth_domain/usecases/auth_usecases.h"
#include "common/api_url.h"
#include "common/deployment_settings.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "ui_kit/constants/app_regex.h"

#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

// While one of these ids is pending, isLoading is true and both searching and logging in are
// ignored. The method look-up's id, getAuthMethods, is not listed; methodsLoading reports that
// work instead.
const QStringList kLoadingIds{QStringLiteral("login"), QStringLiteral("getOrganizations"),
                              QStringLiteral("getSharableLink"), QStringLiteral("getProfile"),
                              QStringLiteral("requestSignInOtpPendingId")};

// The switch has no default, so a compiler can warn when a kind is added without a name here. A
// value outside the enum gives a null string.
QString kindName(AuthMethodType t) {
  switch (t) {
    case AuthMethodType::otp:
      return QStringLiteral("otp");
    case AuthMethodType::form:
      return QStringLiteral("form");
    case AuthMethodType::google:
      return QStringLiteral("google");
    case AuthMethodType::apple:
      return QStringLiteral("apple");
    case AuthMethodType::microsoft:
      return QStringLiteral("microsoft");
    case AuthMethodType::passkey:
      return QStringLiteral("passkey");
  }
  return {};
}

// The redirect address of every social provider: the deep-link host's address.
QString redirectAddress() { return ApiUrl::hosts().deepLinkHost; }

}  // namespace

SignInController::SignInController(QObject* parent) : BaseGetXController(parent) {
  // The section's layout, entries, divider and main button are computed on each read from the
  // methods and the code mode, so changes of either must be passed on for QML to read them again.
  connect(this, &SignInController::methodsChanged, this, &SignInController::sectionChanged);
  connect(this, &SignInController::codeModeChanged, this, &SignInController::sectionChanged);
  connect(this, &BaseGetXController::pendingIdsChanged, this, &SignInController::sectionChanged);
  // The opener is looked up when the sign-in finishes, not now, so one installed after this
  // constructor still counts.
  onSignedIn = [] {
    if (auto& open = AuthServices::current().openSuperMainPage) open();
  };
  start();  // listens to the app-wide bus while it lives
}

SignInController::~SignInController() { close(); }

// Builds a fresh copy for QML, with badge colour and initial already worked out. A missing image
// address becomes an empty string.
QVariantList SignInController::organizationsForView() const {
  QVariantList list;
  for (const auto& o : organizations_) {
    list << QVariantMap{{"title", o.title},
                        {"name", o.item.name},
                        {"domainName", o.item.domainName},
                        {"id", o.item.id},
                        {"imageUrl", o.item.imageUrl.value_or(QString())},
                        {"badgeColor", QColor::fromRgba(organizationBadgeColor(o.item.domainName))},
                        {"initial", organizationInitial(o.item.name)},
                        {"selected", o.selected}};
  }
  return list;
}

// Gives -1 when nothing is selected, as with an empty list. The other selected... getters build on
// this: the organisation is then nullopt, and its name and domain are empty strings.
int SignInController::selectedIndex() const {
  for (int i = 0; i < organizations_.size(); ++i)
    if (organizations_[i].selected) return i;
  return -1;
}

std::optional<OrganizationItem> SignInController::selectedOrganization() const {
  const int i = selectedIndex();
  if (i < 0) return std::nullopt;
  return organizations_[i].item;
}

QString SignInController::selectedName() const {
  auto s = selectedOrganization();
  return s ? s->name : QString();
}

QString SignInController::selectedDomainName() const {
  auto s = selectedOrganization();
  return s ? s->domainName : QString();
}

QString SignInController::organizationsCountText() const {
  return Translations::instance().plural(QStringLiteral("organizations_for_email"),
                                         organizations_.size(), {{"email", email_}});
}

// An empty list can also mean that the methods have not been loaded yet; methodsLoaded tells the
// two apart.
QStringList SignInController::methodNames() const {
  QStringList names;
  if (allowedMethods_)
    for (auto m : *allowedMethods_) names << kindName(m);
  return names;
}

// Also false while the methods are being loaded, so texts and layout that depend on it change once
// the answer arrives.
bool SignInController::formAllowed() const {
  return allowedMethods_ && allowedMethods_->contains(AuthMethodType::form);
}

bool SignInController::isLoading() const { return containPendingKeys(kLoadingIds); }

// The property notifies on methodsChanged although it also reads the organisations. That works
// because both places that replace or clear the list emit that signal too: findOrganizations
// through loadAuthMethods, and resetOrganizations itself.
QString SignInController::descriptionKey() const {
  if (organizations_.isEmpty()) return QStringLiteral("begin_journey_description");
  return formAllowed() ? QStringLiteral("log_in_desc") : QStringLiteral("select_sign_in_method");
}

QString SignInController::helpKey() const {
  return formAllowed() ? QStringLiteral("can_t_sign_in") : QStringLiteral("auth_troubles");
}

QVariantList SignInController::sectionEntries() const {
  QVariantList entries;
  if (!allowedMethods_) return entries;
  const auto& m = *allowedMethods_;
  auto entry = [](const QString& kind) { return QVariantMap{{"kind", kind}}; };
  // Code and password share one slot, which reads "otp", or "form" while code mode is on. The form
  // and Apple kinds add no entry of their own.
  if (m.contains(AuthMethodType::otp))
    entries << entry(codeMode_ ? QStringLiteral("form") : QStringLiteral("otp"));
  if (m.contains(AuthMethodType::google)) entries << entry(QStringLiteral("google"));
  if (m.contains(AuthMethodType::microsoft)) entries << entry(QStringLiteral("microsoft"));
  if (m.contains(AuthMethodType::passkey)) entries << entry(QStringLiteral("passkey"));
  return entries;
}

QString SignInController::sectionLayout() const {
  if (!allowedMethods_) return {};
  if (formAllowed()) return QStringLiteral("column");
  // Without the password form, otp, google, microsoft and passkey make four entries and give
  // "row"; with one of them missing, three entries give "buttons".
  return sectionEntries().size() > 3 ? QStringLiteral("row") : QStringLiteral("buttons");
}

// formAllowed is true only when the methods are loaded, so it must be tested before the optional
// is read. The size counts the methods, not the entries shown.
bool SignInController::showDivider() const { return formAllowed() && allowedMethods_->size() > 1; }

void SignInController::initPage(const QString& email, const QString& domainName) {
  initItems(email);
  if (!email.isEmpty()) findOrganizations(domainName);
}

void SignInController::initItems(const QString& email) {
  // A null string means that no e-mail was passed and keeps the current one; an empty but non-null
  // string replaces it.
  if (email.isNull()) return;
  email_ = email;
  emit emailChanged();
}

// Both fields are checked before returning, so both errors can show at once. Success leaves the
// error texts as they are; typing in a field is what clears its error.
bool SignInController::validFields(bool validatePassword) {
  bool emailValid = true;
  if (email_.isEmpty()) {
    emailError_ = QStringLiteral("field_required");
    emailValid = false;
  } else if (!AppRegex::emailValidation().match(email_).hasMatch()) {
    emailError_ = QStringLiteral("invalid_email");
    emailValid = false;
  }
  bool passwordValid = true;
  if (validatePassword && password_.isEmpty()) {
    passwordError_ = QStringLiteral("field_required");
    passwordValid = false;
  }
  if (!emailValid || !passwordValid) {
    emit emailChanged();
    emit passwordChanged();
    return false;
  }
  return true;
}

void SignInController::findOrganizations(const QString& preferredDomain) {
  if (!validFields(false)) return;
  // The e-mail can be edited while the search runs, so the answer is compared with the address it
  // was asked for.
  const QString searched = email_;
  launchUseCase<QList<OrganizationEntity>, GetOrganizationsParams>(
      useCase<GetOrganizationsUseCase>(), GetOrganizationsParams{searched},
      {QStringLiteral("getOrganizations")},
      [this, searched, preferredDomain](const Either<QList<OrganizationEntity>>& result) {
        if (email_ != searched) return;  // the member typed on meanwhile
        // A failed call and an empty answer show the same error under the e-mail field.
        if (!result || result->isEmpty()) {
          emailError_ = QStringLiteral("no_organization_for_email");
          emit emailChanged();
          return;
        }
        // The first organisation is the fallback. With domains a, b, c and c preferred, index 2 is
        // chosen; an empty or unknown preference leaves 0.
        int chosen = 0;
        for (int i = 0; i < result->size(); ++i) {
          if (!preferredDomain.isEmpty() && (*result)[i].domainName == preferredDomain) {
            chosen = i;
            break;
          }
        }
        organizations_.clear();
        for (int i = 0; i < result->size(); ++i) {
          const auto& o = (*result)[i];
          organizations_ << VerticalSelectableItem{
              i == chosen, {o.id, o.name, o.domainName, o.imageUrl, false}, o.name};
        }
        // Must come before loadAuthMethods, which remembers the number: answers for the earlier
        // selection then no longer match.
        ++selectionGeneration_;
        emit organizationsChanged();
        loadAuthMethods();
      },
      false);
}

// Returns the page to its e-mail step. The new generation makes a methods answer still under way
// count as outdated, and the typed password goes with the organisation it was meant for. Code mode
// is left alone here; onEmailChanged switches it off afterwards.
void SignInController::resetOrganizations() {
  organizations_.clear();
  ++selectionGeneration_;
  allowedMethods_.reset();
  password_.clear();
  emit organizationsChanged();
  emit methodsChanged();
  emit passwordChanged();
}

// Loads in two chained steps: the selected organisation is made current, then its methods are
// looked up. Whoever changes the selection must raise the generation before calling this.
void SignInController::loadAuthMethods() {
  auto selected = selectedOrganization();
  if (!selected) return;
  // Cleared first, so the page does not offer the previous organisation's methods during the load.
  allowedMethods_.reset();
  emit methodsChanged();
  const quint64 generation = selectionGeneration_;
  // A copy, because the list may be replaced before the callbacks run.
  const OrganizationItem s = *selected;
  const quint64 load = ++methodsLoads_;
  methodsLoad_ = load;
  emit methodsLoadingChanged();
  // Both steps hold it: the load has ended when neither does, also when making the organisation
  // current failed and the look-up never started.
  const std::shared_ptr<void> underWay(nullptr,
                                       [self = QPointer<SignInController>(this), load](void*) {
                                         // Runs when the last copy of the pointer goes, although
                                         // it holds null: a shared_ptr built with a deleter calls
                                         // it even then. If load 1 ends after load 2 has started,
                                         // methodsLoad_ is 2, so the page stays marked as loading.
                                         if (!self || self->methodsLoad_ != load) return;
                                         self->methodsLoad_.reset();
                                         emit self->methodsLoadingChanged();
                                       });
  launchUseCaseNoEitherNoReturn<SetOrganizationParams>(
      useCase<SetOrganizationUseCase>(), SetOrganizationParams{s.domainName, s.id}, {},
      [this, s, generation, underWay] {
        // The account core's method look-up: only the kinds the organisation has enabled.
        launchUseCase<QList<AuthMethodEntity>, GetAuthMethodsParams>(
            useCase<GetAuthMethodsUseCase>(), GetAuthMethodsParams{s.domainName},
            {QStringLiteral("getAuthMethods")},
            [this, generation, underWay](const Either<QList<AuthMethodEntity>>& result) {
              // The methods stay unset after a failure, so methodsLoaded remains false; releasing
              // underWay still ends the loading mark.
              if (!result) return;
              QStringList enabled;
              for (const auto& m : *result)
                if (m.enabled) enabled << m.authName;
              QList<AuthMethodType> kinds;
              QStringList shown;
              // Walking the app's own list fixes the order of the kinds whatever order the service
              // answered in, and leaves out names the app does not know.
              for (auto t : allAuthMethodTypes()) {
                if (enabled.contains(authMethodName(t))) {
                  kinds << t;
                  shown << authMethodName(t) + ':' + enumText(t);
                }
              }
              consoleLog(QStringLiteral("init methods ") + shown.join(QStringLiteral(", ")));
              if (generation != selectionGeneration_) return;  // another organisation was picked
              // Added without asking the answer, so a successful load that is still current offers
              // at least this method.
              kinds << AuthMethodType::passkey;
              allowedMethods_ = kinds;
              emit methodsChanged();
            });
      });
}

// Needs both an e-mail and a password; if either is missing or the e-mail is malformed, the errors
// are set and no call is made. onSuccess may be empty.
void SignInController::logIn(const QString& domainName, const std::function<void()>& onSuccess) {
  if (!validFields(true)) return;
  launchUseCase<void, LoginParams>(
      useCase<LoginUseCase>(), LoginParams{email_, password_, domainName},
      {QStringLiteral("login")}, [onSuccess](const Either<void>& result) {
        if (result && onSuccess) onSuccess();
      });
}

void SignInController::sendOtpCode(const QString& domainName,
                                   const std::function<void(const OtpRequestEntity&)>& onSent) {
  // The password is not checked, since the code takes its place.
  if (!validFields(false)) return;
  launchUseCase<OtpRequestEntity, RequestOtpCodeParams>(
      useCase<RequestOtpCodeUseCase>(), RequestOtpCodeParams{email_, domainName},
      {QStringLiteral("requestSignInOtpPendingId")},
      [onSent](const Either<OtpRequestEntity>& result) {
        if (result && onSent) onSent(*result);
      });
}

// The result is taken by value because the coroutine can outlive the caller's object. The order is
// fixed: the organisation is made current, then the profile is synced, and only then does
// onSignedIn run.
QCoro::Task<void> SignInController::onQrSignedIn(QrLoginResultEntity result) {
  QPointer<SignInController> self(this);
  QString domain = result.organizationDomain.value_or(QString());
  // Read before the first co_await, while the controller surely exists. An approval without a
  // domain falls back to the organisation selected on the page.
  if (domain.isEmpty()) domain = selectedDomainName();
  auto& services = AuthServices::current();
  if (!domain.isEmpty()) {
    auto setOrganization = services.container().get<SetOrganizationUseCase>();
    const SetOrganizationParams params{domain,
                                       result.organizationId};  // not a temporary in co_await
    co_await setOrganization->call(params);
  }
  if (services.syncMyProfile) co_await services.syncMyProfile();
  // The controller may have been destroyed during the awaits above; the organisation and profile
  // steps have still run, and only this call is skipped.
  if (self && self->onSignedIn) self->onSignedIn();
}

void SignInController::qrApproved(const QVariantMap& map) {
  QrLoginResultEntity r;
  r.status = QrLoginStatus::approved;
  if (map.contains("organizationId")) r.organizationId = map.value("organizationId").toLongLong();
  // An empty domain is left unset, so that onQrSignedIn uses its fallback.
  if (!map.value("organizationDomain").toString().isEmpty())
    r.organizationDomain = map.value("organizationDomain").toString();
  detachLogged(onQrSignedIn(r), "onQrSignedIn");
}

void SignInController::initGoogleAuth(
    const QString& domainName, const std::function<void(std::optional<QString>, QString)>& cb) {
  launchUseCase<SocialProviderEntity, InitGoogleAuthUseCaseParams>(
      useCase<InitGoogleAuthUseCase>(), InitGoogleAuthUseCaseParams{domainName, redirectAddress()},
      {QStringLiteral("initGoogleAuth")},
      [this, cb, domainName](const Either<SocialProviderEntity>& r) {
        if (!r) return;
        // Kept before the callback opens the address, because the answer is matched against it. A
        // newer start overwrites it, so an answer to the older start is then ignored.
        socialState_ = r->state;
        if (cb) cb(r->authUrl, domainName);
      });
}

void SignInController::initMicrosoft(
    const QString& domainName, const std::function<void(std::optional<QString>, QString)>& cb) {
  consoleLog(QStringLiteral("init microsoft ") + domainName);
  launchUseCase<SocialProviderEntity, InitEntraIdAuthUseCaseParams>(
      useCase<InitEntraIdAuthUseCase>(),
      InitEntraIdAuthUseCaseParams{domainName, redirectAddress()},
      {QStringLiteral("initEntraIdAuth")},
      [this, cb, domainName](const Either<SocialProviderEntity>& r) {
        if (!r) return;
        // Google and Microsoft share this one field, so starting either replaces the other's
        // state.
        socialState_ = r->state;
        if (cb) cb(r->authUrl, domainName);
      });
}

void SignInController::onEmailChanged(const QString& text) {
  // Stops a text field that writes back the value it was just given from clearing the error or the
  // organisations.
  if (text == email_) return;
  email_ = text;
  emailError_.clear();
  emit emailChanged();
  // The organisations belong to the old address, so any edit drops them along with the methods and
  // password.
  if (!organizations_.isEmpty()) {
    resetOrganizations();
    setCodeMode(false);
  }
}

void SignInController::onPasswordChanged(const QString& text) {
  if (text == password_) return;
  password_ = text;
  passwordError_.clear();
  emit passwordChanged();
}

// Enter in the e-mail field searches first. Once organisations are listed it moves the focus on,
// but only when the password form is allowed and code mode is off.
bool SignInController::onEmailSubmitted() {
  if (!organizations_.isEmpty()) return formAllowed() && !codeMode_;
  onFindOrganizations();
  return false;
}

void SignInController::onFindOrganizations() {
  if (isLoading()) return;
  findOrganizations();
}

void SignInController::pickOrganization(int index) {
  // Without the check for the selected entry, picking it again would reload its methods and leave
  // code mode.
  if (index < 0 || index >= organizations_.size() || organizations_[index].selected) return;
  pickOrganizationInSheet(index);
}

void SignInController::pickOrganizationInSheet(int index) {
  if (index < 0 || index >= organizations_.size()) return;
  for (int i = 0; i < organizations_.size(); ++i) organizations_[i].selected = i == index;
  // Raised before loadAuthMethods reads it, so a methods answer for the previous pick is dropped
  // when it arrives.
  ++selectionGeneration_;
  emit organizationsChanged();
  // Each pick starts from the password form, as the newly picked organisation may not offer codes.
  setCodeMode(false);
  loadAuthMethods();
}

void SignInController::openOrganizationPicker() {
  auto& open = AuthServices::current().openOrganizationPickerSheet;
  if (!open || organizations_.isEmpty()) return;
  // The list may be found again while the sheet is open: the choice is the organisation shown.
  QStringList shown;
  for (const auto& o : organizations_) shown << o.item.domainName;
  open(organizationsForView(), [self = QPointer<SignInController>(this), shown](int index) {
    if (!self || index < 0 || index >= shown.size()) return;
    const auto& now = self->organizations_;
    // If the sheet showed a, b, c and the list is now c, a, tapping the third row finds c at index
    // 0 and picks that. An organisation no longer listed picks nothing.
    const auto found = std::find_if(
        now.begin(), now.end(), [&](const auto& o) { return o.item.domainName == shown[index]; });
    if (found != now.end()) self->pickOrganizationInSheet(int(found - now.begin()));
  });
}

// The main button's action: it asks for a code in code mode and logs in with the password
// otherwise. Taps during a pending request are ignored.
void SignInController::onLoginUser() {
  if (isLoading()) return;
  const QString domain = selectedDomainName();
  if (codeMode_) {
    sendOtpCode(domain, [domain, this](const OtpRequestEntity& answer) {
      // The countdown and the code page start only after the service has accepted the request.
      mainEntryAppController().startCountDownTimer();
      if (auto& open = AuthServices::current().openOtpSignInPage)
        open(domain, email_, answer.maskedDestination.value_or(QString()), answer.otpAccessToken);
    });
  } else {
    // Password sign-in finishes through the mixin; the onSignedIn member serves the QR and social
    // ways.
    logIn(domain, [] { OnSignedInMixin::onUserSignedIn(); });
  }
}

void SignInController::setCodeMode(bool on) {
  // No signal without a real change, so callers can switch the mode off freely.
  if (codeMode_ == on) return;
  codeMode_ = on;
  emit codeModeChanged();
}

void SignInController::toggleCodeMode() { setCodeMode(!codeMode_); }

// Handles the kinds that sectionEntries gives out; any other string does nothing.
void SignInController::tapMethod(const QString& kind) {
  if (kind == QLatin1String("otp") || kind == QLatin1String("form")) {
    if (formAllowed()) {
      toggleCodeMode();
    } else {
      // Without the password form there is no main button: the code button asks for the code.
      setCodeMode(true);
      // onLoginUser chooses by codeMode_, so the mode must be set first. When it is already on, a
      // further tap asks for a new code unless a request is pending.
      onLoginUser();
    }
  } else if (kind == QLatin1String("google") || kind == QLatin1String("microsoft")) {
    // onNewEvent compares this with the type of the arriving answer, so it has to be set before
    // the provider's page opens.
    mainEntryAppController().signInMethodInProgress = kind == QLatin1String("google")
                                                          ? NotificationType::googleSignIn
                                                          : NotificationType::entraIdSignIn;
    QPointer<SignInController> self(this);
    // The timer uses this object as its context, so it does not fire after the controller is gone.
    // The domain is read when it fires, so an organisation picked during the delay is the one
    // used.
    QTimer::singleShot(socialStartDelayMs, this, [self, kind] {
      if (self) self->startSocial(kind);
    });
  } else if (kind == QLatin1String("passkey")) {
    mainEntryAppController().signInMethodInProgress = NotificationType::passkey;
    detachLogged(passkeySignIn(), "passkeySignIn");
  }
}

void SignInController::startSocial(const QString& kind) {
  auto open = [](const std::optional<QString>& address, const QString&) {
    if (!address || address->isEmpty()) return;
    const QUrl url(*address);
    if (!url.isValid()) return;
    if (auto& external = AuthServices::current().openExternal) external(url);
  };
  // Every kind other than google goes to Microsoft, so callers must pass only these two, as
  // tapMethod does.
  if (kind == QLatin1String("google"))
    initGoogleAuth(selectedDomainName(), open);
  else
    initMicrosoft(selectedDomainName(), open);
}

// Finishes a social sign-in when its answer arrives on the app-wide bus. The state is used up only
// after all the checks have passed, so an unrelated or mismatched link does not end the sign-in
// that is still waiting.
void SignInController::onNewEvent(const EventViewModel& event) {
  if (event.tag != QLatin1String("socialLogin")) return;
  if (!event.payload.canConvert<DeeplinkViewItem>()) return;
  const auto item = event.payload.value<DeeplinkViewItem>();
  // Null when the item carries something other than a string; such an item holds no code to
  // exchange.
  const QString* code = item.get<QString>();
  if (!code || code->isEmpty()) return;
  // Only a sign-in this page started is finished here: a code that arrives without one would sign
  // the member in to whichever account the code was issued for.
  if (!socialState_ || socialState_->isEmpty()) {
    consoleLog(QStringLiteral("social sign-in answer ignored: no social sign-in was started here"));
    return;
  }
  // Only the answer that names this start's state finishes it: one without a state, or with the
  // state of another start (an older one, or someone else's), could be any code at all.
  if (!item.state || *item.state != *socialState_) {
    consoleLog(
        QStringLiteral("social sign-in answer ignored: it does not carry this start's state"));
    return;
  }
  // And only from the provider that was started: a code of another provider under our state is a
  // forged answer.
  if (mainEntryAppController().signInMethodInProgress != item.type) {
    consoleLog(
        QStringLiteral("social sign-in answer ignored: another provider than the one started"));
    return;
  }
  // The same answer handed over twice (a link opened again) is exchanged once.
  if (containPendingKey(QStringLiteral("googleSignIn"))) return;
  // The provider's name as the service knows it; items of other kinds are no provider's answer.
  QString provider;
  switch (item.type) {
    case NotificationType::googleSignIn:
      provider = QStringLiteral("google");
      break;
    case NotificationType::apple:
      provider = QStringLiteral("apple");
      break;
    case NotificationType::entraIdSignIn:
      provider = QStringLiteral("entraid");
      break;
    default:
      return;
  }
  // The state is good for one answer: a second link with it, even after a failed exchange, needs a
  // fresh start.
  const QString state = *std::exchange(socialState_, std::nullopt);
  socialLogin({}, *code, provider, state);
}

void SignInController::socialLogin(const std::function<void()>& onDone, const QString& code,
                                   const QString& provider, const QString& state) {
  // The redirect address is the same one the start sent, as OAuth expects when a code is
  // exchanged. The pending id is shared by all providers despite its name, and onNewEvent checks
  // it to skip a repeated answer.
  launchUseCase<void, SocialLoginUseCaseParams>(
      useCase<SocialLoginUseCase>(),
      SocialLoginUseCaseParams{code, state, redirectAddress(), provider},
      {QStringLiteral("googleSignIn")}, [this, onDone, provider](const Either<void>& result) {
        if (!result) return;
        consoleLog(QStringLiteral("social sign in done with ") + provider);
        // The profile sync is started before onSignedIn, which by default opens the main page.
        OnSignedInMixin::startProfileSync();
        if (onSignedIn) onSignedIn();
        if (onDone) onDone();
      });
}

// Gets a challenge, has the device sign it and sends the signed answer for verification. The
// controller may be destroyed during either wait, so self is checked after each before members are
// used.
QCoro::Task<void> SignInController::passkeySignIn() {
  auto authenticator = PasskeyAuthenticator::current();
  if (!authenticator || !authenticator->isAvailable()) {
    // Said plainly instead of asking the service for a challenge nobody can sign.
    AppRouter::showSnackBar(QStringLiteral("passkeys_unavailable"), true);
    co_return;
  }
  QPointer<SignInController> self(this);
  // This call is awaited directly instead of going through launchUseCase, so its pending id is
  // added and removed by hand.
  addPendingIds({QStringLiteral("initPasskeyAuth")});
  Either<PasskeyResponseEntity> challenge = left(OtherFailure(QStringLiteral("not started")));
  try {
    challenge = co_await useCase<InitPasskeyAuthUseCase>()->call({});
  } catch (...) {
    // An exception becomes an ordinary failure, so the id is removed and the error handled on one
    // path for both.
    challenge = left(failureFromException(std::current_exception()));
  }
  if (!self) co_return;
  removePendingIds({QStringLiteral("initPasskeyAuth")});
  if (!challenge) {
    handleResponse(challenge.error());
    co_return;
  }
  consoleLog(QStringLiteral("passkey rpId: ") + challenge->relyingPartyId.value_or(QString()));
  PasskeyAssertion assertion;
  try {
    assertion =
        co_await authenticator->authenticate(PasskeyAuthenticationRequest::from(*challenge));
  } catch (const std::exception& e) {
    // Any std::exception from the authenticator, whatever its cause, gives the same message to the
    // member; the details go only to the log.
    consoleLog(QStringLiteral("failed to auth ") + QString::fromUtf8(e.what()));
    if (self) AppRouter::showSnackBar(QStringLiteral("no_passkey_registered"), true);
    co_return;
  }
  if (!self) co_return;
  launchUseCase<void, VerifyPasskeyAuthUseCaseParams>(
      useCase<VerifyPasskeyAuthUseCase>(),
      VerifyPasskeyAuthUseCaseParams{challenge->challengeId, assertion.toJson()},
      {QStringLiteral("verifyPasskeyAuth")}, [](const Either<void>& result) {
        if (result) OnSignedInMixin::onUserSignedIn();
      });
}

// Follows helpKey: with the password form the link opens the forgot-password page with the typed
// e-mail, otherwise it writes to support. Without a support address or an opener it does nothing.
void SignInController::onHelpLink() {
  auto& services = AuthServices::current();
  if (formAllowed()) {
    if (services.openForgotPasswordPage) services.openForgotPasswordPage(email_);
    return;
  }
  const QString support = DeploymentSettings::current().supportEmail;
  if (support.isEmpty() || !services.openExternal) return;
  // Built from its parts, so QUrl takes the address as a path and does the needed escaping.
  QUrl mail;
  mail.setScheme(QStringLiteral("mailto"));
  mail.setPath(support);
  if (!services.openExternal(mail))
    consoleLog(QStringLiteral("get error on launch on simulator mail client did not open"));
}

void SignInController::onBack(bool canGoBack) { AuthLinks::onBack(canGoBack); }
void SignInController::openPrivacyPolicy() { AuthLinks::openPrivacyPolicy(); }
void SignInController::openCookies() { AuthLinks::openCookies(); }

#include "moc_sign_in_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
