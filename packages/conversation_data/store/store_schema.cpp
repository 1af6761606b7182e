/*
 * Builds the store schema from the three boxes and the last-used ids.
 */
#include "conversation_data/store/store_schema.h"

namespace conversation_store {

TARVO_STORE_SCHEMA((3, 7855357253669198134), (7, 7201704972839888366), (0, 0), ConversationBox,
                   MessageBox, ConversationDetailBox)

}  // namespace conversation_store
