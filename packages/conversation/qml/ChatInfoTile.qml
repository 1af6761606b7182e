import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One quick action of chat info: an icon above its label. Without its action it is drawn faint
// and ignores presses; while pressed it shrinks a little.
Rectangle {
    id: tile
    objectName: "chatInfoTile_" + entry.key
    // {key, icon, enabled, run}
    property var entry: ({})
    readonly property bool active: entry.enabled === true
    radius: 10; color: Theme.surface; border.color: Theme.borderSoft
    opacity: active ? 1 : 0.4
    scale: area.pressed && active ? 0.96 : 1
    Behavior on scale { NumberAnimation { duration: 100 } }
    Accessible.role: Accessible.Button
    Accessible.name: I18n.t(entry.key) + I18n.refresh
    Accessible.onPressAction: if (tile.active) tile.entry.run()
    Column {
        anchors.centerIn: parent; spacing: 4
        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 20; height: 20; name: tile.entry.icon; color: Theme.accent }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: I18n.t(tile.entry.key) + I18n.refresh; font: TextStyles.bold(10); color: Theme.accent
        }
    }
    MouseArea { id: area; anchors.fill: parent; enabled: tile.active; cursorShape: Qt.PointingHandCursor; onClicked: tile.entry.run() }
}
