import QtQuick
import Tarvo.Office

// A section's heading: its icon and its title.
Row {
    id: title
    property string icon
    property string text
    spacing: 7
    Accessible.role: Accessible.Heading
    Accessible.name: text
    OfficeIcon { objectName: "sectionIcon"; name: title.icon; anchors.verticalCenter: parent.verticalCenter }
    OfficeText { text: title.text; size: 13.5; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
}
