/*
 * Checks the Failure wrapper around the concrete failure kinds: how it compares, how it answers
 * questions about its kind, and which text it gives. There are two texts to keep apart: toString()
 * shows a service's body, while failureLogText() leaves it out. Exceptions enter the same scheme
 * through failureFromException.
 */
#include "common/domain_resources/core/failure.h"

#include <gtest/gtest.h>

TEST(Failure, TextFormsAndKinds) {
  const Failure server = ServerFailure(Json::parse(R"({"detail":"no"})"), 400);
  EXPECT_EQ(server.toString(), R"(ServerFailure{errorObject: {"detail":"no"}, statusCode: 400})");
  EXPECT_EQ(Failure(ServerFailure(nullptr, -1)).toString(),
            "ServerFailure{errorObject: null, statusCode: -1}");
  EXPECT_TRUE(server.is<ServerFailure>());
  EXPECT_FALSE(server.is<OtherFailure>());
  // Equality looks at kind, body and status together: the same body with 401 instead of 400
  // already makes a different failure.
  EXPECT_EQ(server, Failure(ServerFailure(Json::parse(R"({"detail":"no"})"), 400)));
  EXPECT_NE(server, Failure(ServerFailure(Json::parse(R"({"detail":"no"})"), 401)));
  EXPECT_NE(server, Failure(OtherFailure("no")));
}

TEST(Failure, DerivedKindsAreServerFailuresButNotExactly) {
  struct CallBusyFailure : ServerFailure {
    using ServerFailure::ServerFailure;
  };
  const Failure f = CallBusyFailure(Json::object(), 409);
  // is<> and as<> accept a base class, so code that handles ServerFailure also catches the kinds
  // derived from it; isExactly<> matches the concrete type alone.
  EXPECT_TRUE(f.is<ServerFailure>());
  EXPECT_FALSE(f.isExactly<ServerFailure>());
  EXPECT_EQ(f.as<ServerFailure>()->statusCode, 409);
}

TEST(Failure, ExceptionsBecomeOtherFailures) {
  const Failure f = failureFromException(std::make_exception_ptr(std::runtime_error("boom")));
  ASSERT_TRUE(f.isExactly<OtherFailure>());
  EXPECT_EQ(f.as<OtherFailure>()->error, "boom");
  // A thrown int is no std::exception and has no what() to read, so a fixed text stands in.
  EXPECT_EQ(failureFromException(std::make_exception_ptr(42)).as<OtherFailure>()->error,
            "unknown error");
}

// A log line gets the failure without what the service wrote.
TEST(Failure, TheLogTextKeepsTheServicesBodyOut) {
  const Failure refused = ServerFailure(Json{{"detail", "+40 721 555 123 is taken"}}, 400);
  EXPECT_EQ(failureLogText(refused), "ServerFailure{statusCode: 400}");
  EXPECT_EQ(failureLogText(ServerFailure(nullptr, -1)), "ServerFailure{statusCode: -1}");
  EXPECT_EQ(failureLogText(OtherFailure("the socket closed")), "OtherFailure(the socket closed)");
}

// An answer that is not what was asked for stays with its failure, but every text form of the
// failure gives only its shape: the answer holds member data.
TEST(Failure, AnUnexpectedAnswerIsNamedByItsShapeAlone) {
  const Json answer = Json::array({"ann@example.org", "+40 721 555 123"});
  const Failure f = UnexpectedAnswerFailure(QStringLiteral("a candidate object"), answer);
  ASSERT_TRUE(f.is<UnexpectedAnswerFailure>());
  EXPECT_TRUE(f.is<OtherFailure>());
  EXPECT_EQ(f.as<UnexpectedAnswerFailure>()->answer, answer);
  // The size is that of the compact JSON text: two strings of 15 characters, 17 each with their
  // quotes, plus a comma and two brackets make 37.
  const QString expected = QStringLiteral(
      "UnexpectedAnswerFailure(expected a candidate object, the answer was an array of 37 bytes)");
  EXPECT_EQ(failureLogText(f), expected);
  EXPECT_EQ(f.toString(), expected);
  EXPECT_EQ(f, Failure(UnexpectedAnswerFailure(QStringLiteral("a candidate object"), answer)));
  EXPECT_NE(f,
            Failure(UnexpectedAnswerFailure(QStringLiteral("a candidate object"), Json::array())));
  // The error text is the same on both sides here, so only the kind can tell the two apart.
  EXPECT_NE(f, Failure(OtherFailure(f.as<OtherFailure>()->error)));
}
