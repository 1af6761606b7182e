/*
 * Reads FlatBuffers records by slot: open() checks the bytes and hands them to trusted(), which
 * works out where the table and its vtable lie. The slot readers all go through fieldOffset(),
 * where 0 means an absent slot and gives a zero, false or empty result. A view only points into
 * the caller's bytes, so they must outlive it. The remaining functions convert dates and hash
 * texts for index keys.
 */
#include "object_store/record.h"

#include <flatbuffers/flatbuffers.h>

namespace objectstore {

namespace {
[[noreturn]] void fail(const ModelEntity& entity, const char* what) {
  throw RecordError("Invalid record of " + entity.name + ": " + what);
}
}  // namespace

RecordView RecordView::open(const ModelEntity& entity, std::span<const quint8> bytes) {
  if (bytes.size() < 2 * sizeof(flatbuffers::uoffset_t)) fail(entity, "too short");
  if (bytes.size() >= size_t(0x7FFFFFFF)) fail(entity, "too long");
  flatbuffers::Verifier verifier(bytes.data(), bytes.size());
  const auto rootOffset = verifier.VerifyOffset(size_t(0));
  if (rootOffset == 0) fail(entity, "bad root offset");
  const auto* table = reinterpret_cast<const flatbuffers::Table*>(bytes.data() + rootOffset);
  if (!table->VerifyTableStart(verifier)) fail(entity, "bad table");
  for (const auto& p : entity.properties) {
    // Vtable entries are two bytes wide and follow a four-byte header, so slot 0 is at 4 and slot
    // 3 at 10. An absent slot passes the checks below, so a record without a declared property
    // still opens.
    const auto field = flatbuffers::voffset_t(4 + 2 * p.slot());
    bool ok = true;
    switch (p.type) {
      case PropertyType::Bool:
        ok = table->VerifyField<quint8>(verifier, field, 1);
        break;
      case PropertyType::Long:
      case PropertyType::Date:
      case PropertyType::Relation:
        ok = table->VerifyField<qint64>(verifier, field, 8);
        break;
      case PropertyType::String:
        ok = table->VerifyOffset(verifier, field) &&
             verifier.VerifyString(table->GetPointer<const flatbuffers::String*>(field));
        break;
      case PropertyType::LongVector:
        ok = table->VerifyOffset(verifier, field) &&
             verifier.VerifyVector(table->GetPointer<const flatbuffers::Vector<int64_t>*>(field));
        break;
    }
    if (!ok)
      fail(entity, ("bad value in slot " + std::to_string(p.slot()) + " (" + p.name + ")").c_str());
  }
  verifier.EndTable();
  return trusted(bytes);
}

RecordView RecordView::trusted(std::span<const quint8> bytes) {
  const auto rootOffset = load<quint32>(bytes.data());
  RecordView view;
  view.data_ = bytes.data();
  view.size_ = bytes.size();
  view.table_ = rootOffset;
  const auto soffset = load<qint32>(view.data_ + view.table_);
  // The table starts with a signed distance that is subtracted from its own position: a table at
  // 20 holding 12 has its vtable at 8, one holding -12 at 32.
  view.vtable_ = size_t(qint64(view.table_) - soffset);
  view.vtableSize_ = load<quint16>(view.data_ + view.vtable_);
  return view;
}

quint16 RecordView::fieldOffset(int slot) const {
  const size_t entry = 4 + 2 * size_t(slot);
  // A vtable may be shorter than the entity's slot list. With a size of 8 it covers slots 0 and 1;
  // slot 2 would need bytes 8 and 9 and counts as absent.
  if (slot < 0 || entry + 2 > vtableSize_) return 0;
  return load<quint16>(data_ + vtable_ + entry);
}

size_t RecordView::absolutePosition(int slot) const {
  const auto off = fieldOffset(slot);
  return off ? table_ + off : 0;
}

qint64 RecordView::readLong(int slot) const {
  const auto off = fieldOffset(slot);
  return off ? load<qint64>(data_ + table_ + off) : 0;
}

bool RecordView::readBool(int slot) const {
  const auto off = fieldOffset(slot);
  return off && data_[table_ + off] != 0;
}

std::span<const char> RecordView::textView(int slot) const {
  const auto off = fieldOffset(slot);
  if (!off) return {};
  const size_t at = table_ + off;
  // The stored offset counts from its own place: 16 stored at 24 puts the length at 40 and the
  // text at 44.
  const size_t str = at + load<quint32>(data_ + at);
  const auto length = load<quint32>(data_ + str);
  return {reinterpret_cast<const char*>(data_ + str + 4), length};
}

QString RecordView::readString(int slot) const {
  const auto text = textView(slot);
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QByteArray RecordView::readBytes(int slot) const {
  const auto text = textView(slot);
  return QByteArray(text.data(), qsizetype(text.size()));
}

QList<qint64> RecordView::readLongVector(int slot) const {
  QList<qint64> out;
  const auto off = fieldOffset(slot);
  if (!off) return out;
  const size_t at = table_ + off;
  const size_t vec = at + load<quint32>(data_ + at);
  const auto count = load<quint32>(data_ + vec);
  out.resize(count);
  if (count) std::memcpy(out.data(), data_ + vec + 4, size_t(count) * sizeof(qint64));
  return out;
}

qint64 dateToMillis(const QDateTime& date) { return date.toMSecsSinceEpoch(); }

QDateTime dateFromMillis(qint64 millis) {
  return QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
}

QDateTime dateFromMicros(qint64 micros) {
  // Division truncates towards zero: -1 gives 0 with remainder -1 and steps down to -1, while
  // -2000 gives exactly -2 and stays.
  qint64 millis = micros / 1000;
  if (micros % 1000 < 0) --millis;  // round down before 1970 too
  return dateFromMillis(millis);
}

quint64 textHash(std::span<const char> utf8) {
  quint64 h = 14695981039346656037ULL;
  for (char c : utf8) {
    // The cast keeps a byte from 0x80 up from being sign-extended into the upper bits. Stored
    // index keys depend on this exact result.
    h ^= quint8(c);
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace objectstore
