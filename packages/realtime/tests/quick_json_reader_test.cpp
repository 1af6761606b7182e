// The realtime channel's quick JSON reader against Json::parse, the parser it stands in for.
#include "realtime/quick_json_reader.h"
#include "realtime/realtime_frame.h"

#include <gtest/gtest.h>

#include <string>

using realtime_frame::identicalJson;
using realtime_frame::QuickJsonReader;

namespace {

std::optional<Json> parsedByNlohmann(std::string_view text) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct Case {
  std::string text;
  bool quick;  // the reader takes it itself; otherwise it leaves it to Json::parse
};

const Case cases[] = {
    // Containers, whitespace, key order, a repeated key (the last value, at the first place).
    {"{}", true},
    {" [ ] ", true},
    {"\t{\"z\" : [1, -2, 3.5, -0, -0.0, 1e2, 1E+2, 2.5e-3, true, false, null],\r\n\"a\":{}}", true},
    {R"({"b":{"x":1},"a":0,"b":[2]})", true},
    {nested(QuickJsonReader::kMaxDepth), true},
    // Integers stay exact within 64 bits (unsigned unless negative), else become doubles.
    {"18446744073709551615", true},
    {"18446744073709551616", true},
    {"-9223372036854775808", true},
    {"-9223372036854775809", true},
    {"123456789012345678901234567890", true},
    {"[0.1, 5e-324, 1.7976931348623157e308, -0e-0]", true},
    // Escapes, a surrogate pair, a NUL, and UTF-8 of two, three and four bytes.
    {R"("\"\\\/\b\f\n\r\t \u00e9\uD83D\ude00 \u0000")", true},
    {"\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \x7f\"", true},
    // Left to Json::parse and accepted there.
    {"\xef\xbb\xbf{}", false},
    {"{\"deep\":" + nested(QuickJsonReader::kMaxDepth) + "}", false},
    // Left to Json::parse and refused there.
    {"1e309", false},
    {R"("\ud83d")", false},
    {R"("\ude00")", false},
    {R"("\ud83d\u0041")", false},
    {R"("\uZZZZ")", false},
    {R"("\x")", false},
    {"\"\xc0\xaf\"", false},          // an overlong form
    {"\"\xed\xa0\x80\"", false},      // a surrogate in UTF-8
    {"\"\xf4\x90\x80\x80\"", false},  // above U+10FFFF
    {"\"\xe2\x82\"", false},          // cut short
    {"\"a\x01\"", false},
    {"\"unterminated", false},
    {"01", false},
    {"1.", false},
    {"1e+", false},
    {"-", false},
    {".5", false},
    {"+1", false},
    {"[1,]", false},
    {"[1 2]", false},
    {R"({"a":1,})", false},
    {R"({"a"1})", false},
    {"{1:2}", false},
    {"tru", false},
    {"{} x", false},
    {"", false},
};

TEST(QuickJsonReader, GivesWhatJsonParseGivesOrLeavesTheTextToIt) {
  QuickJsonReader reader;  // one reader for every text, as the lines of a frame share one
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto quick = reader.read(c.text);
    const auto expected = parsedByNlohmann(c.text);
    EXPECT_EQ(quick.has_value(), c.quick);
    if (quick) {
      ASSERT_TRUE(expected);
      EXPECT_TRUE(identicalJson(*quick, *expected)) << quick->dump();
    }
    // Through the decoder, either way: an object as Json::parse reads it; anything else nothing,
    // with an error only for what is not JSON.
    QString error;
    const auto decoded = realtime_frame::decodePublicationData(
        QByteArray(c.text.data(), qsizetype(c.text.size())), &error);
    if (expected && expected->is_object()) {
      ASSERT_TRUE(decoded);
      EXPECT_TRUE(identicalJson(*decoded, *expected));
    } else {
      EXPECT_FALSE(decoded);
    }
    EXPECT_EQ(error.isEmpty(), expected.has_value()) << error.toStdString();
  }
}

TEST(QuickJsonReader, IdenticalTellsNumberKindsSignedZeroAndKeyOrderApart) {
  const std::pair<Json, Json> different[] = {
      {Json(1), Json(1u)},
      {Json(1), Json(1.0)},
      {Json(0.0), Json(-0.0)},
      {Json::parse(R"({"a":1,"b":2})"), Json::parse(R"({"b":2,"a":1})")},
      {Json::parse(R"([1,[2]])"), Json::parse(R"([1,[2.0]])")},
  };
  for (const auto& [a, b] : different) {
    EXPECT_FALSE(identicalJson(a, b)) << a.dump() << " " << b.dump();
    EXPECT_TRUE(identicalJson(a, a)) << a.dump();
  }
}

}  // namespace
