/*
 * Checks how a failure becomes the message for the user and the two lines in the log. The fixed
 * texts come from the shared translation table, which the fixture fills before each test and
 * empties afterwards. The table of rules goes through a helper that builds a server failure from a
 * status and a JSON body, while the log test captures the output around the same parser call.
 */
#include "ui_kit/controllers/base/error_parser.h"
#include "localization/translations.h"

#include <gtest/gtest.h>

#include "support/async.h"

namespace {
class ErrorParser : public ::testing::Test {
protected:
  // The rows for 404, 500, 502 and 504 expect these two texts, with {} replaced by the status: 502
  // gives "Server error 502".
  void SetUp() override {
    Translations::instance().setTable(
        Json::parse(R"({"not_found": "Not found", "server_error": "Server error {}"})"));
  }
  // The table belongs to a singleton that outlives the test, so its texts would otherwise leak
  // into the next one.
  void TearDown() override { Translations::instance().setTable(Json::object()); }
};

// No message and an empty message are different results: status -1 without a body gives no value,
// while 400 with nothing but a code gives "".
std::optional<QString> detailOf(int status, const char* body) {
  return parseErrorMessage(ServerFailure(body ? Json::parse(body) : Json(nullptr), status)).detail;
}
}  // namespace

TEST_F(ErrorParser, EveryRowOfTheRules) {
  // For 404, 500, 502 and 504 the fixed text wins over the body, while 501 and 503 show the body's
  // own. In an object, "code" and bare numbers or booleans add nothing. Each list entry brings a
  // leading space, so ["a", 1] inside an object reads " a 1".
  struct Case {
    int status;
    const char* body;
    std::optional<QString> detail;
  } cases[] = {
      {404, R"({"detail": "gone"})", QStringLiteral("Not found")},
      {500, nullptr, QStringLiteral("Server error 500")},
      {502, R"({"detail": "x"})", QStringLiteral("Server error 502")},
      {504, nullptr, QStringLiteral("Server error 504")},
      {503, R"({"detail": "maintenance"})", QStringLiteral("maintenance")},
      {501, R"("not implemented")", QStringLiteral("not implemented")},
      {-1, nullptr, std::nullopt},
      {400, R"({"code": "bad", "detail": "wrong input"})", QStringLiteral("wrong input")},
      {400, R"({"code": "bad", "errors": [{"field": "a"}, {"field": "b"}]})",
       QStringLiteral(" {field: a} {field: b}")},
      {400, R"({"email": ["taken"], "phone": ["invalid"]})", QStringLiteral(" taken invalid")},
      {400, R"({"first": "one", "second": ["two"]})", QStringLiteral("one two")},
      {400, R"({"outer": {"inner": "deep"}})", QStringLiteral("deep")},
      {400, R"({"outer": {"list": ["a", 1]}})", QStringLiteral(" a 1")},
      {400, R"({"count": 3})", QStringLiteral("")},
      {400, R"({"code": "only_code"})", QStringLiteral("")},
      {400, R"({"detail": 5, "msg": "text wins"})", QStringLiteral("text wins")},
      {400, R"(["a", "b"])", QStringLiteral(" a b")},
      {400, R"([])", QStringLiteral("")},
      {400, R"("plain text")", QStringLiteral("plain text")},
      {418, R"(12)", QStringLiteral("12")},
      {400, R"({"a": "x", "b": true, "c": null})", QStringLiteral("x")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(detailOf(c.status, c.body), c.detail)
        << c.status << " " << (c.body ? c.body : "null");
}

TEST_F(ErrorParser, OtherAndResourcesFailures) {
  EXPECT_EQ(parseErrorMessage(OtherFailure(QStringLiteral("disk full"))).detail, "disk full");
  EXPECT_EQ(parseErrorMessage(ResourcesFailure()).detail, std::nullopt);
  // A failure derived from ServerFailure is read as one.
  struct Busy : ServerFailure {
    using ServerFailure::ServerFailure;
  };
  EXPECT_EQ(parseErrorMessage(Busy(Json::parse(R"({"detail":"busy"})"), 409)).detail, "busy");
}

// The two lines name the failure by its kind and status and say where the message was found;
// what the service wrote (a name, an address) stays out of both.
TEST_F(ErrorParser, LogsTheFailureAndWhereTheMessageWasWithoutTheServicesWords) {
  // The braces hold the keys whose values made the message: "code" is left out, a nested value
  // goes by its inner key "phone", and list entries are numbered from err0.
  struct Case {
    int status;
    const char* body;
    QString first;
    QString second;
  } cases[] = {
      {400, R"({"detail":"Ana Popescu may not join"})",
       "parseErrorMessage failure: ServerFailure{statusCode: 400} ",
       "error body {detail} gives a message"},
      {422, R"({"code":"taken","email":["ana@example.com is taken"],"nested":{"phone":"+40 721"}})",
       "parseErrorMessage failure: ServerFailure{statusCode: 422} ",
       "error body {email, phone} gives a message"},
      {409, R"(["Ana", "Popescu"])", "parseErrorMessage failure: ServerFailure{statusCode: 409} ",
       "error body {err0, err1} gives a message"},
      {-1, nullptr, "parseErrorMessage failure: ServerFailure{statusCode: -1} ",
       "error body {error} gives no message"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body ? c.body : "no body");
    // A new capture for each row keeps the count of two to the lines of this one failure.
    LogCapture log;
    const ErrorViewModel shown =
        parseErrorMessage(ServerFailure(c.body ? Json::parse(c.body) : Json(nullptr), c.status));
    // Stops the test here on a wrong count, because the next two checks index into the list.
    ASSERT_EQ(log.lines().size(), 2) << log.text().toStdString();
    EXPECT_EQ(log.lines()[0], c.first);
    EXPECT_EQ(log.lines()[1], c.second);
    for (const char* word : {"Ana", "ana@", "+40"}) EXPECT_FALSE(log.contains(word)) << word;
    // The member is still shown what the service said.
    EXPECT_EQ(shown.detail.has_value(), c.body != nullptr);
  }
}
