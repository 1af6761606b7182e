/*
 * Resolves the phone-number module's entry through programModuleFunctions, which keeps the first
 * answer, even a null one.
 */
#include "common/phone_numbers.h"

#include "common/program_module.h"

const PhoneNumberFunctions* phoneNumberFunctions() {
  return programModuleFunctions<PhoneNumberFunctions>(QStringLiteral("libtarvo_phone_numbers.so"),
                                                      kPhoneNumbersEntry);
}
