import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The navigation bar's square button (44, radius 12); a new icon fades in while turning from three
// quarters of a turn to a whole one (200 ms).
Rectangle {
    id: button
    property string icon
    property string accessibleKey
    signal clicked()
    width: 40; height: 40; radius: 12
    color: Theme.surface
    border.width: 1; border.color: Theme.border
    Accessible.role: Accessible.Button
    Accessible.name: I18n.t(accessibleKey) + I18n.refresh
    Accessible.onPressAction: clicked()
    AppIcon { id: glyph; anchors.centerIn: parent; width: 20; height: 20; name: button.icon; color: Theme.textTitle }
    property bool built: false
    Component.onCompleted: built = true
    onIconChanged: if (built) turn.restart()
    ParallelAnimation {
        id: turn
        NumberAnimation { target: glyph; property: "opacity"; from: 0; to: 1; duration: 200 }
        NumberAnimation { target: glyph; property: "rotation"; from: 270; to: 360; duration: 200 }
    }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: button.clicked() }
}
