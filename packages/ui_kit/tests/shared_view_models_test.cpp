// The small value models other screens pass around.
#include "ui_kit/view/view_models/country_view_model.h"
#include "ui_kit/view/view_models/message_push_data.h"
#include "ui_kit/view/view_models/update_profile_model.h"
#include "ui_kit/widgets/lucide_icon.h"

#include <gtest/gtest.h>
#include <QSvgRenderer>

#include "support/printers.h"

namespace {

// Compares small value types as whole values and by their exact text forms. Push parsing runs from
// a table that pairs a raw payload with the expected result. The country and profile tests build a
// sample, change one field in a copy and expect equality to notice. The expected texts are written
// out in full, so a renamed or reordered field fails the comparison.
TEST(MessagePushData, ReadsObjectsAndJsonTextOfThem) {
  struct Case {
    const char* name;
    Json raw;
    // An empty optional means the payload as a whole gives no result, unlike a result whose own
    // seq is empty.
    std::optional<MessagePushData> expected;
  };
  // The conversation id decides whether there is a result; a bad seq only leaves seq empty. So
  // 12.9 gives 12, while "abc" and 1e300 keep the conversation without a number. Json(...) around
  // a text makes a JSON string that holds it, whereas Json::parse gives the object or list itself.
  const Case cases[] = {
      {"text with seq as text", Json(R"({"conversation_id":"c1","seq":"12","domain":"d"})"),
       MessagePushData{"c1", 12, "d"}},
      {"fractional seq truncated", Json::parse(R"({"conversation_id":"c1","seq":12.9})"),
       MessagePushData{"c1", 12, std::nullopt}},
      {"non-numeric seq", Json::parse(R"({"conversation_id":"c1","seq":"abc"})"),
       MessagePushData{"c1", std::nullopt, std::nullopt}},
      {"no seq", Json::parse(R"({"conversation_id":"c1"})"),
       MessagePushData{"c1", std::nullopt, std::nullopt}},
      {"numeric conversation", Json::parse(R"({"conversation_id":42})"),
       MessagePushData{"42", std::nullopt, std::nullopt}},
      {"text that is no JSON", Json("{not json"), std::nullopt},
      {"a list", Json::parse(R"([1,2])"), std::nullopt},
      {"no conversation", Json::parse(R"({"seq":1})"), std::nullopt},
      {"empty conversation", Json::parse(R"({"conversation_id":""})"), std::nullopt},
      {"null conversation", Json::parse(R"({"conversation_id":null})"), std::nullopt},
      {"seq out of range", Json::parse(R"({"conversation_id":"c","seq":1e300})"),
       MessagePushData{"c", std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(MessagePushData::fromPush(c.raw), c.expected) << c.name;
  // The text form leaves out the domain, though equality in the table above includes it.
  EXPECT_EQ(MessagePushData({"c1", 12, "d"}).toString(), "MessagePushData(c1, 12)");
  EXPECT_EQ(MessagePushData({"c1", std::nullopt, "d"}).toString(), "MessagePushData(c1, null)");
}

// Builds a new value on each call, so comparing two calls compares contents and not one shared
// object.
CountryViewModel moldova(const QString& flag) {
  CountryViewModel c;
  c.countryId = 498;
  c.translationNames = {{"en", "Moldova"}, {"ro", "Moldova"}, {"ru", "Молдова"}};
  c.countryWithPhoneCode = {"MD", 373, "0621 12 345"};
  c.flagIcon = flag;
  return c;
}

TEST(CountryViewModel, EqualityHashAndTextForm) {
  EXPECT_EQ(moldova("md"), moldova("md"));
  // Equal values must hash alike, or a hash lookup would miss a key that is present.
  EXPECT_EQ(qHash(moldova("md")), qHash(moldova("md")));
  EXPECT_NE(moldova("md"), moldova("md-alt")) << "other flag picture";
  CountryViewModel renamed = moldova("md");
  // Replaces the existing "ru" entry, so both maps keep the same three keys and differ in one
  // value only.
  renamed.translationNames["ru"] = "Молдавия";
  EXPECT_NE(renamed, moldova("md"));
  EXPECT_NE(qHash(renamed), qHash(moldova("md")));
  EXPECT_EQ(
      moldova("md").toString(),
      QString::fromUtf8(
          "CountryViewModel(countryId: 498, translationNames: {en: Moldova, ro: Moldova, ru: Молдова}, "
          "countryWithPhoneCode: CountryWithPhoneCode(regionCode: MD, phoneCode: 373, exampleNumber: "
          "0621 12 345), flagIcon: md)"));
}

TEST(UpdateProfileModel, TextFormInFieldOrderWithNullForAbsentValues) {
  UpdateProfileModel m;
  m.userId = 7;
  m.firstName = "Ana";
  m.phone = "+37369123456";
  m.photoId = 55;
  EXPECT_EQ(
      m.toString(),
      "UpdateProfileModel(userId: 7, firstName: Ana, lastName: null, phone: +37369123456, photoId: 55, "
      "jobTitle: null, organization: null, website: null, linkedin: null, birthday: null, address: "
      "AddressViewModel(id: null, street: null, city: null, state: null, postalCode: null, country: null))");
  // The copy is equal until a field inside the nested address changes, so equality has to reach
  // into it.
  UpdateProfileModel other = m;
  EXPECT_EQ(other, m);
  other.address.city = "Chisinau";
  EXPECT_NE(other, m);
}

TEST(LucideIcon, EveryIconHasATextForm) {
  const LucideIcon all[] = {LucideIcon::mic,         LucideIcon::micOff,
                            LucideIcon::video,       LucideIcon::videoOff,
                            LucideIcon::screenShare, LucideIcon::screenShareOff,
                            LucideIcon::captions,    LucideIcon::captionsOff};
  const char* names[] = {"mic",         "micOff",         "video",    "videoOff",
                         "screenShare", "screenShareOff", "captions", "captionsOff"};
  // The two arrays are paired by index and the bound is written by hand: a new icon needs an entry
  // in both, at the same place, and a higher bound.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(enumText(all[i]), QStringLiteral("LucideIcon.") + names[i]);
  }
}

}  // namespace
