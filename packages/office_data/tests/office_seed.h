#pragma once
// A small workspace on the fake chat service, shared by the office's data and screen tests: the
// member "me"; the main office "o1" with two floors, the default "f1" (a meeting room "Focus
// room" where the member sits, a stage "Town hall", the member's office "p1" and Bo's office
// "p2" whose door is set to do-not-disturb) and "f2" (Cy's office "p3"); a second office "o2"
// without floors.
#include "support/fake_chat_service.h"

inline Json officeUser(const char* id, const char* name) {
  return Json{{"sso_id", id}, {"display_name", name}};
}

inline Json officeRoom(const char* id, const char* type, Json extra = Json::object()) {
  Json room{{"id", id}, {"room_type", type}};
  for (const auto& [k, v] : extra.items()) room[k] = v;
  return room;
}

inline void seedOfficeWorkspace(FakeChatService& chat) {
  chat.me = officeUser("me", "Mia Member");
  chat.offices = {Json{{"id", "o2"}, {"name", "  Annex "}, {"position", 2}},
                  Json{{"id", "o1"}, {"name", "HQ"}, {"is_main", true}, {"position", 1}}};
  const Json f1Rooms =
      Json::array({officeRoom("stage", "stage", {{"name", "Town hall"}, {"position", 2}}),
                   officeRoom("meet", "meeting", {{"name", "Focus room"}, {"position", 1}}),
                   officeRoom("p1", "private_office", {{"owner_sso_id", "me"}, {"position", 3}}),
                   officeRoom("p2", "private_office",
                              {{"owner_sso_id", "bo"}, {"door_mode", "dnd"}, {"position", 4}})});
  const Json f2Rooms = Json::array({officeRoom("p3", "private_office", {{"owner_sso_id", "cy"}})});
  chat.officeDetails.insert(
      "o1",
      Json{{"id", "o1"},
           {"name", "HQ"},
           {"floors",
            Json::array(
                {Json{{"id", "f2"}, {"position", 2}, {"rooms", f2Rooms}},
                 Json{{"id", "f1"}, {"is_default", true}, {"position", 1}, {"rooms", f1Rooms}}})}});
  chat.officePresence.insert(
      "o1",
      Json{
          {"members",
           Json::array(
               {Json{{"sso_id", "bo"}, {"user", officeUser("bo", "Bo Brown")}, {"level", "active"}},
                Json{{"sso_id", "cy"}, {"user", officeUser("cy", "Cy Clay")}, {"online", true}}})},
          {"occupancy", Json{{"meet", Json::array({Json{{"sso_id", "me"}}})}}}});
  chat.officeDetails.insert("o2", Json{{"id", "o2"}, {"name", "Annex"}});
}
