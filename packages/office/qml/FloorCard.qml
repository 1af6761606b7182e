import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.Office

// One floor in the floor list: its name and "online / desks", a map of up to twelve desks in rows
// of six ("+N" for the rest), and its live rooms. The floor on show is outlined and not a button.
CardFrame {
    id: card
    property var floor: ({})
    signal open()
    objectName: "floor_" + (floor.id || "")
    tappable: floor.current !== true
    onTapped: open()
    Accessible.role: floor.current ? Accessible.Grouping : Accessible.Button
    Accessible.name: floor.name || ""
    Accessible.onPressAction: if (!floor.current) open()

    Rectangle {
        parent: card
        visible: card.floor.current === true
        anchors.fill: parent
        radius: card.radius
        color: OfficeKit.clear
        border.width: 1.5
        border.color: OfficeKit.accent
        z: 2
    }
    Column {
        width: parent.width
        spacing: 10
        RowLayout {
            width: parent.width
            spacing: 6
            OfficeIcon { name: "layers"; color: OfficeKit.slate }
            OfficeText { Layout.fillWidth: true; text: card.floor.name || ""; font.weight: Font.DemiBold }
            OfficeText { text: card.floor.count || ""; color: OfficeKit.muted; size: 12 }
            IconBtn { visible: card.floor.current !== true; icon: "arrowRight"; tip: "Open " + (card.floor.name || "") + " floor"; onTapped: card.open() }
        }
        Grid {
            columns: 6
            spacing: 6
            Repeater {
                model: card.floor.cells || []
                Item {
                    required property var modelData
                    width: (card.width - 2 * card.padding - 30) / 6
                    height: width
                    // A desk whose owner is in a live call ripples.
                    // Made only for such a desk, as the face below only for a desk with its owner.
                    Loader {
                        anchors.fill: parent
                        active: parent.modelData.live === true
                        // The ring fills a box of the loader's size: it anchors to its parent.
                        sourceComponent: Item {
                            Ripple {
                                color: OfficeKit.accent
                                period: 1800
                                borderWidth: 1.5
                                cornerRadius: 7
                                moving: card.moving
                            }
                        }
                    }
                    Rectangle {
                        visible: parent.modelData.slot === true
                        anchors.fill: parent
                        radius: 6
                        color: parent.modelData.person ? OfficeKit.deskFill : OfficeKit.line
                        Loader {
                            id: desk
                            readonly property var person: parent.parent.modelData.person
                            anchors.centerIn: parent
                            active: !!person
                            sourceComponent: Face { moving: card.moving; person: desk.person || ({}); size: desk.parent.width }
                        }
                        OfficeText { anchors.centerIn: parent; text: parent.parent.modelData.overflow || ""; size: 11; color: OfficeKit.slate }
                    }
                }
            }
        }
        RowLayout {
            spacing: 6
            Eq { moving: card.moving; visible: card.floor.liveRooms > 0 }
            OfficeText { text: card.floor.liveText || ""; size: 12; color: card.floor.liveRooms > 0 ? OfficeKit.slate : OfficeKit.muted }
        }
    }
}
