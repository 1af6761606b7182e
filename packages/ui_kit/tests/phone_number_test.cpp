// The phone field's model against the real phone-number library.
#include "common/domain_resources/core/failure.h"
#include "ui_kit/constants/resources/app_icons.h"
#include "ui_kit/widgets/form_kit.h"
#include "ui_kit/widgets/phone_number/phone_countries.h"
#include "ui_kit/widgets/phone_number/phone_number_library.h"
#include "ui_kit/widgets/phone_number/phone_number_view_item.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include "support/printers.h"

namespace {

// Tests the phone-number wrapper, the country list, the view item that keeps text, country and
// E.164 form in step, and the spreading of server errors over form fields. A table sends each
// number through both the wrapper and the view item, so the two must agree. A view item usually
// gets its country first, from start() or selectCountry(), then its text from edit() or
// initData(), and validatePhone() judges the result; one test edits before start() to show that
// held text is taken up.
struct NumberCase {
  const char* region;
  const char* typed;
  const char* asYouType;
  const char* e164;
  const char* shownAfterFormat;  // international form without its calling code
  const char* numberRegion;
};

// Instantiated tests are registered as Countries/PhoneLibrary, so the plain PhoneLibrary test
// further down forms a suite of its own.
class PhoneLibrary : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PhoneLibrary, ParsesFormatsAndFindsTheRegion) {
  const NumberCase c = GetParam();
  // Formatting while typing keeps the national prefix: 069123456 becomes "0691 23 456". After
  // initData() with format set, the same number reads "691 23 456", because the item shows the
  // international form and keeps +373 in its prefix.
  EXPECT_EQ(PhoneNumberLibrary::formatAsYouType(c.typed, c.region), c.asYouType);
  const auto parsed = PhoneNumberLibrary::parse(c.typed, c.region);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->e164, c.e164);
  EXPECT_EQ(parsed->regionCode, c.numberRegion);

  PhoneNumberViewItem item;
  item.selectCountry(c.region);
  item.initData(c.typed, /*format=*/true);
  EXPECT_EQ(item.number(), c.shownAfterFormat);
  EXPECT_EQ(item.e164(), c.e164);
  // The library gives region codes in upper case and the item holds them in lower case.
  EXPECT_EQ(item.regionCode(), QString::fromLatin1(c.numberRegion).toLower());
  EXPECT_TRUE(item.validatePhone());
}

// Apart from the US row, the nationally typed numbers start with a trunk digit, 0 or for Russia 8,
// which the E.164 form drops: 89123456789 becomes +79123456789.
INSTANTIATE_TEST_SUITE_P(
    Countries, PhoneLibrary,
    ::testing::Values(
        NumberCase{"md", "069123456", "0691 23 456", "+37369123456", "691 23 456", "MD"},
        NumberCase{"us", "6502530000", "(650) 253-0000", "+16502530000", "650-253-0000", "US"},
        NumberCase{"gb", "02070313000", "020 7031 3000", "+442070313000", "20 7031 3000", "GB"},
        NumberCase{"ro", "0721234567", "0721 234 567", "+40721234567", "721 234 567", "RO"},
        NumberCase{"ru", "89123456789", "8 912 345-67-89", "+79123456789", "912 345-67-89", "RU"},
        NumberCase{"fr", "0612345678", "06 12 34 56 78", "+33612345678", "6 12 34 56 78", "FR"},
        // An international number typed with another country selected moves the field to its
        // country.
        NumberCase{"md", "+442070313000", "+44 20 7031 3000", "+442070313000", "20 7031 3000",
                   "GB"}));

// Too short, no digits, empty, and a calling code that is not assigned: each gives an empty
// result.
TEST(PhoneLibrary, NumbersThatCannotExistAreNotRead) {
  for (const auto& [region, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"md", "123"}, {"us", "555"}, {"gb", "abc"}, {"md", ""}, {"md", "+999 123 456"}}) {
    EXPECT_FALSE(PhoneNumberLibrary::parse(text, region).has_value()) << region << " " << text;
  }
}

TEST(PhoneCountries, EveryCountryHasACallingCodeAndItsNames) {
  const auto& list = phoneCountries();
  ASSERT_GT(list.size(), 180);
  for (const CountryViewModel& c : list) {
    EXPECT_GT(c.countryWithPhoneCode.phoneCode, 0) << c.toString().toStdString();
    EXPECT_TRUE(c.translationNames.contains("en") && c.translationNames.contains("ro") &&
                c.translationNames.contains("ru"))
        << c.toString().toStdString();
  }
  // The lookup takes codes in either case, "MD" here and "hk" below, and returns null for an
  // unknown one, so the pointer is checked before use.
  const CountryViewModel* md = findPhoneCountry("MD");
  ASSERT_NE(md, nullptr);
  EXPECT_EQ(md->countryWithPhoneCode.phoneCode, 373);
  EXPECT_EQ(md->countryId, 498);
  EXPECT_EQ(md->translationNames.value("en"), "Moldova (Republic of)");
  const CountryViewModel* ru = findPhoneCountry("RU");
  ASSERT_NE(ru, nullptr) << "every member state is offered";
  EXPECT_EQ(ru->countryWithPhoneCode.phoneCode, 7);
  // Differing names show that the Russian entry is a real translation and not a copy of the
  // English one.
  EXPECT_NE(md->translationNames.value("ru"), md->translationNames.value("en"));
  EXPECT_EQ(findPhoneCountry("zz"), nullptr);
  // The phone library's regions that are not member states too: their own name, id 0, and an
  // emoji flag that covers its box.
  struct Region {
    const char* code;
    int callingCode;
    const char* name;
  };
  for (const Region& r : {Region{"hk", 852, "Hong Kong"}, Region{"tw", 886, "Taiwan"},
                          Region{"pr", 1, "Puerto Rico"}}) {
    const CountryViewModel* found = findPhoneCountry(QLatin1String(r.code));
    ASSERT_NE(found, nullptr) << r.code;
    EXPECT_EQ(found->countryId, 0) << r.code;
    EXPECT_EQ(found->countryWithPhoneCode.phoneCode, r.callingCode) << r.code;
    for (const char* language : {"en", "ro", "ru"})
      EXPECT_EQ(found->translationNames.value(language), r.name) << r.code << " " << language;
    const QImage flag = AppIcons::renderFlag(found->flagIcon.toLower(), QSize(44, 44));
    // Fatal, so that the loop below reads pixels only from an image of the expected size.
    ASSERT_EQ(flag.size(), QSize(44, 44)) << r.code;
    // Counts the nearly solid pixels. More than 968 of the 1936 must be solid, which allows for
    // transparent margins but not for a missing or tiny glyph.
    int opaque = 0;
    for (int y = 0; y < flag.height(); ++y)
      for (int x = 0; x < flag.width(); ++x) opaque += qAlpha(flag.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(opaque, 44 * 44 / 2) << r.code;
  }
}

TEST(PhoneNumberViewItem, StartSelectsTheDefaultCountryAndShowsAHeldNumberWithoutItsCallingCode) {
  PhoneNumberViewItem empty;
  empty.start();
  EXPECT_EQ(empty.regionCode(), "md");
  EXPECT_EQ(empty.prefix(), "+373 ");
  EXPECT_TRUE(empty.number().isEmpty());

  PhoneNumberViewItem held;
  // With no country chosen the text stays as typed. start() then reads the calling code, moves to
  // Romania instead of the default, and leaves "721 234 567" in the field.
  held.edit("+40721234567");  // typed before a country was chosen: no formatter
  held.start();
  EXPECT_EQ(held.number(), "721 234 567");
  EXPECT_EQ(held.regionCode(), "ro");
  EXPECT_EQ(held.e164(), "+40721234567");
}

TEST(PhoneNumberViewItem, TheStoredE164AlwaysBelongsToTheTypedText) {
  PhoneNumberViewItem item;
  item.start();
  // Each keystroke of a Moldovan mobile number, then one more digit, then deleting back.
  const QString full = "069123456";
  for (int n = 1; n <= full.size(); ++n) {
    // Each edit passes the whole text, as an input field does, and the item reformats it. The
    // comparison therefore parses item.number(), the text on show, and expects an empty E.164
    // whenever that does not parse.
    item.edit(full.left(n));
    const auto parsed = PhoneNumberLibrary::parse(item.number(), "md");
    EXPECT_EQ(item.e164(), parsed ? parsed->e164 : QString()) << n;
  }
  EXPECT_EQ(item.number(), "0691 23 456");
  EXPECT_EQ(item.e164(), "+37369123456");
  // The field held a complete number a moment ago, so this catches an E.164 left over from the
  // earlier text.
  item.edit(item.number() + "7");
  EXPECT_TRUE(item.e164().isEmpty()) << "ten digits are no Moldovan number";
  item.edit("0691 23 45");
  EXPECT_TRUE(item.e164().isEmpty());
  item.edit("");
  EXPECT_TRUE(item.e164().isEmpty());
  EXPECT_TRUE(item.number().isEmpty());
}

TEST(PhoneNumberViewItem, ValidationNamesTheFaultAndTypingClearsIt) {
  PhoneNumberViewItem item;
  item.start();
  // validatePhone() both returns the verdict and stores the error key: one key for an empty field,
  // another for text that is no valid number.
  EXPECT_FALSE(item.validatePhone());
  EXPECT_EQ(item.error(), "field_required");
  item.edit("123");
  // Editing only clears the error. "123" is still wrong, but that is reported again only at the
  // next validatePhone().
  EXPECT_TRUE(item.error().isEmpty()) << "typing clears the error at once";
  EXPECT_FALSE(item.validatePhone());
  EXPECT_EQ(item.error(), "invalid_phone");
  item.edit("069123456");
  EXPECT_TRUE(item.validatePhone());
  EXPECT_TRUE(item.error().isEmpty());
}

TEST(PhoneNumberViewItem, PickingAnotherCountryChecksTheNumberAgainstIt) {
  PhoneNumberViewItem item;
  item.start();
  item.edit("6502530000");
  EXPECT_TRUE(item.e164().isEmpty()) << "not a Moldovan number";
  item.setError("invalid_phone");
  // Created after the edit and setError(), so it counts only the signals that pickCountry()
  // causes.
  QSignalSpy changed(&item, &PhoneNumberViewItem::changed);
  // The typed text stays and is read again under the new country: 6502530000 is nothing in Moldova
  // but +16502530000 in the US. The old error goes with the old country.
  item.pickCountry("us");
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(item.regionCode(), "us");
  EXPECT_EQ(item.e164(), "+16502530000");
  EXPECT_TRUE(item.error().isEmpty());
}

TEST(PhoneNumberViewItem, ANumberFindsItsOwnRegionEvenWhereNoMemberStateIsAndNoneElsewhere) {
  struct Case {
    const char* number;
    const char* region;  // empty: the number belongs to no region of the list
    const char* prefix;
  };
  // Kosovo has its own region in the phone library, though no row in the UN tables; a freephone
  // number belongs to no region at all.
  for (const Case& c : {Case{"+38343201234", "xk", "+383 "}, Case{"+80012345678", "", "+ "}}) {
    SCOPED_TRACE(c.number);
    // Makes sure the library can read the number, so a failure below points to the region lookup.
    ASSERT_TRUE(PhoneNumberLibrary::parse(c.number, "md").has_value());
    PhoneNumberViewItem item;
    // Selects Moldova first, so both cases must move away from it. With no region the prefix is
    // left as a bare "+ ", yet the E.164 number is kept.
    item.start();
    item.initData(c.number, true);
    EXPECT_EQ(item.regionCode(), c.region);
    EXPECT_EQ(item.prefix(), c.prefix);
    EXPECT_EQ(item.e164(), c.number);
  }
  const CountryViewModel* kosovo = findPhoneCountry("XK");
  ASSERT_NE(kosovo, nullptr);
  EXPECT_EQ(kosovo->countryWithPhoneCode.phoneCode, 383);
  EXPECT_EQ(kosovo->countryId, 0);
}

// Stands in for a form controller: it inherits the mixin and passes the failure on to the
// inherited parseErrorField().
class SignUpForm : public FieldTextValidationMixin {
public:
  void fail(const ServerFailure& f, const QList<BaseViewItem*>& items) {
    parseErrorField(f, items);
  }
};

TEST(ParseErrorField, AFormControllerSpreadsTheBodyThroughTheMixin) {
  EditTextViewItem email;
  email.keyId = "email";
  SignUpForm form;
  form.fail(ServerFailure(Json::parse(R"({"email":["Invalid"]})"), 400), {&email});
  EXPECT_EQ(email.errorMessageKey, "Invalid");
  EXPECT_EQ(enumText(EditTextType::selectable), "EditTextType.selectable");
}

TEST(ParseErrorField, ServerMessagesReachTheirFieldsAndThePhoneField) {
  EditTextViewItem email;
  email.keyId = "email";
  email.errorMessageKey = "old";
  EditTextViewItem name;
  name.keyId = "first_name";
  name.errorMessageKey = "stale";
  EditTextViewItem untouched;
  untouched.keyId = "company";
  PhoneNumberViewItem phone;
  // The list holds plain pointers to the locals above, and the messages are written straight into
  // them. The phone item gets no keyId here, yet it must still receive the "phone" entry.
  const QList<BaseViewItem*> items{&email, &name, &untouched, &phone};

  // One body covers the cases: the first of several messages wins, an empty list clears the old
  // message, a value that is not a list sets nothing, and a key without a field is ignored.
  FormKit::parseErrorField(
      ServerFailure(
          Json::parse(
              R"({"email":["Taken","Second"],"first_name":[],"phone":["Bad phone"],"company":"no list","x":["y"]})"),
          422),
      items);
  EXPECT_EQ(email.errorMessageKey, "Taken");
  EXPECT_TRUE(name.errorMessageKey.isEmpty());
  EXPECT_TRUE(untouched.errorMessageKey.isEmpty());
  EXPECT_EQ(phone.error(), "Bad phone");

  // A body that is valid JSON but not an object names no fields, so the messages already shown
  // must stay.
  for (const char* body : {R"(["email"])", R"("email")", "null"}) {
    FormKit::parseErrorField(ServerFailure(Json::parse(body), 400), items);
    EXPECT_EQ(email.errorMessageKey, "Taken") << body;
  }
}

}  // namespace
