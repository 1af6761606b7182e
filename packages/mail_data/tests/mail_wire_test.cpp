// The core service's mail answers: each field read by its own rule, defaults where a key is
// absent, numbers cut to whole seconds, unknown keys passed over.
#include "mail_data/mail_dtos.h"

#include <gtest/gtest.h>

namespace {

// Joins three fields into one text so that a single comparison covers them all. The lifetime
// appears as its bare count, so 3599.99 in the answer shows as 3599.
QString tokenText(const MailTokenDto& t) {
  return QStringLiteral("%1|%2|%3").arg(t.accessToken).arg(t.expiresIn.count()).arg(t.sessionUrl);
}

}  // namespace

TEST(MailWire, AnswersReadKeepEveryFieldAndDefault) {
  const Json token = Json::parse(R"({"jmap_session_url": "https://mail.example/jmap/session",
      "expires_in": 3599.99, "access_token": "tok", "token_type": "Bearer"})");
  EXPECT_EQ(tokenText(MailTokenDto::fromJson(token)), "tok|3599|https://mail.example/jmap/session");
  // An empty access token is accepted as long as the key is there, and a missing expires_in gives
  // 900 seconds.
  EXPECT_EQ(
      tokenText(MailTokenDto::fromJson(Json{{"access_token", ""}, {"jmap_session_url", "u"}})),
      "|900|u");
  // A status of null reads as "active" instead of being refused; the numeric status in the next
  // test does throw.
  const auto mailbox = OwnMailboxDto::fromJson(
      Json::parse(R"({"display_name": "Ana Pop", "address": "ana@acme.io", "status": null})"));
  EXPECT_EQ(mailbox.address + '|' + mailbox.displayName + '|' + mailbox.status,
            "ana@acme.io|Ana Pop|active");
  const auto entry = MailDirectoryEntryDto::fromJson(
      Json::parse(R"({"address": "team@acme.io", "name": "Team", "kind": "group"})"));
  EXPECT_EQ(entry.name + '|' + entry.address, "Team|team@acme.io");
  // Written back, an answer gives its keys in the table's order.
  EXPECT_EQ(jsonText(MailTokenDto::fromJson(token).toJson()),
            R"({"access_token":"tok","expires_in":3599,"jmap_session_url":"https://mail.exampl)"
            R"(e/jmap/session"})");
  // What toJson writes must be readable by fromJson, so the name has to survive the round trip.
  EXPECT_EQ(MailDirectoryEntryDto::fromJson(entry.toJson()).name, "Team");
}

TEST(MailWire, MistypedPartsRejectTheAnswer) {
  // Each read is wrapped in a lambda, so nothing is parsed until the loop calls it inside
  // EXPECT_THROW.
  const std::vector<std::pair<const char*, std::function<void()>>> cases{
      {"token without access token",
       [] {
         MailTokenDto::fromJson(Json{{"jmap_session_url", "u"}});
       }},
      {"token with a text lifetime",
       [] {
         // The text "60" is not converted to a number, even though it looks like one.
         MailTokenDto::fromJson(
             Json{{"access_token", "a"}, {"jmap_session_url", "u"}, {"expires_in", "60"}});
       }},
      {"token that is a list", [] { MailTokenDto::fromJson(Json::array()); }},
      {"mailbox with a numeric status",
       [] {
         OwnMailboxDto::fromJson(Json{{"status", 1}});
       }},
      {"directory entry with a numeric name",
       [] {
         MailDirectoryEntryDto::fromJson(Json{{"name", 4}});
       }},
      {"directory entry that is a text", [] { MailDirectoryEntryDto::fromJson(Json("x")); }},
  };
  // EXPECT_THROW does not stop the test, so every case runs and a failing one is named by its
  // label.
  for (const auto& [name, read] : cases) EXPECT_THROW(read(), JsonTypeError) << name;
}
