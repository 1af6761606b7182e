#pragma once
// The message a strict reader refuses a body with (JsonTypeError); empty when it reads it.
#include "common/json.h"

#include <QString>

template <class Read>
QString jsonRefusal(Read&& read) {
  try {
    read();
    return {};
  } catch (const JsonTypeError& error) {
    return QString::fromUtf8(error.what());
  }
}
