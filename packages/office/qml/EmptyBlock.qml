import QtQuick
import Tarvo.Office

// A dashed block saying what will show here.
Rectangle {
    id: block
    property string icon
    property string title
    property string message
    implicitHeight: column.implicitHeight + 44
    radius: 8
    color: OfficeKit.clear
    OfficeDashedOutline { objectName: "emptyOutline"; anchors.fill: parent; radius: 8; color: OfficeKit.faint }
    Accessible.role: Accessible.StaticText
    Accessible.name: title
    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 6
        OfficeIcon { anchors.horizontalCenter: parent.horizontalCenter; name: block.icon; size: 20 }
        OfficeText { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: block.title; size: 13.5; font.weight: Font.DemiBold }
        OfficeText { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: block.message; size: 12.5; color: OfficeKit.muted; wrapMode: Text.Wrap }
    }
}
