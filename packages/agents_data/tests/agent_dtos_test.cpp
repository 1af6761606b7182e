// The agents service's transfer objects read and written again: every key, in the service's
// order, nulls and defaults included.
#include "agents_data/remote/agent_dtos.h"

#include <gtest/gtest.h>

TEST(AgentDtos, BodiesReadAndWrittenAgainKeepTheirKeysAndOrder) {
  // The keys stand out of order and "odd" is unknown, so the text below shows that reading drops
  // what it does not know and writing sets the order. skill_count 4.8 is cut to 4, and the two
  // missing voice flags come out as false.
  const Json agent = Json::parse(R"({"kind": "voice", "id": "a1", "name": "Ada",
      "skill_count": 4.8, "settings": {"voice": {"autoplay": true}}, "model": null, "odd": 1})");
  // Comparing texts and not Json values makes the key order count. The raw strings are split at
  // arbitrary places and joined again, so a key such as "model" can begin on one line and end on
  // the next.
  EXPECT_EQ(jsonText(AgentApiDto::fromJson(agent).toJson()),
            R"({"id":"a1","name":"Ada","description":null,"system_prompt":null,"avatar_url":null,")"
            R"(model":null,"application":null,"skill_count":4,"settings":{"voice":{"enabled":false)"
            R"(,"autoplay":true,"input_enabled":false}},"kind":"voice"})");
  // Empty settings give "voice":null; the flags are filled with false only when a voice object is
  // present.
  const Json fallback = Json::parse(R"({"source": "workspace", "agent": {"id": "a2",
      "settings": {}}, "personal_agent_id": null, "workspace_agent_id": "a2"})");
  EXPECT_EQ(jsonText(DefaultAgentApiDto::fromJson(fallback).toJson()),
            R"({"agent":{"id":"a2","name":null,"description":null,"system_prompt":null,"avatar_url)"
            R"(":null,"model":null,"application":null,"skill_count":null,"settings":{"voice":null})"
            R"(,"kind":null},"source":"workspace","workspace_agent_id":"a2","personal_agent_id":nu)"
            R"(ll})");
  // An empty object is enough here, unlike for the provider list, which is refused without its
  // results.
  EXPECT_EQ(jsonText(DefaultAgentApiDto::fromJson(Json::object()).toJson()),
            R"({"agent":null,"source":null,"workspace_agent_id":null,"personal_agent_id":null})");
  // The first provider lacks default and the second requires_key; both flags read as false, while
  // the missing key and label stay null.
  const Json providers = Json::parse(R"({"results": [{"label": "Open", "key": "openai",
      "requires_key": true}, {"default": true}]})");
  EXPECT_EQ(jsonText(ResponseProviderApiDto::fromJson(providers).toJson()),
            R"({"results":[{"key":"openai","label":"Open","requires_key":true,"default":false},{"k)"
            R"(ey":null,"label":null,"requires_key":false,"default":true}]})");
  const Json models = Json::parse(R"({"results": [{"label": "G", "id": "g1"}, {}]})");
  EXPECT_EQ(jsonText(ResponseAiModelApiDto::fromJson(models).toJson()),
            R"({"results":[{"id":"g1","label":"G"},{"id":null,"label":null}]})");
  // The missing allow_multiple reads as false, whereas the missing tool, severity and thread_id
  // are written as null.
  const Json approval = Json::parse(R"({"run_id": "r1", "approval_id": "p1", "value": {
      "self_assessment": {"confidence": 0.75}, "what_will_happen": ["a", "b"], "type": "choice",
      "preview": {"options": ["x"], "question": "Which?"}, "requires": "approval"}})");
  EXPECT_EQ(jsonText(ApprovalRequestApiDto::fromJson(approval).toJson()),
            R"({"approval_id":"p1","tool":null,"value":{"type":"choice","preview":{"question":"Whi)"
            R"(ch?","allow_multiple":false,"options":["x"]},"requires":"approval","severity":null,)"
            R"("what_will_happen":["a","b"],"self_assessment":{"confidence":0.75}},"thread_id":nul)"
            R"(l,"run_id":"r1"})");
  // reason is sent as null and source is not sent at all; both are written as null, so the
  // difference is lost.
  const Json pause = Json::parse(R"({"has_agent": true, "paused": false, "reason": null,
      "paused_at": "2026-01-02T10:00:00Z"})");
  EXPECT_EQ(jsonText(CardPauseApiDto::fromJson(pause).toJson()),
            R"({"paused":false,"source":null,"paused_by_sso_id":null,"reason":null,"paused_at":"20)"
            R"(26-01-02T10:00:00Z","has_agent":true})");
  const Json voice = Json::parse(
      R"({"token": "t", "livekit_url": "wss://v", "run_id": "r1", "room": "room-1", "x": null})");
  EXPECT_EQ(jsonText(VoiceSessionApiDto::fromJson(voice).toJson()),
            R"({"livekit_url":"wss://v","token":"t","room":"room-1","run_id":"r1"})");
}

// A field of the wrong type, a list that is not one and a missing required key reject the whole
// object; a missing or null flag reads as false.
TEST(AgentDtos, WronglyShapedBodiesAreRefusedWhole) {
  // Each read is wrapped in a function so that it runs inside EXPECT_THROW in the loop and not
  // while the table is built, where a throw would end the test.
  const std::vector<std::pair<const char*, std::function<void()>>> cases{
      {"agent id that is a number",
       [] {
         // The number is not converted to text, unlike the run ids that the chat repository reads
         // with textForm.
         AgentApiDto::fromJson(Json{{"id", 5}});
       }},
      {"skill count that is a text",
       [] {
         AgentApiDto::fromJson(Json{{"skill_count", "4"}});
       }},
      {"voice flag that is a text",
       [] {
         // The bad value sits two objects deep: an error in a nested part rejects the agent around
         // it.
         AgentApiDto::fromJson(Json{{"settings", {{"voice", {{"enabled", "yes"}}}}}});
       }},
      {"settings that are a list",
       [] {
         // {1} is no pair of key and value, so it becomes the list [1].
         AgentApiDto::fromJson(Json{{"settings", {1}}});
       }},
      {"providers without results", [] { ResponseProviderApiDto::fromJson(Json::object()); }},
      {"providers of null",
       [] {
         // Null is refused just like a missing list; neither is read as an empty one.
         ResponseProviderApiDto::fromJson(Json{{"results", nullptr}});
       }},
      {"models holding a number",
       [] {
         ResponseAiModelApiDto::fromJson(Json{{"results", {1}}});
       }},
      {"options that are numbers",
       [] {
         ApprovalsOptionsApiDto::fromJson(Json{{"options", {1}}});
       }},
      {"confidence that is a text",
       [] {
         SelfAssessmentApiDto::fromJson(Json{{"confidence", "high"}});
       }},
      {"pause flag that is a text",
       [] {
         CardPauseApiDto::fromJson(Json{{"paused", "no"}});
       }},
      {"voice session without room",
       [] {
         VoiceSessionApiDto::fromJson(
             Json{{"livekit_url", "wss://v"}, {"token", "t"}, {"run_id", "r"}});
       }},
      {"agent that is a list", [] { AgentApiDto::fromJson(Json::array()); }},
  };
  // An exception of an unrelated type fails the case too. The name tells which row failed, and the
  // loop goes on with the others.
  for (const auto& [name, read] : cases) EXPECT_THROW(read(), JsonTypeError) << name;
  EXPECT_EQ(ProviderApiDto::fromJson(Json{{"requires_key", nullptr}}).requiresKey, false);
  EXPECT_EQ(VoiceSettingsApiDto::fromJson(Json{{"enabled", true}}),
            (VoiceSettingsApiDto{true, false, false}));
}
