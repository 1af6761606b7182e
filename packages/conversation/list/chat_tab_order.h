#pragma once
// The order of the conversation list's tabs: the default one, a saved order read back, and an
// order completed against another so that no tab is ever lost.
#include <QStringList>

namespace ChatTabOrder {

const QStringList& defaults();
// `order` completed against `reference`: each missing id goes right behind the nearest id before
// it in the reference that the result holds, else to the front.
QStringList withMissing(const QStringList& order, const QStringList& reference);
// The saved order as the tabs take it: ids outside the default dropped, repeats dropped, the
// rest completed; the default when nothing remains.
QStringList fromSaved(const QStringList& saved);

}  // namespace ChatTabOrder
