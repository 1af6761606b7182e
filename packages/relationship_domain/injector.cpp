/*
 * Registers the relationship use cases with a service locator as lazy factories, so running it
 * builds no use case and fetches no repository. When a use case is first asked for, its factory
 * gets the repository contract from the same locator and passes it to the constructor. The
 * repositories therefore have to be registered by the time a use case is resolved, not necessarily
 * before this code runs. Use cases with one repository share a helper; the one that needs two has
 * a factory of its own.
 */
#include "relationship_domain/injector.h"

#include "relationship_domain/usecases/usecases.h"

namespace networking {

namespace {
// Both types appear only in the body, so a caller has to name them. The factory keeps a reference
// to the locator, not a copy: the locator must stay alive and in place for as long as a use case
// may still be built from it.
template <class UseCaseT, class Repository>
void registerUseCase(ServiceLocator& l) {
  l.registerLazy<UseCaseT>([&l] { return std::make_shared<UseCaseT>(l.get<Repository>()); });
}
}  // namespace

void initNetworkingDomain(ServiceLocator& l) {
  // The second argument is the abstract contract, so the implementation must be registered under
  // exactly that type to be found here.
  registerUseCase<GetContactsUseCase, ContactRepository>(l);
  registerUseCase<GetContactsIdsUseCase, ContactRepository>(l);
  registerUseCase<GetRecentContactsUseCase, ContactRepository>(l);
  registerUseCase<GetContactDetailsUseCase, ContactRepository>(l);
  registerUseCase<GetConnectionsUseCase, ContactRepository>(l);
  registerUseCase<GetSharableLinkUseCase, ContactRepository>(l);
  registerUseCase<GetLeadContactsUseCase, ContactRepository>(l);
  registerUseCase<GetOpportunityContactsUseCase, ContactRepository>(l);
  registerUseCase<CreateContactUseCase, ContactRepository>(l);
  registerUseCase<UpdateContactUseCase, ContactRepository>(l);
  registerUseCase<DeleteContactUseCase, ContactRepository>(l);
  registerUseCase<StreamRecentContactsUseCase, ContactRepository>(l);
  registerUseCase<StreamCrmContactsUseCase, ContactRepository>(l);
  registerUseCase<SyncCrmContactsUseCase, ContactRepository>(l);
  registerUseCase<GetMappedContactsUseCase, ContactRepository>(l);
  registerUseCase<StreamGroupContactsUseCase, ContactRepository>(l);
  registerUseCase<SyncContactsUseCase, ContactRepository>(l);
  registerUseCase<StreamContactsUseCase, ContactRepository>(l);
  registerUseCase<GetDeviceContactsUseCase, ContactRepository>(l);
  registerUseCase<GetAllContactsUseCase, ContactRepository>(l);
  registerUseCase<SyncGroupsUseCase, GroupRepository>(l);
  registerUseCase<StreamGroupsUseCase, GroupRepository>(l);
  registerUseCase<GetAllGroupsUseCase, GroupRepository>(l);
  registerUseCase<GetGroupDetailsUseCase, GroupRepository>(l);
  registerUseCase<AddGroupUseCase, GroupRepository>(l);
  registerUseCase<EditGroupUseCase, GroupRepository>(l);
  registerUseCase<RemoveGroupUseCase, GroupRepository>(l);
  registerUseCase<GetTagsUseCase, TagRepository>(l);
  registerUseCase<StreamTagsUseCase, TagRepository>(l);
  registerUseCase<AddTagUseCase, TagRepository>(l);
  registerUseCase<EditTagUseCase, TagRepository>(l);
  registerUseCase<DeleteTagUseCase, TagRepository>(l);
  registerUseCase<AddReminderUseCase, RemindersRepository>(l);
  registerUseCase<UpdateReminderUseCase, RemindersRepository>(l);
  registerUseCase<UpdateRecurrenceUseCase, RemindersRepository>(l);
  registerUseCase<DismissReminderUseCase, RemindersRepository>(l);
  registerUseCase<GetWeekRemindersUseCase, RemindersRepository>(l);
  registerUseCase<GetUpcomingRemindersUseCase, RemindersRepository>(l);
  registerUseCase<GetMissedRemindersUseCase, RemindersRepository>(l);
  registerUseCase<GetRemindersUseCase, RemindersRepository>(l);
  registerUseCase<AddInteractionUseCase, InteractionsRepository>(l);
  registerUseCase<UpdateInteractionUseCase, InteractionsRepository>(l);
  registerUseCase<SyncNotificationsUseCase, NotificationRepository>(l);
  registerUseCase<StreamNotificationsUseCase, NotificationRepository>(l);
  registerUseCase<SyncAppUserUseCase, AppUserRepository>(l);
  registerUseCase<StreamAppUserUseCase, AppUserRepository>(l);
  registerUseCase<UpdateAppUserUseCase, AppUserRepository>(l);
  registerUseCase<GetShareLinkUseCase, AppUserRepository>(l);
  registerUseCase<GetTutorialsPassedUseCase, UserSettingsRepository>(l);
  registerUseCase<SetTutorialsPassedUseCase, UserSettingsRepository>(l);
  // The statistics are read through the settings contract, which declares getSummary beside the
  // tutorial flags.
  registerUseCase<GetSummaryUseCase, UserSettingsRepository>(l);
  // The helper passes a single repository, so this factory is written out. The templates go first
  // and the settings second; the settings tell whether the default templates are still to be
  // seeded.
  l.registerLazy<GetAllTemplatesUseCase>([&l] {
    return std::make_shared<GetAllTemplatesUseCase>(l.get<TemplatesRepository>(),
                                                    l.get<UserSettingsRepository>());
  });
  registerUseCase<GetDefaultTemplatesUseCase, TemplatesRepository>(l);
  registerUseCase<GetUserTemplatesUseCase, TemplatesRepository>(l);
  registerUseCase<AddTemplateUseCase, TemplatesRepository>(l);
  registerUseCase<UpdateTemplateUseCase, TemplatesRepository>(l);
  registerUseCase<DeleteTemplateUseCase, TemplatesRepository>(l);
  registerUseCase<UploadFileUseCase, MediaRepository>(l);
  registerUseCase<LoadMediaUseCase, MediaRepository>(l);
  registerUseCase<ClearRelationshipDataUseCase, RelationshipSessionRepository>(l);
}

}  // namespace networking
