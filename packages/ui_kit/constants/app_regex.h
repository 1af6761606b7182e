#pragma once
// Patterns with which forms check an e-mail address and the strength of a new password. Each is
// compiled once, at first use. \w and \d are ASCII-only: a letter or digit of another script
// passes none of them.
#include <QRegularExpression>

class AppRegex {
public:
  // The whole text is an address: dot-separated runs of ASCII letters, digits, "_" or "-", an at
  // sign, then at least two such runs.
  static const QRegularExpression& emailValidation();
  static const QRegularExpression& hasLowercase();  // an ASCII small letter somewhere
  static const QRegularExpression& hasUppercase();  // an ASCII capital somewhere
  static const QRegularExpression& hasNumbers();    // an ASCII digit somewhere
};
