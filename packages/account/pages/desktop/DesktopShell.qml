import QtQuick
import Tarvo.UiKit
// The desktop shell: the navigation rail beside its sections. This frame holds the place the
// shell's own package fills; it knows whether the member has the chat application.
Item {
    id: shell
    objectName: "desktopShell"
    property bool hasChatApp: false
    Rectangle { anchors.fill: parent; color: Theme.backgroundBody }
}
