#pragma once
// One decoded JSON object received on a realtime channel, held unchanged. Server events carry
// their name under "event" and their object under "data"; the presence notices made by the
// client carry "type" ("presence_join" or "presence_leave"), "user" and "client".
#include "common/json.h"
#include "common/value_type.h"

struct RealtimeEvent {
  Json body = Json::object();
  TARVO_VALUE(RealtimeEvent, body)
};
