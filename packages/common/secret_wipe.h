#pragma once
// Secrets (keys, passwords) are overwritten with zeros once their holder is done with them, by a
// write the compiler keeps even when the memory is freed right after.
#include <QByteArray>
#include <QString>
#include <cstddef>

// Zeros `size` bytes at `data`.
void wipeSecret(void* data, std::size_t size);
// Zeros the bytes in place, in the one buffer that every implicit copy of them shares (copying a
// QByteArray or QString copies no bytes): call it when no holder of a copy still needs them. The
// value keeps its length, all zeros. Bytes over memory they do not own (literals, fromRawData) are
// left alone.
void wipeSecret(const QByteArray& bytes);
void wipeSecret(const QString& text);
