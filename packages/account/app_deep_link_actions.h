/*
 * Keeps no state of its own: the answers are read from the current-user controller and the routers
 * at the time of the call, so they can change between two questions.
 */
#pragma once
// The app's own answers to what link routing asks: the current-user controller, the routers and
// the pages of this build.
#include "account/deep_link/deep_link_routing.h"

class AppDeepLinkActions : public DeepLinkRoutingActions {
public:
  bool hasNavigation() const override;
  bool isSignedIn() const override;
  // Empty when there is no current user.
  std::optional<QString> memberEmail() const override;
  bool hasChatApp() const override;
  QCoro::Task<CurrentOrganization> currentOrganization() override;
  // The address is taken by value because a coroutine can outlive the caller's string.
  QCoro::Task<Either<QList<OrganizationEntity>>> organizations(QString email) override;
  QCoro::Task<void> setOrganization(OrganizationEntity organization) override;
  // Returns before the switch has finished; the work goes on as a detached task.
  void switchOrganization() override;
  void emitEvent(const QString& tag, const QVariant& payload) override;
  void openResetPasswordPage(const QString& token) override;
  // Without a code request from this run it shows an error and onSignedIn is not called.
  void verifyEmailLink(const QString& token, std::function<void()> onSignedIn) override;
  void onSignedIn() override;
  void openMessagesPage(const QString& conversationId, std::optional<qint64> focusSeq) override;
  QCoro::Task<Either<MeetingEntryResult>> enterMeeting(QString code) override;
  void openCallPage(const QString& conversationId, const QString& title, bool video) override;
  void showErrorSnackBar(const QString& key) override;
  void showActionPopup(const QString& titleKey, const QString& descriptionKey,
                       const QString& argument, std::function<void()> onConfirm) override;
  void approveQrLogin(const QString& link) override;
  void startCallRecordApproval(const QString& sessionId, const QString& nonce) override;
};
