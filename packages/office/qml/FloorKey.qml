import QtQuick
import Tarvo.Office

// The key under the floor list: what an online, an offline and a live desk look like on the
// floors' desk maps.
Flow {
    id: key
    objectName: "floorKey"
    property bool moving: true
    spacing: 12
    Repeater {
        model: [
            { label: "Online", on: true, live: false },
            { label: "Offline", on: false, live: false },
            { label: "Live room", on: true, live: true }
        ]
        Row {
            required property var modelData
            spacing: 6
            objectName: "floorKey_" + modelData.label
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.label
            Item {
                // Room around the live swatch for its ring.
                width: parent.modelData.live ? 16 : 12
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    radius: 3
                    color: parent.parent.modelData.on ? OfficeKit.slate : OfficeKit.line
                    Ripple {
                        visible: parent.parent.parent.modelData.live
                        color: OfficeKit.accent
                        period: 1800
                        borderWidth: 1.5
                        cornerRadius: 4
                        moving: key.moving
                    }
                }
            }
            OfficeText { text: parent.modelData.label; size: 12; color: OfficeKit.muted; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
