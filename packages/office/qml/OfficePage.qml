import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Office

// The virtual office: one floor of one office, its shared rooms in a masonry, its people's
// private offices in a grid and the office's floors beside or below. Everything comes from the
// office controller (registered under "office" while this page lives) and every tap goes to it.
Rectangle {
    id: page
    objectName: "officePage"
    property string routeName
    property bool withHeader: true
    property real bottomInset: 0
    readonly property OfficeController controller: state.controller
    property real now: Date.now()
    color: OfficeKit.background
    Accessible.role: Accessible.Pane
    Accessible.name: "Office"

    OfficePageState { id: state }
    // The meeting rooms' running times tick every second.
    Timer { interval: 1000; repeat: true; running: true; onTriggered: page.now = Date.now() }

    OfficeHeader {
        id: header
        visible: page.withHeader
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: visible ? implicitHeight : 0
        controller: page.controller
    }

    Flickable {
        id: scroll
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        readonly property real margin: OfficeKit.sideMargin(width)
        readonly property real content: Math.max(0, OfficeKit.contentWidth(width))
        contentWidth: width
        contentHeight: body.height + 20 + page.bottomInset + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Whether a box of the body, from `top` and `h` tall, is in view: cards out of view keep
        // their decorations still.
        function sees(top, h) {
            const shown = body.y + top - contentY
            return shown + h > 0 && shown < height
        }
        ScrollBar.vertical: ScrollBar {}

        Item {
            id: body
            x: (scroll.width - scroll.content) / 2
            y: 20
            width: scroll.content
            height: childrenRect.height
            readonly property var c: page.controller
            readonly property bool hasLobby: !!c && c.hasLobby
            readonly property bool empty: hasLobby && c.roomCards.count === 0 && c.officeCards.count === 0 && c.floorCards.count === 0
            readonly property bool beside: OfficeKit.asideBeside(width)
            readonly property real mainWidth: c && c.floorCards.count > 0 && beside ? width - 248 : width

            Column {
                objectName: "officeFailed"
                visible: !!body.c && !body.hasLobby && body.c.failed
                width: body.width
                spacing: 8
                OfficeText { anchors.horizontalCenter: parent.horizontalCenter; text: "Couldn't load the office"; color: OfficeKit.slate }
                TextBtn { objectName: "officeRetry"; anchors.horizontalCenter: parent.horizontalCenter; label: "Try again"; onTapped: body.c.reload() }
            }
            // Made only while the floor loads: once it shows, the placeholder and its pictures go.
            Loader {
                active: !!body.c && !body.hasLobby && !body.c.failed
                width: body.width
                sourceComponent: OfficeSkeleton {
                    objectName: "officeSkeleton"
                    contentWidth: body.width
                    width: body.width
                }
            }
            Column {
                objectName: "officeEmpty"
                visible: body.empty
                width: body.width
                spacing: 6
                OfficeText { anchors.horizontalCenter: parent.horizontalCenter; text: "No floors yet"; font.weight: Font.Bold }
                OfficeText { anchors.horizontalCenter: parent.horizontalCenter; text: "This office's floors and rooms will show here once they're set up."; color: OfficeKit.muted }
            }

            // The main column: the floor's title, its shared rooms, its offices.
            Column {
                id: mainColumn
                visible: body.hasLobby && !body.empty
                width: body.mainWidth
                spacing: 12
                SectionTitle {
                    objectName: "floorTitle"
                    visible: body.hasLobby && body.c.floorName.trim().length > 0
                    icon: "layers"
                    text: body.hasLobby ? body.c.floorName : ""
                }
                OfficeMasonry {
                    id: roomsMasonry
                    visible: body.hasLobby && body.c.roomCards.count > 0
                    columns: OfficeKit.roomColumns(body.mainWidth)
                    width: OfficeKit.roomBoxWidth(body.mainWidth)
                    height: implicitHeight
                    Repeater {
                        model: body.c ? body.c.roomCards : null
                        RoomCard {
                            required property var modelData
                            room: modelData
                            now: page.now
                            onScreen: scroll.sees(roomsMasonry.y + y, height)
                            onEnter: body.c.enter(modelData.id)
                        }
                    }
                }
                EmptyBlock {
                    visible: body.hasLobby && body.c.roomCards.count === 0
                    width: parent.width
                    icon: "users"
                    title: "No rooms on this floor"
                    message: "Reception, stages and meeting rooms will show here once they are added."
                }
                Row {
                    visible: body.hasLobby && body.c.officeCards.count > 0
                    spacing: 8
                    OfficeText { text: "Offices"; font.weight: Font.Bold }
                    OfficeText {
                        objectName: "officesCount"
                        text: body.hasLobby ? body.c.onlineCount + " online · " + body.c.offlineCount + " offline" : ""
                        color: OfficeKit.muted
                        size: 12.5
                    }
                }
                Grid {
                    id: officesGrid
                    visible: body.hasLobby && body.c.officeCards.count > 0
                    readonly property int cells: OfficeKit.officeColumns(body.mainWidth)
                    columns: cells
                    spacing: 10
                    Repeater {
                        model: body.c ? body.c.officeCards : null
                        OfficeCard {
                            required property var modelData
                            width: (body.mainWidth - (officesGrid.cells - 1) * 10) / officesGrid.cells
                            office: modelData
                            onScreen: scroll.sees(officesGrid.y + y, height)
                            onKnock: body.c.knock(modelData.id)
                            onCancelKnock: body.c.withdrawKnock()
                            onAnswer: admit => body.c.answer(modelData.id, admit)
                            onBack: body.c.goBack()
                        }
                    }
                }
                EmptyBlock {
                    visible: body.hasLobby && body.c.officeCards.count === 0
                    width: parent.width
                    icon: "door"
                    title: "No offices on this floor"
                    message: "People's offices will show here once they are added."
                }
            }

            // The office's floors: beside the main column from 968 wide, else below it.
            Column {
                id: floorsColumn
                visible: body.hasLobby && body.c.floorCards.count > 0
                x: body.beside ? body.mainWidth + 16 : 0
                y: body.beside ? 0 : mainColumn.height + 16
                width: body.beside ? 232 : body.width
                spacing: 10
                SectionTitle { objectName: "floorsTitle"; icon: "building"; text: "Floors" }
                Repeater {
                    model: body.c ? body.c.floorCards : null
                    FloorCard {
                        required property var modelData
                        width: parent.width
                        floor: modelData
                        onScreen: scroll.sees(floorsColumn.y + y, height)
                        onOpen: body.c.openFloor(modelData.id)
                    }
                }
                FloorKey { width: parent.width; moving: scroll.sees(floorsColumn.y + y, height) }
            }
        }
    }
}
