/*
 * Builds the account store's schema from its last used ids and its five boxes.
 */
#include "account_data/store/store_schema.h"

namespace account_store {

TARVO_STORE_SCHEMA((9, 1234204603312269428), (6, 7041763245706851787), (1, 4790143276251224176),
                   SettingsBox, CurrentUserBox, ApplicationBox, OrganizationBox, AccountSessionBox)

}  // namespace account_store
