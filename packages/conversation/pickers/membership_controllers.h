#pragma once
// Membership: inviting colleagues into a conversation (or, from a direct chat, starting a new
// group with its other member), picking people for a running call, and the members page with its
// order (the member, then owners, admins and the rest) and removals. Every change follows the
// service's answer: a refusal shows the error and changes nothing.
#include "conversation/pickers/colleague_picker_controller.h"

#include <QPointer>
#include <QSet>

// One member as the members page shows it.
struct MemberViewItem {
  QString ssoId;
  QString name;
  QString email;
  QString role;
  QString photoUrl;
  bool isMe = false;
  static MemberViewItem fromEntity(const ConversationMemberEntity& member, const QString& myEmail,
                                   const QString& mySsoId);
  QVariantMap toVariantMap() const;
};

// The member, then owners, admins and the rest, each by lower-case name.
QList<MemberViewItem> sortedMembers(const QList<ConversationMemberEntity>& members,
                                    const QString& myEmail, const QString& mySsoId);

class InviteMembersController : public ColleaguePickerController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString conversationId MEMBER conversationId_ NOTIFY inputsChanged)
  Q_PROPERTY(QStringList knownMemberIds MEMBER knownMemberIds_ NOTIFY inputsChanged)
  Q_PROPERTY(bool startsNewGroup MEMBER startsNewGroup_ NOTIFY inputsChanged)
  Q_PROPERTY(QStringList memberIds READ memberIds NOTIFY membersChanged)

public:
  static constexpr const char* pendingId = "inviteMembersPendingId";
  explicit InviteMembersController(QObject* parent = nullptr);
  void componentComplete() override;

  QStringList memberIds() const { return memberIds_; }
  Q_INVOKABLE bool isMember(const QString& ssoId) const { return memberIds_.contains(ssoId); }
  // Adds the picks, or from a direct chat makes a new group of its other member and the picks.
  Q_INVOKABLE void invite();

signals:
  void inputsChanged();
  void membersChanged();
  // Members were added: the page closes.
  void added();
  // A new group was made: the page closes and the group opens.
  void groupCreated(const QString& conversationId);

private:
  void createGroup();
  QString conversationId_;
  QStringList knownMemberIds_;
  bool startsNewGroup_ = false;
  QStringList memberIds_;
  QHash<QString, QString> memberNames_;
};

class AddCallPeopleController : public ColleaguePickerController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QStringList excludedSsoIds MEMBER excludedSsoIds_ NOTIFY inputsChanged)

public:
  using ColleaguePickerController::ColleaguePickerController;
  Q_INVOKABLE bool isInCall(const QString& ssoId) const { return excludedSsoIds_.contains(ssoId); }
  // The picks' sso ids in pick order.
  Q_INVOKABLE QStringList pickedSsoIds() const;

signals:
  void inputsChanged();

private:
  QStringList excludedSsoIds_;
};

class MembersController : public BaseGetXController, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString conversationId MEMBER conversationId_ NOTIFY inputsChanged)
  Q_PROPERTY(QString myRole MEMBER myRole_ NOTIFY inputsChanged)
  Q_PROPERTY(QVariantList initialMembers MEMBER initialMembers_ NOTIFY inputsChanged)
  Q_PROPERTY(QVariantList members READ membersList NOTIFY membersChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY membersChanged)

public:
  explicit MembersController(QObject* parent = nullptr);
  ~MembersController() override;
  void classBegin() override {}
  void componentComplete() override;

  const QList<MemberViewItem>& members() const { return members_; }
  QVariantList membersList() const;
  bool isLoading() const { return isLoading_; }
  void setMembers(const QList<ConversationMemberEntity>& members);
  Q_INVOKABLE void loadMembers();
  Q_INVOKABLE bool canRemove(const QString& ssoId) const;
  // Asks in the kit's action sheet whether to remove the member; its confirm removes them at the
  // service, the sheet busy meanwhile and open with the service's words when it refuses. The row
  // goes once the service agreed.
  Q_INVOKABLE void confirmRemove(const QString& ssoId);
  // The sheet's action: removes the member at the service and, once it agreed, from the rows. It
  // may outlive the page, which it then leaves as it is.
  static QCoro::Task<Either<void>> remove(QPointer<MembersController> self, QString ssoId);
  Q_INVOKABLE void invite() const;

  // The signed-in member's e-mail (empty when unknown), from the conversation page's member.
  static QString signedInEmail();

signals:
  void inputsChanged();
  void membersChanged();

protected:
  void onNewEvent(const EventViewModel& event) override;

private:
  QString conversationId_;
  QString myRole_;
  QVariantList initialMembers_;
  QList<MemberViewItem> members_;
  bool isLoading_ = false;
  bool started_ = false;
};

// The creation and membership pages the chat router opens: the new-conversation page, the members
// page, the invite page and the call's add-people page.
void registerMembershipPages();
