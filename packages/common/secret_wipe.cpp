/*
 * Zeroes memory with explicit_bzero; the Qt overloads find the value's buffer and pass it on.
 */
#include "common/secret_wipe.h"

#include <string.h>

void wipeSecret(void* data, std::size_t size) {
  if (data && size) explicit_bzero(data, size);
}

void wipeSecret(const QByteArray& bytes) {
  // (Qt reads a value's buffer only through its non-const side.)
  if (!const_cast<QByteArray&>(bytes).data_ptr().isMutable()) return;
  // constData() does not detach; a non-const data() would copy a shared buffer and wipe only the
  // copy.
  wipeSecret(const_cast<char*>(bytes.constData()), std::size_t(bytes.size()));
}

void wipeSecret(const QString& text) {
  if (!const_cast<QString&>(text).data_ptr().isMutable()) return;
  wipeSecret(const_cast<QChar*>(text.constData()), std::size_t(text.size()) * sizeof(QChar));
}
