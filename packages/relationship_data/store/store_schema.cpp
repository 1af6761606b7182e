#include "relationship_data/store/store_schema.h"

namespace networking_store {

TARVO_STORE_SCHEMA((20, 8489801467257261382), (6, 1957246711377487678), (4, 789081457284016871),
                   AddressBox, AttachmentBox, ContactBox, GroupBox, NotificationBox,
                   PhoneContactBox, ReminderBox, SettingsBox, SmallContactBox, TagBox,
                   ContactsResponseBox, CrmContactBox, TemplateBox, OnboardingStateBox, AppUserBox)

}  // namespace networking_store
