#include "auth_data/remote/auth_dtos.h"

namespace {

// The table's refusal in the sign-in's words: `<object>: "<key>" is missing`, `<object>: "<key>"
// is an integer, not a string`; an answer that is not an object keeps the reader's text.
QString signInWording(const JsonTypeError& refusal) {
  if (refusal.field.isEmpty()) return QString::fromUtf8(refusal.what());
  return QStringLiteral("%1: \"%2\" is %3").arg(refusal.context, refusal.field, refusal.problem);
}

template <class T>
T readAnswer(const Json& json) {
  try {
    return wire::read<T>(json);
  } catch (const JsonTypeError& refusal) {
    throw ApiReadError(signInWording(refusal).toStdString());
  }
}

}  // namespace

// The sign-in answers' reader and writer: the table's, with refusals thrown as ApiReadError.
#define SIGN_IN_WIRE_IO(Class)                                                \
  Class Class::fromJson(const Json& json) { return readAnswer<Class>(json); } \
  Json Class::toJson() const { return ::wire::write(*this); }

SIGN_IN_WIRE_IO(AccessTokenApiDto)
SIGN_IN_WIRE_IO(OtpRequestApiDto)
SIGN_IN_WIRE_IO(SocialProviderApiDto)
SIGN_IN_WIRE_IO(PasskeyResponseApiDto)
SIGN_IN_WIRE_IO(QrLoginSessionApiDto)
SIGN_IN_WIRE_IO(QrLoginWaitApiDto)
