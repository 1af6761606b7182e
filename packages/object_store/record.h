#pragma once
// One stored object is one FlatBuffers buffer whose root is a table; the property with id n sits
// in slot n - 1. RecordView reads such a buffer slot by slot straight from its bytes, after the
// FlatBuffers verifier has checked every slot the entity declares, so a damaged or foreign record
// gives a RecordError and never an out-of-bounds read.
#include "object_store/model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstring>
#include <span>

namespace objectstore {

class RecordView {
public:
  // Verifies `bytes` as a record of `entity` and returns a view of it; throws RecordError.
  static RecordView open(const ModelEntity& entity, std::span<const quint8> bytes);
  // A view of a record this process has just built, without verifying it again.
  static RecordView trusted(std::span<const quint8> bytes);

  bool has(int slot) const { return fieldOffset(slot) != 0; }
  qint64 readLong(int slot) const;
  bool readBool(int slot) const;
  QString readString(int slot) const;
  QByteArray readBytes(int slot) const;
  // The raw UTF-8 bytes of a text slot, without a copy; empty view when absent.
  std::span<const char> textView(int slot) const;
  QList<qint64> readLongVector(int slot) const;

  // Byte position of a slot's value inside the record (0: absent).
  size_t absolutePosition(int slot) const;

private:
  quint16 fieldOffset(int slot) const;
  template <class T>
  static T load(const quint8* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

  const quint8* data_ = nullptr;
  size_t size_ = 0;
  size_t table_ = 0;
  size_t vtable_ = 0;
  quint16 vtableSize_ = 0;
};

// Dates are kept as milliseconds since 1970-01-01T00:00:00Z, rounded down (also before 1970),
// and read back as a local date-time.
qint64 dateToMillis(const QDateTime& date);
QDateTime dateFromMillis(qint64 millis);
// A date-time given in microseconds since the epoch, rounded down to its millisecond.
QDateTime dateFromMicros(qint64 micros);

// The hash by which a hash index keys a text (FNV-1a, 64 bits, over its UTF-8 bytes).
quint64 textHash(std::span<const char> utf8);

}  // namespace objectstore
