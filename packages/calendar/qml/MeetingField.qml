import QtQuick
import Tarvo.UiKit

// A tappable field of the new-meeting sheet: an icon and its value in a bordered box.
Rectangle {
    id: field
    property string icon
    property string text
    signal clicked()
    height: 42; radius: 10
    color: Theme.surface
    border.width: 1; border.color: Theme.border
    Accessible.role: Accessible.Button
    Accessible.name: field.text
    Row {
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 8
        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; name: field.icon; color: Theme.textSecondary }
        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: field.text; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary; elide: Text.ElideRight; width: field.width - 48 }
    }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: field.clicked() }
}
