/*
 * Joins the box types into one schema, with the highest entity, index and relation numbers.
 */
#include "agents_data/store/store_schema.h"

namespace agents_store {

TARVO_STORE_SCHEMA((5, 8966872241110830387), (1, 8857531522648805459), (1, 2315519808686157812),
                   AgentBox, AiModelBox, ProviderBox, ThreadBox, ThreadsListBox)

}  // namespace agents_store
