#pragma once
// The popups are drawn with the kit: the host's QML engine finds the program's QML modules and has
// the kit's picture providers (photos, icons), as the library's own engine has them. Registering
// twice changes nothing, so the host may do it before the library starts on the same engine.
class QQmlEngine;

void registerHostQml(QQmlEngine& engine);
