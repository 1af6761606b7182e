#include "common/phone_numbers.h"

#include "common/program_module.h"

const PhoneNumberFunctions* phoneNumberFunctions() {
  // Looked up once: programModuleEntry keeps what it loaded, and a module that is missing stays
  // missing for the program's life.
  static const PhoneNumberFunctions* const functions = [] {
    const auto entry = reinterpret_cast<PhoneNumberFunctionsEntry>(
        programModuleEntry(QStringLiteral("libtarvo_phone_numbers.so"), kPhoneNumbersEntry));
    return entry ? entry() : nullptr;
  }();
  return functions;
}
