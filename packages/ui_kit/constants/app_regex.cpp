#include "ui_kit/constants/app_regex.h"

namespace {
// Without UseUnicodePropertiesOption, PCRE's \w and \d know only ASCII.
QRegularExpression compiled(const QString& pattern) {
  QRegularExpression re(pattern);
  re.optimize();
  return re;
}
}  // namespace

const QRegularExpression& AppRegex::emailValidation() {
  // \z rather than $: PCRE's $ would also accept a text that ends in a line break.
  static const QRegularExpression re =
      compiled(QStringLiteral(R"(^[\w-]+(\.[\w-]+)*@[\w-]+(\.[\w-]+)+\z)"));
  return re;
}

const QRegularExpression& AppRegex::hasLowercase() {
  static const QRegularExpression re = compiled(QStringLiteral("[a-z]"));
  return re;
}

const QRegularExpression& AppRegex::hasUppercase() {
  static const QRegularExpression re = compiled(QStringLiteral("[A-Z]"));
  return re;
}

const QRegularExpression& AppRegex::hasNumbers() {
  static const QRegularExpression re = compiled(QStringLiteral(R"(\d)"));
  return re;
}
