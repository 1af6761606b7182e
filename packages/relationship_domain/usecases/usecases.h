/*
 * Gives callers one way into the repositories: a params value goes by value into call(), which
 * hands its fields to a repository and returns the resulting task. Results wrapped in Either can
 * carry a failure, while the NoEither kinds have no place for one in their return type. Streams
 * are opened through callStream() instead, and several take a StatusCallback because their emitted
 * values say nothing about progress. The classes declare no state of their own apart from the
 * second repository of the template use case, so what one operation leaves for another has to pass
 * through the repositories.
 */
#pragma once
// The relationship network's use cases, one class per operation. Those that only pass to their
// repository are written here; the ones that build request bodies or combine steps are in
// usecases.cpp.
#include "common/domain_resources/core/usecase.h"
#include "relationship_domain/repositories/repositories.h"

#include <functional>
#include <memory>

namespace networking {

// Reports a stream's progress: data arrived, the end was reached, the service has answered.
using StatusCallback = std::function<void(bool, bool, bool)>;

// ---- contacts ----

struct GetContactsParams {
  // An absent search and an empty string are different values here, so pass std::nullopt when
  // there is no search.
  std::optional<QString> search;
};
// RepositoryUseCase is a private base, the default for a class, as it is throughout this header.
// Holders see only the use case interface, and repository_ cannot be reached through it. Making
// the base public would let callers go round the use case.
class GetContactsUseCase : public UseCase<QList<ContactEntity>, GetContactsParams>,
                           RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<QList<ContactEntity>>> call(GetContactsParams params) override;
};

struct GetContactsIdsParams {
  QList<qint64> ids;
};
class GetContactsIdsUseCase : public UseCase<QList<ContactEntity>, GetContactsIdsParams>,
                              RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<QList<ContactEntity>>> call(GetContactsIdsParams p) override {
    // This is not a coroutine: it returns the repository's task directly. Since p dies once call()
    // is over, the ids are moved out, and a reference to p kept by the task would dangle. Adding a
    // co_await here makes the function a coroutine, and the return must then become co_return. The
    // same holds for the other one-line calls below.
    return repository_->getContactsIds(std::move(p.ids));
  }
};

struct GetRecentContactsUseCaseParams {
  std::optional<QString> search;
};
class GetRecentContactsUseCase
    : public UseCase<QList<ContactEntity>, GetRecentContactsUseCaseParams>,
      RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<QList<ContactEntity>>> call(GetRecentContactsUseCaseParams p) override {
    // The optional is passed on whole, so an absent search stays distinguishable from an empty one
    // in the repository.
    return repository_->getRecentContacts(std::move(p.search));
  }
};

struct GetContactDetailsParams {
  // Starts at 0 so that a default-made value is never indeterminate. call() hands it on as it
  // stands, so the caller has to set it. The other ids with this default follow the same rule.
  qint64 id = 0;
  // Optional rather than 0 for "none", so the repository can tell a contact without a CRM id from
  // one that has it.
  std::optional<qint64> crmId;
};
class GetContactDetailsUseCase : public UseCase<ContactEntity, GetContactDetailsParams>,
                                 RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<ContactEntity>> call(GetContactDetailsParams p) override {
    return repository_->getContactDetails(p.id, p.crmId);
  }
};

struct GetConnectionsParams {
  qint64 id = 0;
};
// Gives ConnectionEntity values for one contact id, not full contacts. A caller that needs a
// ContactEntity has to ask GetContactDetailsUseCase.
class GetConnectionsUseCase : public UseCase<QList<ConnectionEntity>, GetConnectionsParams>,
                              RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<QList<ConnectionEntity>>> call(GetConnectionsParams p) override {
    return repository_->getConnections(p.id);
  }
};

struct GetSharableLinkParams {
  qint64 id = 0;
};
// Shares its result type with GetShareLinkUseCase further down, but asks the contact repository
// with an id, where that one asks the app user repository with none.
class GetSharableLinkUseCase : public UseCase<ShareCodeImage, GetSharableLinkParams>,
                               RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<ShareCodeImage>> call(GetSharableLinkParams p) override {
    return repository_->getContactShareLink(p.id);
  }
};

struct GetLeadContactsParams {
  qint64 leadId = 0;
};
// Returns the small contact type, like its opportunity twin below, so its list cannot be passed
// where QList<ContactEntity> is expected.
class GetLeadContactsUseCase : public UseCase<QList<SmallContactEntity>, GetLeadContactsParams>,
                               RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<QList<SmallContactEntity>>> call(GetLeadContactsParams p) override {
    return repository_->getLeadContacts(p.leadId);
  }
};

struct GetOpportunityContactsParams {
  qint64 opportunityId = 0;
};
// Kept apart from the lead version although the shape is the same. Lead and opportunity ids are
// both plain qint64, so only the params type stops one being used as the other.
class GetOpportunityContactsUseCase
    : public UseCase<QList<SmallContactEntity>, GetOpportunityContactsParams>,
      RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<QList<SmallContactEntity>>> call(GetOpportunityContactsParams p) override {
    return repository_->getOpportunityContacts(p.opportunityId);
  }
};

// Plain members always have a value, while the optional ones can be left out. Mind this when
// adding a field: a plain QString cannot tell "not given" from "given as empty".
struct CreateContactsParams {
  QString firstName;
  QString lastName;
  // Three states are possible: absent, an empty list and a filled one. groupIds below has only the
  // last two.
  std::optional<QList<qint64>> tagIds;
  QList<qint64> groupIds;
  std::optional<qint64> photoId;
  std::optional<QString> email;
  std::optional<QString> phone;
  std::optional<QString> organization;
  std::optional<QString> jobTitle;
  std::optional<QString> website;
  std::optional<QString> linkedin;
  // Held as text, so nothing in this struct checks that it is a date or fixes its format.
  std::optional<QString> birthday;
  // Not optional, unlike the address in UpdateContactParams: a caller without one passes a
  // default-made AddressEntity.
  AddressEntity address;
};
// The body of a new contact, keys in the service's order ("addresses" is added by the repository).
Json createContactBody(const CreateContactsParams& params);
class CreateContactUseCase : public UseCase<ContactEntity, CreateContactsParams>,
                             RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Defined out of line because the request body has to be built from the params before the
  // repository can be called.
  QCoro::Task<Either<ContactEntity>> call(CreateContactsParams params) override;
};

struct UpdateContactParams {
  qint64 id = 0;
  PostContactEntity contact;
  // std::nullopt and an empty AddressEntity reach the repository as different values. Choose
  // between them on purpose when an edit leaves the address alone.
  std::optional<AddressEntity> address;
};
class UpdateContactUseCase : public UseCase<ContactEntity, UpdateContactParams>,
                             RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<ContactEntity>> call(UpdateContactParams p) override {
    // The target is p.id, passed separately from the contact. Both larger members are moved, so p
    // must not be read after this line.
    return repository_->updateContact(p.id, std::move(p.contact), std::move(p.address));
  }
};

struct DeleteContactUseCaseParams {
  qint64 id = 0;
};
class DeleteContactUseCase : public UseCaseNoReturn<DeleteContactUseCaseParams>,
                             RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Either<void> carries no value, only success or failure, so the caller has to look at the
  // result to know whether the contact is gone.
  QCoro::Task<Either<void>> call(DeleteContactUseCaseParams p) override {
    return repository_->deleteContact(p.id);
  }
};

// Has no UseCase base, as its callStream() takes a StatusCallback. It therefore has to be held by
// its own type, not through a common stream interface.
class StreamRecentContactsUseCase : RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  Stream<QList<SmallContactEntity>> callStream(StatusCallback callback);
};

// Empty on purpose: the use case templates need a params type. It serves both the sync and the
// stream below, so a field added here reaches both signatures.
struct GetCrmContactsParams {};
// The member's CRM contacts read again from the CRM into the cache the CRM stream shows.
class SyncCrmContactsUseCase : public UseCaseNoReturn<GetCrmContactsParams>,
                               RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<void>> call(GetCrmContactsParams) override {
    return repository_->syncCrmContacts();
  }
};
class StreamCrmContactsUseCase : RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // The params are unnamed because they carry nothing. Opening the stream and refreshing the cache
  // are separate calls, and SyncCrmContactsUseCase reports its failure through its own result.
  Stream<QList<ContactEntity>> callStream(GetCrmContactsParams, StatusCallback callback);
};

// The result is a list of groups, not of contacts, and the return type has no room for a failure.
class GetMappedContactsUseCase : public UseCaseNoEitherNoParams<QList<GroupEntity>>,
                                 RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<QList<GroupEntity>> call() override { return repository_->getMappedContacts(); }
};

struct StreamGroupContactsParams {
  qint64 groupId = 0;
  // Zero asks for the first page. With 40 contacts on screen the caller passes 40, not a page
  // number such as 2.
  qint64 offset = 0;  // how many of the group's contacts are already shown
};
// Fetches one page of a group's contacts into the store and streams the stored page.
class StreamGroupContactsUseCase : RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // The callback comes by const reference here, while the other streams take theirs by value. A
  // definition that uses it after this call has returned must copy it first.
  Stream<QList<ContactEntity>> callStream(StreamGroupContactsParams params,
                                          const StatusCallback& callback);
};

// force and replace are independent inputs. An empty contacts list with replace set empties the
// stored copy, so set it only when the list is known to be complete.
struct SyncContactsParams {
  QList<AddressBookContact> contacts;
  // Three states: absent, false and true. Test has_value() or use value_or(), because the optional
  // in a condition tells only whether it is set, and a stored false would count as true.
  std::optional<bool> force;
  // The address book changed (chosen, replaced or withdrawn): the stored copy becomes exactly
  // `contacts`, none included.
  bool replace = false;
};
// Imports the address book when due, then stores the first page of relationship contacts.
class SyncContactsUseCase : public UseCaseNoEitherNoReturn<SyncContactsParams>,
                            RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Returns a bare task, so a caller can wait for the end of the import but gets no failure from
  // the result.
  QCoro::Task<void> call(SyncContactsParams params) override;
};

// The merged list (relationship contacts, then device contacts no relationship contact matches by
// phone) and the relationship contacts alone.
struct CombinedContacts {
  QList<ContactEntity> merged;
  QList<ContactEntity> stored;
  TARVO_VALUE(CombinedContacts, merged, stored)
};
// Both lists have the same type, so swapping them compiles and goes unnoticed. Say stored holds
// Ann with phone 1, and device holds Ann with phone 1 and Bob with phone 2: merged is then the
// stored Ann followed by Bob, and stored is Ann alone.
CombinedContacts combineContacts(const QList<ContactEntity>& stored,
                                 const QList<ContactEntity>& device);
class StreamContactsUseCase : RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Takes no status callback, unlike most streams here, so a listener learns about changes only
  // through the values it receives. Both lists arrive together in one value and cannot get out of
  // step.
  Stream<CombinedContacts> callStream();
};

class GetDeviceContactsUseCase : public UseCaseNoEitherNoParams<QList<ContactEntity>>,
                                 RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<QList<ContactEntity>> call() override { return repository_->getDeviceContacts(); }
};
// Differs from GetContactsUseCase in taking no search and in returning a bare list: an empty
// result here does not come with a reason.
class GetAllContactsUseCase : public UseCaseNoEitherNoParams<QList<ContactEntity>>,
                              RepositoryUseCase<ContactRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<QList<ContactEntity>> call() override { return repository_->getAllContacts(); }
};

// ---- groups ----

class SyncGroupsUseCase : public UseCaseNoEitherNoParamsNoReturn,
                          RepositoryUseCase<GroupRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Gives neither the groups nor a failure back. Callers that want to see groups open
  // StreamGroupsUseCase or await GetAllGroupsUseCase.
  QCoro::Task<void> call() override;
};

struct StreamGroupsParams {
  // Text, while other ids in this header are numbers. A caller holding user id 42 has to pass
  // "42".
  QString ownerKey;  // the member's user id as text
};
class StreamGroupsUseCase : public UseCaseStreamNoEither<QList<GroupEntity>, StreamGroupsParams>,
                            RepositoryUseCase<GroupRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  Stream<QList<GroupEntity>> callStream(StreamGroupsParams params) override;
};

class GetAllGroupsUseCase : public UseCaseNoParams<QList<GroupEntity>>,
                            RepositoryUseCase<GroupRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // The flag is fixed to true, so callers of this use case have no say in it. A caller needing the
  // other setting needs its own way to getGroups().
  QCoro::Task<Either<QList<GroupEntity>>> call() override { return repository_->getGroups(true); }
};

struct GetGroupDetailsParams {
  qint64 groupId = 0;
};
class GetGroupDetailsUseCase : public UseCase<GroupEntity, GetGroupDetailsParams>,
                               RepositoryUseCase<GroupRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<GroupEntity>> call(GetGroupDetailsParams p) override {
    return repository_->getGroupDetails(p.groupId);
  }
};

// A group is private unless the caller asks otherwise, since isPublic starts as false.
struct AddGroupParams {
  qint64 parentId = 0;
  QString title;
  bool isPublic = false;
};
class AddGroupUseCase : public UseCase<GroupEntity, AddGroupParams>,
                        RepositoryUseCase<GroupRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<GroupEntity>> call(AddGroupParams params) override;
};

// No member is optional, so the struct cannot say "leave unchanged". To rename a public group,
// fill isPublic with true as well, or the edit carries false.
struct EditGroupParams {
  qint64 groupId = 0;
  QString title;
  bool isPublic = false;
};
class EditGroupUseCase : public UseCase<GroupEntity, EditGroupParams>,
                         RepositoryUseCase<GroupRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<GroupEntity>> call(EditGroupParams params) override;
};

// Deletes the group at the service and, once it confirms, in the store.
class RemoveGroupUseCase : public UseCaseNoReturn<qint64>, RepositoryUseCase<GroupRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Asking the service first matters: if it refuses, the stored group remains and the two still
  // agree. The bare qint64 is a group id, and the compiler will accept any other id in its place.
  QCoro::Task<Either<void>> call(qint64 groupId) override;
};

// ---- tags ----

class GetTagsUseCase : public UseCaseNoParams<QList<TagEntity>>, RepositoryUseCase<TagRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // A one-time answer that can carry a failure. StreamTagsUseCase below returns plain lists and
  // reports progress through its callback instead.
  QCoro::Task<Either<QList<TagEntity>>> call() override;
};
class StreamTagsUseCase : RepositoryUseCase<TagRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  Stream<QList<TagEntity>> callStream(StatusCallback callback);
};
class AddTagUseCase : public UseCase<TagEntity, QString>, RepositoryUseCase<TagRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // The name is passed on as it comes, without trimming or a check for an empty string.
  QCoro::Task<Either<TagEntity>> call(QString name) override {
    return repository_->addTag(std::move(name));
  }
};
// The name comes before the id, so a positional initialiser has to be written {"Friends", 7}.
struct EditTagParams {
  QString name;
  qint64 tagId = 0;
};
class EditTagUseCase : public UseCase<TagEntity, EditTagParams>, RepositoryUseCase<TagRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<TagEntity>> call(EditTagParams params) override;
};
class DeleteTagUseCase : public UseCaseNoReturn<qint64>, RepositoryUseCase<TagRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<void>> call(qint64 tagId) override { return repository_->deleteTag(tagId); }
};

// ---- reminders ----

class AddReminderUseCase : public UseCase<ReminderEntity, ReminderEntity>,
                           RepositoryUseCase<RemindersRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Input and result share one type but are different values. Continue with the returned reminder,
  // because r has been moved away.
  QCoro::Task<Either<ReminderEntity>> call(ReminderEntity r) override {
    return repository_->addReminder(std::move(r));
  }
};
struct UpdateReminderParams {
  qint64 id = 0;
  std::optional<QString> message;
  // Not optional: a default-made QDateTime is invalid, so an edit that changes only the message
  // still has to supply the start.
  QDateTime start;
};
class UpdateReminderUseCase : public UseCase<ReminderEntity, UpdateReminderParams>,
                              RepositoryUseCase<RemindersRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<ReminderEntity>> call(UpdateReminderParams p) override {
    // The argument order differs from the struct, with start before message. Keep this in mind
    // when changing either side.
    return repository_->updateReminder(p.id, p.start, std::move(p.message));
  }
};
struct UpdateRecurrenceUseCaseParams {
  qint64 id = 0;
  ReminderEntity reminder;
};
class UpdateRecurrenceUseCase : public UseCase<ReminderEntity, UpdateRecurrenceUseCaseParams>,
                                RepositoryUseCase<RemindersRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<ReminderEntity>> call(UpdateRecurrenceUseCaseParams p) override {
    // p.id picks the reminder to change. An id held inside the reminder entity is not consulted
    // here, so the caller has to keep the two in agreement.
    return repository_->updateRecurrence(p.id, std::move(p.reminder));
  }
};
struct DismissReminderUseCaseParams {
  qint64 id = 0;
};
class DismissReminderUseCase : public UseCaseNoReturn<DismissReminderUseCaseParams>,
                               RepositoryUseCase<RemindersRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<void>> call(DismissReminderUseCaseParams p) override {
    return repository_->dismissReminder(p.id);
  }
};
struct GetWeekRemindersParams {
  QString startAfter;
  QString startBefore;
};
class GetWeekRemindersUseCase : public UseCase<QList<ReminderEntity>, GetWeekRemindersParams>,
                                RepositoryUseCase<RemindersRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<QList<ReminderEntity>>> call(GetWeekRemindersParams p) override {
    // Both bounds are set and recurring reminders are excluded. Designated initialisers must
    // follow the declaration order of the filter's fields, and a field left out, here the status,
    // keeps its default.
    return repository_->getReminders(
        {.dateStartAfter = p.startAfter, .dateStartBefore = p.startBefore, .isRecurring = false});
  }
};
struct GetUpcomingRemindersParams {
  QString startAfter;
};
class GetUpcomingRemindersUseCase
    : public UseCase<QList<ReminderEntity>, GetUpcomingRemindersParams>,
      RepositoryUseCase<RemindersRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<QList<ReminderEntity>>> call(GetUpcomingRemindersParams p) override {
    // Only the lower bound is set, and the status is fixed to "active". For startAfter
    // "2025-03-05" the request has no upper limit, so the result may reach far ahead.
    return repository_->getReminders(
        {.dateStartAfter = p.startAfter, .isRecurring = false, .status = QStringLiteral("active")});
  }
};
struct GetMissedRemindersParams {
  QString startBefore;
  QString status;
};
class GetMissedRemindersUseCase : public UseCase<QList<ReminderEntity>, GetMissedRemindersParams>,
                                  RepositoryUseCase<RemindersRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<QList<ReminderEntity>>> call(GetMissedRemindersParams p) override {
    // The mirror image of the upcoming query: only the upper bound is set, and the status comes
    // from the caller. An empty status is still assigned, not left out.
    return repository_->getReminders(
        {.dateStartBefore = p.startBefore, .isRecurring = false, .status = p.status});
  }
};
class GetRemindersUseCase : public UseCaseNoParams<QList<ReminderEntity>>,
                            RepositoryUseCase<RemindersRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<QList<ReminderEntity>>> call() override {
    // The empty braces make a filter with every field at its default, so this is the one reminder
    // query here that does not set isRecurring to false.
    return repository_->getReminders({});
  }
};

// ---- interactions ----

struct AddInteractionParams {
  qint64 contactId = 0;
  QString interactionType;
  // A real point in time, unlike the text in UpdateInteractionUseCaseParams. 15:30 at UTC+1 and
  // 14:30 UTC are the same instant, so set the time zone correctly before passing it.
  QDateTime dateTime;
  std::optional<QString> dateOption;
  std::optional<QString> message;
};
// The body of a new interaction: the time in UTC, blank-separated ("2025-03-05 14:30:00.000Z").
Json addInteractionBody(const AddInteractionParams& params);
class AddInteractionUseCase : public UseCase<InteractionEntity, AddInteractionParams>,
                              RepositoryUseCase<InteractionsRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<InteractionEntity>> call(AddInteractionParams p) override {
    // The body is complete before the repository is called, so nothing in the task depends on p
    // any longer.
    return repository_->addInteraction(addInteractionBody(p));
  }
};
// Mirrors AddInteractionParams with an interaction id added, but dateTime is a QString here. One
// value cannot serve both without conversion, and the text has to be parsed before it can be used
// as a time.
struct UpdateInteractionUseCaseParams {
  qint64 interactionId = 0;
  qint64 contactId = 0;
  QString interactionType;
  QString dateTime;  // as text, read as ISO 8601 or "yyyy-MM-dd"
  std::optional<QString> dateOption;
  std::optional<QString> message;
};
class UpdateInteractionUseCase : public UseCase<InteractionEntity, UpdateInteractionUseCaseParams>,
                                 RepositoryUseCase<InteractionsRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<InteractionEntity>> call(UpdateInteractionUseCaseParams p) override;
};

// ---- notifications ----

class SyncNotificationsUseCase : public UseCaseNoParams<QList<NotificationEntity>>,
                                 RepositoryUseCase<NotificationRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Returns the notifications and can carry a failure, which the local stream below cannot. Use
  // this result, not the stream, to find out whether a sync worked.
  QCoro::Task<Either<QList<NotificationEntity>>> call() override;
};
class StreamNotificationsUseCase : public UseCaseStreamNoEither<QList<NotificationEntity>, QString>,
                                   RepositoryUseCase<NotificationRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Reads by user id given as text, and takes no status callback.
  Stream<QList<NotificationEntity>> callStream(QString userId) override {
    return repository_->streamLocalNotifications(std::move(userId));
  }
};

// ---- app user, settings, statistics ----

class SyncAppUserUseCase : public UseCaseNoEitherNoParamsNoReturn,
                           RepositoryUseCase<AppUserRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<void> call() override;
};
// Emits an optional, so a listener must handle std::nullopt before reading the user.
class StreamAppUserUseCase : RepositoryUseCase<AppUserRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Only values that differ from the previous one.
  Stream<std::optional<AppUserEntity>> callStream(StatusCallback callback);
};
struct UpdateAppUserParams {
  AppUserEntity user;
};
// Success brings no user back. Open StreamAppUserUseCase to observe the stored one.
class UpdateAppUserUseCase : public UseCaseNoReturn<UpdateAppUserParams>,
                             RepositoryUseCase<AppUserRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<void>> call(UpdateAppUserParams p) override {
    return repository_->updateAppUser(std::move(p.user));
  }
};
class GetShareLinkUseCase : public UseCaseNoParams<ShareCodeImage>,
                            RepositoryUseCase<AppUserRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<ShareCodeImage>> call() override { return repository_->getShareLink(); }
};
class GetTutorialsPassedUseCase
    : public UseCaseNoEither<std::optional<OnboardingStateEntity>, qint64>,
      RepositoryUseCase<UserSettingsRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // An empty optional is a legitimate answer, so check it before reading the state.
  QCoro::Task<std::optional<OnboardingStateEntity>> call(qint64 userId) override {
    return repository_->getTutorialPassed(userId);
  }
};
class SetTutorialsPassedUseCase : public UseCaseNoEitherNoReturn<OnboardingStateEntity>,
                                  RepositoryUseCase<UserSettingsRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // The member's id is not a separate argument here, although the getter above asks for one. The
  // state entity is all that is handed over.
  QCoro::Task<void> call(OnboardingStateEntity state) override {
    return repository_->setTutorialPassed(std::move(state));
  }
};
// The leading :: picks the global SummaryEntity even if the networking namespace has, or later
// gets, a type of the same name.
class GetSummaryUseCase : public UseCaseNoParams<::SummaryEntity>,
                          RepositoryUseCase<UserSettingsRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<::SummaryEntity>> call() override { return repository_->getSummary(); }
};

// ---- templates ----

struct GetAllTemplatesUseCaseParams {
  QString userId;
};
// Seeds the default templates once per member, then gives the stored templates.
class GetAllTemplatesUseCase : public UseCase<QList<TemplateEntity>, GetAllTemplatesUseCaseParams>,
                               RepositoryUseCase<TemplatesRepository> {
public:
  // Written out because the inherited constructors know only one repository. Both pointers are
  // shared, so this use case keeps the two repositories alive for as long as it exists.
  GetAllTemplatesUseCase(std::shared_ptr<TemplatesRepository> templates,
                         std::shared_ptr<UserSettingsRepository> settings)
      : RepositoryUseCase(std::move(templates)), settings_(std::move(settings)) {}
  // Seeding comes before reading, so that a member's first call already includes the defaults. The
  // per-member condition also keeps later calls from adding them again.
  QCoro::Task<Either<QList<TemplateEntity>>> call(GetAllTemplatesUseCaseParams params) override;

private:
  // A member of its own because the base holds a single repository, which here is the templates
  // one.
  std::shared_ptr<UserSettingsRepository> settings_;
};
class GetDefaultTemplatesUseCase : public UseCaseNoParams<QList<TemplateEntity>>,
                                   RepositoryUseCase<TemplatesRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Gives the defaults without the seeding step, and can carry a failure, unlike the local read
  // below.
  QCoro::Task<Either<QList<TemplateEntity>>> call() override {
    return repository_->getDefaultTemplates();
  }
};
class GetUserTemplatesUseCase : public UseCaseNoEitherNoParams<QList<TemplateEntity>>,
                                RepositoryUseCase<TemplatesRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<QList<TemplateEntity>> call() override { return repository_->getLocalTemplates(); }
};
// Like the update and delete below, it returns neither the changed template nor a failure. Read
// the list again to see the outcome.
class AddTemplateUseCase : public UseCaseNoEitherNoReturn<TemplateEntity>,
                           RepositoryUseCase<TemplatesRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<void> call(TemplateEntity t) override {
    return repository_->addTemplate(std::move(t));
  }
};
class UpdateTemplateUseCase : public UseCaseNoEitherNoReturn<TemplateEntity>,
                              RepositoryUseCase<TemplatesRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<void> call(TemplateEntity t) override {
    return repository_->updateTemplate(std::move(t));
  }
};
class DeleteTemplateUseCase : public UseCaseNoEitherNoReturn<qint64>,
                              RepositoryUseCase<TemplatesRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<void> call(qint64 id) override { return repository_->deleteTemplate(id); }
};

// ---- media ----

struct UploadFileParams {
  QString fileName;
};
class UploadFileUseCase : public UseCase<AttachmentEntity, UploadFileParams>,
                          RepositoryUseCase<MediaRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<AttachmentEntity>> call(UploadFileParams p) override {
    return repository_->uploadPhoto(std::move(p.fileName));
  }
};
// Both members are strings, so a swapped pair compiles. Naming them in the initialiser avoids
// that.
struct LoadMediaParams {
  QString url;
  QString filePath;
};
class LoadMediaUseCase : public UseCase<bool, LoadMediaParams>, RepositoryUseCase<MediaRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // There are two answers to check: the Either tells whether the operation failed, and the bool
  // inside it is a separate result that may be false even without a failure.
  QCoro::Task<Either<bool>> call(LoadMediaParams p) override {
    return repository_->loadMedia(std::move(p.url), std::move(p.filePath));
  }
};

// ---- sign-out ----

// Clears the store's synchronised boxes; local templates and per-member flags stay.
class ClearRelationshipDataUseCase : public UseCaseNoEitherNoParamsNoReturn,
                                     RepositoryUseCase<RelationshipSessionRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  // Await this before letting another member sign in, or the clearing may still be running while
  // new data is being stored.
  QCoro::Task<void> call() override { return repository_->clearSyncedData(); }
};

}  // namespace networking
