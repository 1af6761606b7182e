/*
 * Pins down JSON text handling and the field reader laid over a parsed value. A reader keeps the
 * first problem it meets, prefixed with the name it was given, and later reads do not replace it,
 * so tests that compare errors case by case make a fresh reader for each. Required and optional
 * reads both record a wrong type, optional ones let null or absence pass, and lenient ones record
 * nothing. In throwing mode the same kind of message arrives as a JsonTypeError at the first
 * problem.
 */
#include "common/json.h"

#include <gtest/gtest.h>

TEST(Json, KeepsKeyOrderAndLargeIntegers) {
  Json body;
  body["zeta"] = 1;
  body["alpha"] = 9007199254740993LL;  // not representable as a double
  // zeta before alpha shows insertion order rather than sorting; a pass through a double would
  // turn the number into 9007199254740992.
  EXPECT_EQ(jsonText(body), R"({"zeta":1,"alpha":9007199254740993})");
  auto back = parseJson(QByteArray::fromStdString(body.dump()));
  ASSERT_TRUE(back);
  JsonFields f(*back);
  EXPECT_EQ(f.integer("alpha"), 9007199254740993LL);
}

TEST(Json, MalformedTextGivesAMessage) {
  auto parsed = parseJson("{\"a\": [1, 2");
  ASSERT_FALSE(parsed);
  EXPECT_TRUE(parsed.error().startsWith("malformed JSON"));
}

TEST(JsonFields, ReportsTheFirstProblemWithTheFieldName) {
  struct Case {
    const char* json;
    const char* expectedError;
  } cases[] = {
      {R"({"id": 1, "name": "x"})", ""},
      {R"({"id": 1})", "user: field \"name\" is missing"},
      {R"({"id": "1", "name": "x"})", "user: field \"id\" is a string, not an integer"},
      {R"({"id": 1, "name": null})", "user: field \"name\" is missing"},
      {R"({"id": 1.5, "name": "x"})", "user: field \"id\" is a number, not an integer"},
      {R"([1])", "user: expected an object, found an array"},
  };
  for (const auto& c : cases) {
    const Json json = Json::parse(c.json);
    JsonFields f(json, QStringLiteral("user"));
    // Both reads run in every case and their results are dropped. For [1] neither can succeed, yet
    // the single message about the array remains. A null counts as missing, and 1.5 is refused
    // rather than cut to 1.
    f.integer("id");
    f.string("name");
    EXPECT_EQ(f.error(), QString::fromUtf8(c.expectedError)) << c.json;
  }
}

TEST(JsonFields, OptionalFieldsAndUnknownEnumTexts) {
  enum class Kind { chat, crm };
  static const std::pair<const char*, Kind> kinds[] = {{"chat", Kind::chat}, {"crm", Kind::crm}};
  const Json json = Json::parse(R"({"kind": "crm", "other": "mail", "flag": true})");
  JsonFields f(json);
  EXPECT_EQ(f.enumValue("kind", kinds), Kind::crm);
  EXPECT_EQ(f.optString("missing"), std::nullopt);
  EXPECT_EQ(f.optBoolean("flag"), true);
  EXPECT_TRUE(f.ok());
  // "mail" is in no pair of the table, so this read records an error. The reader was given no
  // name, so the message starts at the field.
  f.enumValue("other", kinds);
  EXPECT_EQ(f.error(), "field \"other\" is an unknown value \"mail\"");
}

TEST(JsonFields, TruncatedIntegersAcceptAnyNumber) {
  const Json object{{"a", -7.0}, {"b", 3.9}, {"c", 12}, {"d", "12"}, {"e", 1e300}, {"f", nullptr}};
  // Key, value read, and whether the reader stays ok. Fractions are dropped, 3.9 giving 3, but the
  // text "12" is not converted and 1e300 is beyond qint64, so both are errors; null and a missing
  // key give no value without one.
  const std::tuple<const char*, std::optional<qint64>, bool> cases[] = {
      {"a", -7, true},
      {"b", 3, true},
      {"c", 12, true},
      {"d", std::nullopt, false},
      {"e", std::nullopt, false},
      {"f", std::nullopt, true},
      {"missing", std::nullopt, true},
  };
  for (const auto& [key, expected, ok] : cases) {
    JsonFields f(object);
    EXPECT_EQ(f.optTruncatedInteger(key), expected) << key;
    EXPECT_EQ(f.ok(), ok) << key;
  }
  JsonFields required(object);
  required.truncatedInteger("missing");
  EXPECT_FALSE(required.ok());
}

TEST(JsonFields, LenientReadsTakeWhatIsUsableAndNeverFail) {
  const Json object = Json::parse(R"({"null": null, "text": "abc", "empty": "", "int": -42,
    "big": 18446744073709551615, "float": -3.9, "huge": 1e30, "yes": true, "list": [1, "a"],
    "object": {"k": 1}})");
  // What each kind of read gives for one key: a text only for JSON strings, an integer only for
  // numbers that fit qint64, and a printed form for anything present. "big" is 2^64 - 1, so it has
  // a text form but no integer; -3.9 is cut toward zero to -3.
  struct Case {
    const char* key;
    std::optional<QString> string;
    std::optional<qint64> integer;
    QString text;
  } cases[] = {
      {"missing", std::nullopt, std::nullopt, ""},
      {"null", std::nullopt, std::nullopt, ""},
      {"text", QStringLiteral("abc"), std::nullopt, "abc"},
      {"empty", QString(""), std::nullopt, ""},
      {"int", std::nullopt, -42, "-42"},
      {"big", std::nullopt, std::nullopt, "18446744073709551615"},
      {"float", std::nullopt, -3, "-3.9"},
      {"huge", std::nullopt, std::nullopt, "1e+30"},
      {"yes", std::nullopt, std::nullopt, "true"},
      {"list", std::nullopt, std::nullopt, R"([1,"a"])"},
      {"object", std::nullopt, std::nullopt, R"({"k":1})"},
  };
  // One reader serves all the cases: a single recorded error would stick and show in the ok()
  // check after the loop.
  JsonFields fields(object);
  for (const auto& c : cases) {
    EXPECT_EQ(fields.lenientString(c.key), c.string) << c.key;
    EXPECT_EQ(fields.lenientInteger(c.key), c.integer) << c.key;
    EXPECT_EQ(fields.textForm(c.key), c.text) << c.key;
    // optTextForm separates what textForm merges: "empty" gives a present empty text, while
    // "missing" and "null" give no value.
    const bool absent =
        QString::fromLatin1(c.key) == "missing" || QString::fromLatin1(c.key) == "null";
    EXPECT_EQ(fields.optTextForm(c.key), absent ? std::nullopt : std::optional<QString>(c.text))
        << c.key;
  }
  EXPECT_TRUE(fields.ok()) << fields.error().toStdString();

  // Not an object: every key reads as missing.
  const Json array = Json::parse("[1]");
  JsonFields notAnObject(array);
  EXPECT_EQ(notAnObject.lenientString("0"), std::nullopt);
  EXPECT_EQ(notAnObject.lenientInteger("0"), std::nullopt);
  EXPECT_EQ(notAnObject.textForm("0"), QString());
}

TEST(JsonFields, ObjectsArraysAndListsOfTexts) {
  const Json object = Json::parse(R"({"meta": {"a": 1}, "rows": [{"n": 1}, {"n": 2}],
    "tags": ["x", "y"], "mixed": [{"n": 1}, 2], "texts": ["x", 3], "null": null, "text": "t"})");
  const auto readN = [](const Json& row) { return row.at("n").get<int>(); };
  struct Case {
    const char* key;
    bool object, array, objects, texts;  // which reads give a value
    const char* error;                   // of the first failing read, in the order below
  } cases[] = {
      {"meta", true, false, false, false, "field \"meta\" is an object, not an array"},
      {"rows", false, true, true, false, "field \"rows\" is an array, not an object"},
      {"tags", false, true, false, true, "field \"tags\" is an array, not an object"},
      {"mixed", false, true, false, false, "field \"mixed\" is an array, not an object"},
      {"texts", false, true, false, false, "field \"texts\" is an array, not an object"},
      {"null", false, false, false, false, ""},
      {"missing", false, false, false, false, ""},
      {"text", false, false, false, false, "field \"text\" is a string, not an object"},
  };
  for (const auto& c : cases) {
    // The four reads share one reader, so only the first failure is kept. For "rows" optObject
    // fails first and optStringList later, and the message is still the one about the object.
    JsonFields f(object);
    EXPECT_EQ(f.optObject(c.key).has_value(), c.object) << c.key;
    EXPECT_EQ(f.optArray(c.key) != nullptr, c.array) << c.key;
    EXPECT_EQ(f.optObjectList<int>(c.key, readN).has_value(), c.objects) << c.key;
    EXPECT_EQ(f.optStringList(c.key).has_value(), c.texts) << c.key;
    EXPECT_EQ(f.error(), QString::fromUtf8(c.error)) << c.key;
  }
  JsonFields f(object);
  EXPECT_EQ(f.optObjectList<int>("rows", readN), (QList<int>{1, 2}));
  EXPECT_EQ(f.optStringList("tags"), (QStringList{"x", "y"}));
  f.optObjectList<int>("mixed", readN);
  EXPECT_EQ(f.error(), "field \"mixed\" is an array holding an integer, not only objects");
  JsonFields required(object);
  EXPECT_EQ(required.array("rows").size(), 2u);
  // A required array that is missing reads as an empty one, so a caller can loop over it and look
  // at the error afterwards.
  EXPECT_TRUE(required.array("missing").empty());
  EXPECT_EQ(required.error(), "field \"missing\" is missing");
}

TEST(JsonFields, ThrowingModeRejectsTheObjectAtTheFirstProblem) {
  struct Case {
    const char* json;
    const char* thrown;  // empty: reads through
  } cases[] = {
      {R"({"id": "a", "tags": ["x"], "size": 2.7})", ""},
      {R"({"tags": ["x"]})", "item: field \"id\" is missing"},
      {R"({"id": 5})", "item: field \"id\" is an integer, not a string"},
      {R"({"id": "a", "tags": "x"})", "item: field \"tags\" is a string, not an array"},
      {R"({"id": "a", "size": "big"})", "item: field \"size\" is a string, not a number"},
      {R"("a")", "item: expected an object, found a string"},
  };
  for (const auto& c : cases) {
    const Json json = Json::parse(c.json);
    QString thrown;
    try {
      // Construction sits inside the try so that the "a" case, which is no object, is caught
      // wherever the check happens. A throw skips the comparisons below, so they are evaluated
      // only for the case that reads through, where 2.7 is cut to 2.
      JsonFields f(json, QStringLiteral("item"), JsonFields::OnError::Throw);
      const QString id = f.string("id");
      f.optStringList("tags");
      const auto size = f.optTruncatedInteger("size");
      EXPECT_EQ(id, "a");
      EXPECT_EQ(size, 2);
    } catch (const JsonTypeError& e) {
      thrown = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(thrown, QString::fromUtf8(c.thrown)) << c.json;
  }
  EXPECT_THROW(requireJsonObject(Json::array(), "results"), JsonTypeError);
  const Json empty = Json::object();
  // Equal addresses mean the function returns a reference to its argument, not a copy, so the
  // argument must outlive the result.
  EXPECT_EQ(&requireJsonObject(empty, "results"), &empty);
}
