#pragma once
// Whether a save a sheet started is still on its way. Every relationship sheet refuses a second
// press (a double click) the same way: while any of the pending ids its save runs under is held
// by a controller that runs it (the sheet's own, or the shared one it hands the save to). Those
// lists change at once, unlike the app-wide list the busy overlays read a moment later, and the
// ids are released only after the save's answer was handled, so a chain of saves (an
// interaction, then its reminder) stays on its way until its last step.
#include <QStringList>

#include <initializer_list>

class BaseGetXController;

namespace networking {

bool saveOnItsWay(std::initializer_list<const BaseGetXController*> runners,
                  const QStringList& pendingIds);

}  // namespace networking
