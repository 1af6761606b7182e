/*
 * Defines the colour pairs once as C++ constants and mirrors them to QML as maps. C++ code uses
 * the MiniAppTints constants directly; the singleton's getters convert the same constants on each
 * read, so both sides show the same colours.
 */
#pragma once
// The mini-apps' eight colour pairs: a tinted element is filled with the background and draws its
// icon, dot or text in the foreground. Given to QML as `MiniAppTints` ({background, foreground}
// objects, as MiniAppChip and MiniAppTintedIcon take them).
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <array>

struct MiniAppTint {
  QColor background;
  QColor foreground;
  // Two tints are equal only when both colours match: blue and sky share their foreground and
  // differ in the background alone.
  bool operator==(const MiniAppTint&) const = default;
  // The two keys are what QML reads as properties of the object, so renaming one breaks the
  // bindings that use it.
  QVariantMap toMap() const { return {{"background", background}, {"foreground", foreground}}; }
};

namespace MiniAppTints {
// Being inline, each constant is one object shared by all the sources that include the header. The
// leading FF of each value is the alpha byte, which this QColor constructor ignores: the colours
// are opaque.
inline const MiniAppTint slate{QColor(0xFFF1F3F5), QColor(0xFF3D4550)};
inline const MiniAppTint blue{QColor(0xFFEAF0FD), QColor(0xFF1D4FB8)};
inline const MiniAppTint sky{QColor(0xFFEEF3FD), QColor(0xFF1D4FB8)};
inline const MiniAppTint green{QColor(0xFFE7F4EF), QColor(0xFF0B5E48)};
inline const MiniAppTint teal{QColor(0xFFE6F4F1), QColor(0xFF0B6E54)};
inline const MiniAppTint violet{QColor(0xFFF4EFFE), QColor(0xFF5B21B6)};
inline const MiniAppTint amber{QColor(0xFFFFF4E5), QColor(0xFFB54708)};
inline const MiniAppTint red{QColor(0xFFFDECEA), QColor(0xFFC9372C)};
// Holds copies of the pairs above, so it must be defined after them. Its order is the order QML
// gets from the list, and the size must grow with a new tint.
inline const std::array<MiniAppTint, 8> all{slate, blue, sky, green, teal, violet, amber, red};
}  // namespace MiniAppTints

// The properties are CONSTANT and have no change signal, so a binding to them is not evaluated
// again on their account; the values must stay fixed for the whole run.
class MiniAppTintsQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(MiniAppTints)
  QML_SINGLETON
  Q_PROPERTY(QVariantMap slate READ slate CONSTANT)
  Q_PROPERTY(QVariantMap blue READ blue CONSTANT)
  Q_PROPERTY(QVariantMap sky READ sky CONSTANT)
  Q_PROPERTY(QVariantMap green READ green CONSTANT)
  Q_PROPERTY(QVariantMap teal READ teal CONSTANT)
  Q_PROPERTY(QVariantMap violet READ violet CONSTANT)
  Q_PROPERTY(QVariantMap amber READ amber CONSTANT)
  Q_PROPERTY(QVariantMap red READ red CONSTANT)
  Q_PROPERTY(QVariantList all READ all CONSTANT)

public:
  using QObject::QObject;
  QVariantMap slate() const { return MiniAppTints::slate.toMap(); }
  QVariantMap blue() const { return MiniAppTints::blue.toMap(); }
  QVariantMap sky() const { return MiniAppTints::sky.toMap(); }
  QVariantMap green() const { return MiniAppTints::green.toMap(); }
  QVariantMap teal() const { return MiniAppTints::teal.toMap(); }
  QVariantMap violet() const { return MiniAppTints::violet.toMap(); }
  QVariantMap amber() const { return MiniAppTints::amber.toMap(); }
  QVariantMap red() const { return MiniAppTints::red.toMap(); }
  // Builds a new list on each read, in the order of the array, so slate is at index 0 and red at
  // index 7.
  QVariantList all() const {
    QVariantList list;
    for (const MiniAppTint& t : MiniAppTints::all) list.push_back(t.toMap());
    return list;
  }
};
