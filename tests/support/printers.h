#pragma once
// Readable GoogleTest output for Qt value types: without these, a failed EXPECT_EQ on a QString
// prints raw bytes. Every support header includes this, so a test that includes any of them gets
// the same printers in every file.
#include <QByteArray>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& value, std::ostream* out) {
  *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QByteArray& value, std::ostream* out) {
  *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QSize& value, std::ostream* out) {
  *out << value.width() << 'x' << value.height();
}

inline void PrintTo(const QUrl& value, std::ostream* out) {
  *out << "QUrl(" << value.toString().toStdString() << ')';
}

inline void PrintTo(const QVariant& value, std::ostream* out) {
  if (!value.isValid()) {
    *out << "QVariant(invalid)";
    return;
  }
  *out << "QVariant(" << value.typeName() << ": " << value.toString().toStdString() << ')';
}
