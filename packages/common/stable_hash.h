#pragma once
// FNV-1a, 32 bits: a hash that gives the same value in every run of the program (Qt's own hash is
// seeded per run), for colours, notification ids and the like that must not change between runs.
// A text is hashed over its UTF-16 code units, bytes over their bytes: a caller whose rule names
// UTF-8 passes `text.toUtf8()`. The two agree on ASCII.
#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

namespace stable_hash_detail {
template <class Units, class Unit>
quint32 fnv1a32(const Units& units, Unit value) {
  quint32 hash = 2166136261u;
  for (const auto unit : units) {
    hash ^= value(unit);
    hash *= 16777619u;
  }
  return hash;
}
}  // namespace stable_hash_detail

inline quint32 stableHash(QStringView text) {
  return stable_hash_detail::fnv1a32(text, [](QChar c) { return quint32(c.unicode()); });
}

inline quint32 stableHash(QByteArrayView bytes) {
  return stable_hash_detail::fnv1a32(bytes, [](char b) { return quint32(quint8(b)); });
}
