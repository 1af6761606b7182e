#pragma once
// The sign-in page's controller: the e-mail and password fields, the look-up of the e-mail's
// organisations, the selected organisation's sign-in methods, password and one-time-code
// sign-in, the QR result, and the social and passkey steps.
#include "account/deep_link/deeplink_view_item.h"
#include "account/organizations_controller.h"
#include "account_domain/usecases/organizations_usecases.h"
#include "auth/auth_services.h"
#include "auth_domain/entities/auth_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QUrl>
#include <QVariantList>

class SignInController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString emailText READ emailText NOTIFY emailChanged)
  Q_PROPERTY(QString emailError READ emailError NOTIFY emailChanged)
  Q_PROPERTY(QString passwordText READ passwordText NOTIFY passwordChanged)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY passwordChanged)
  Q_PROPERTY(QVariantList organizations READ organizationsForView NOTIFY organizationsChanged)
  Q_PROPERTY(bool hasOrganizations READ hasOrganizations NOTIFY organizationsChanged)
  Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY organizationsChanged)
  Q_PROPERTY(QString selectedName READ selectedName NOTIFY organizationsChanged)
  Q_PROPERTY(QString domainName READ selectedDomainName NOTIFY organizationsChanged)
  Q_PROPERTY(QString organizationsCountText READ organizationsCountText NOTIFY organizationsChanged)
  Q_PROPERTY(bool methodsLoaded READ methodsLoaded NOTIFY methodsChanged)
  Q_PROPERTY(QStringList methods READ methodNames NOTIFY methodsChanged)
  Q_PROPERTY(bool formAllowed READ formAllowed NOTIFY methodsChanged)
  Q_PROPERTY(bool codeMode READ codeMode NOTIFY codeModeChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY pendingIdsChanged)
  Q_PROPERTY(bool methodsLoading READ methodsLoading NOTIFY methodsLoadingChanged)
  Q_PROPERTY(QString descriptionKey READ descriptionKey NOTIFY methodsChanged)
  Q_PROPERTY(QString helpKey READ helpKey NOTIFY methodsChanged)
  // The method section: "column" (main button, divider when more methods, compact row),
  // "row" (compact buttons only) or "buttons" (full-size buttons), and its entries.
  Q_PROPERTY(QString sectionLayout READ sectionLayout NOTIFY sectionChanged)
  Q_PROPERTY(QVariantList sectionEntries READ sectionEntries NOTIFY sectionChanged)
  Q_PROPERTY(bool showDivider READ showDivider NOTIFY sectionChanged)
  Q_PROPERTY(QString mainButtonKey READ mainButtonKey NOTIFY sectionChanged)
public:
  explicit SignInController(QObject* parent = nullptr);
  ~SignInController() override;

  // Fields.
  QString emailText() const { return email_; }
  QString emailError() const { return emailError_; }
  QString passwordText() const { return password_; }
  QString passwordError() const { return passwordError_; }

  const QList<VerticalSelectableItem>& foundOrganizations() const { return organizations_; }
  QVariantList organizationsForView() const;
  bool hasOrganizations() const { return !organizations_.isEmpty(); }
  int selectedIndex() const;
  std::optional<OrganizationItem> selectedOrganization() const;
  QString selectedName() const;
  QString selectedDomainName() const;
  QString organizationsCountText() const;

  const std::optional<QList<AuthMethodType>>& allowedMethods() const { return allowedMethods_; }
  bool methodsLoaded() const { return allowedMethods_.has_value(); }
  // The selected organisation is being made current or its methods looked up. The busy overlay
  // comes only with the look-up, so the organisation row waits for the whole of it, however it
  // ends.
  bool methodsLoading() const { return methodsLoad_.has_value(); }
  QStringList methodNames() const;
  bool formAllowed() const;
  bool codeMode() const { return codeMode_; }
  bool isLoading() const;
  QString descriptionKey() const;
  QString helpKey() const;
  QString sectionLayout() const;
  QVariantList sectionEntries() const;
  bool showDivider() const;
  QString mainButtonKey() const {
    return codeMode_ ? QStringLiteral("send_code") : QStringLiteral("log_in");
  }
  std::optional<QString> socialState() const { return socialState_; }

  // What runs after a QR or social sign-in; the page sets the main page's opening.
  std::function<void()> onSignedIn;

  // Page start: the prefilled e-mail, and the look-up when there is one.
  Q_INVOKABLE void initPage(const QString& email, const QString& domainName);
  Q_INVOKABLE void initItems(const QString& email);
  Q_INVOKABLE void findOrganizations(const QString& preferredDomain = {});
  Q_INVOKABLE void resetOrganizations();
  Q_INVOKABLE void loadAuthMethods();
  bool validFields(bool validatePassword = true);
  void logIn(const QString& domainName, const std::function<void()>& onSuccess);
  void sendOtpCode(const QString& domainName,
                   const std::function<void(const OtpRequestEntity&)>& onSent);
  QCoro::Task<void> onQrSignedIn(QrLoginResultEntity result);
  void initGoogleAuth(const QString& domainName,
                      const std::function<void(std::optional<QString>, QString)>& cb);
  void initMicrosoft(const QString& domainName,
                     const std::function<void(std::optional<QString>, QString)>& cb);

  // Page handlers.
  Q_INVOKABLE void onEmailChanged(const QString& text);
  Q_INVOKABLE void onPasswordChanged(const QString& text);
  // True when the focus should move to the password field.
  Q_INVOKABLE bool onEmailSubmitted();
  Q_INVOKABLE void onFindOrganizations();
  // A pick in the wide drop-down: the selected entry again does nothing.
  Q_INVOKABLE void pickOrganization(int index);
  // A pick in the narrow sheet: the entry becomes the only selected one, also when it was.
  Q_INVOKABLE void pickOrganizationInSheet(int index);
  // The narrow layout's organisation field: the picker sheet with the organisations found, whose
  // choice is picked as in the sheet.
  Q_INVOKABLE void openOrganizationPicker();
  Q_INVOKABLE void onLoginUser();
  Q_INVOKABLE void toggleCodeMode();
  Q_INVOKABLE void tapMethod(const QString& kind);
  Q_INVOKABLE void onHelpLink();
  Q_INVOKABLE void onBack(bool canGoBack);
  Q_INVOKABLE void openPrivacyPolicy();
  Q_INVOKABLE void openCookies();

  // The QR pane's approval; runs onQrSignedIn.
  Q_INVOKABLE void qrApproved(const QVariantMap& result);

  // The delay between a social button's tap and the start; tests shorten it.
  int socialStartDelayMs = 400;

signals:
  void emailChanged();
  void passwordChanged();
  void organizationsChanged();
  void methodsChanged();
  void methodsLoadingChanged();
  void codeModeChanged();
  void sectionChanged();

protected:
  void onNewEvent(const EventViewModel& event) override;

private:
  // Exchanges a browser's answer under the state of the start it answers.
  void socialLogin(const std::function<void()>& onDone, const QString& code,
                   const QString& provider, const QString& state);
  void startSocial(const QString& kind);
  QCoro::Task<void> passkeySignIn();
  void setCodeMode(bool on);
  template <class U>
  std::shared_ptr<U> useCase() {
    return AuthServices::current().container().get<U>();
  }

  QString email_;
  QString emailError_;
  QString password_;
  QString passwordError_;
  QList<VerticalSelectableItem> organizations_;
  quint64 selectionGeneration_ = 0;  // bumps whenever the selected item changes identity
  std::optional<QList<AuthMethodType>> allowedMethods_;
  quint64 methodsLoads_ = 0;            // counts the loads started
  std::optional<quint64> methodsLoad_;  // the load under way, when one is
  bool codeMode_ = false;
  std::optional<QString> socialState_;
};
