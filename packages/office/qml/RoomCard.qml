import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.Office

// A shared room: a reception (avatars, free seats, "+N"), a stage (the screen and rows of six
// places) or a meeting room (avatars, free seats, "Live" with its running time, who speaks and
// who raised a hand). A free place takes the member in (`enter`) unless they are there already.
CardFrame {
    id: card
    property var room: ({})
    property real now: Date.now()
    signal enter()
    readonly property bool meHere: room.meHere === true
    readonly property string seatTip: meHere ? "" : "Take a seat in " + room.name
    objectName: "room_" + (room.id || "")
    frame: room.kind === "meeting" && room.live ? "voice" : "none"
    Accessible.role: Accessible.Grouping
    Accessible.name: room.name || ""

    Column {
        width: parent.width
        spacing: 10
        RowLayout {
            width: parent.width
            spacing: 8
            OfficeIcon {
                name: card.room.kind === "reception" ? "reception" : card.room.kind === "stage" ? "stage" : "users"
                color: OfficeKit.slate
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                OfficeText { text: card.room.name || ""; font.weight: Font.DemiBold; size: 13.5; width: Math.min(implicitWidth, parent.width) }
                OfficeText { text: card.room.subtitle || ""; color: OfficeKit.muted; size: 12 }
                Badge { moving: card.moving; visible: card.room.kind !== "stage" && card.room.count === 0 && !card.room.live; text: "Free" }
                Badge { moving: card.moving; visible: card.room.kind === "meeting" && card.room.live; text: "Live"; lit: true }
                Rectangle {
                    visible: card.room.kind === "meeting" && card.room.live
                    color: OfficeKit.chipFill
                    radius: 4
                    implicitWidth: clock.implicitWidth + 8
                    implicitHeight: 18
                    OfficeText {
                        id: clock
                        anchors.centerIn: parent
                        font.family: "JetBrains Mono"
                        size: 11
                        color: OfficeKit.slate
                        text: OfficeKit.clockSince(card.room.liveSince || 0, card.now)
                    }
                }
            }
            Badge { moving: card.moving; visible: card.room.kind === "stage"; text: card.room.live ? "Live" : "Idle"; lit: card.room.live === true }
            IconBtn { visible: card.room.kind === "reception"; icon: "mail"; tip: "Invite a guest to " + (card.room.name || "") }
        }
        // The stage's screen and its places.
        Rectangle {
            visible: card.room.kind === "stage"
            width: parent.width
            height: 44
            radius: 8
            color: OfficeKit.subtleFill
            border.color: OfficeKit.line
            OfficeText { anchors.centerIn: parent; text: card.room.stageText || ""; color: OfficeKit.muted; size: 12 }
        }
        Grid {
            visible: card.room.kind === "stage"
            width: parent.width
            columns: 6
            spacing: 6
            Repeater {
                model: card.room.kind === "stage" ? Math.ceil(card.room.capacity / 6) * 6 : 0
                Item {
                    required property int index
                    readonly property var who: index < (card.room.people || []).length ? card.room.people[index] : null
                    width: (card.width - 2 * card.padding - 30) / 6
                    height: 18
                    Rectangle {
                        id: place
                        objectName: "stagePlace" + parent.index
                        visible: parent.index < card.room.capacity
                        anchors.fill: parent
                        radius: 9
                        // A taken place names who sits there; a free one offers the seat, unless the
                        // member is in this room already.
                        readonly property string tip: parent.who ? (parent.who.name || "") : card.seatTip
                        readonly property bool lit: !parent.who && placeHover.hovered && card.seatTip.length > 0
                        Accessible.role: !parent.who && card.seatTip.length > 0 ? Accessible.Button : Accessible.Graphic
                        Accessible.name: tip
                        Accessible.onPressAction: if (!parent.who && card.seatTip.length > 0) card.enter()
                        ToolTip.visible: placeHover.hovered && tip.length > 0
                        ToolTip.delay: 400
                        ToolTip.text: tip
                        color: parent.who || lit ? OfficeKit.accentWash : OfficeKit.clear
                        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: OfficeKit.standardCurve } }
                        // An empty place is outlined: dashed, solid in accent while lit.
                        OfficeDashedOutline {
                            objectName: "placeOutline"
                            visible: !place.parent.who
                            anchors.fill: parent
                            radius: 9
                            solid: place.lit
                            color: place.lit ? OfficeKit.accent : OfficeKit.faint
                            Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: OfficeKit.standardCurve } }
                        }
                        // A face only for a taken place: a stage's free places make none.
                        Loader {
                            active: !!place.parent.who
                            x: 2
                            anchors.verticalCenter: parent.verticalCenter
                            sourceComponent: Face { moving: card.moving; person: place.parent.who || ({}); size: 14 }
                        }
                        HoverHandler { id: placeHover; cursorShape: !place.parent.who && card.seatTip.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor }
                        TapHandler { enabled: !parent.parent.who && card.seatTip.length > 0; onTapped: card.enter() }
                    }
                }
            }
        }
        // The avatars and the free seats of a reception or a meeting room.
        Flow {
            visible: card.room.kind !== "stage"
            width: parent.width
            spacing: 8
            Repeater {
                model: card.room.kind === "reception" ? (card.room.people || []).slice(0, 6) : (card.room.kind === "meeting" ? card.room.people : [])
                Face { moving: card.moving
                    required property var modelData
                    person: modelData
                    dot: true
                    speaking: modelData.speaking === true
                    hand: modelData.hand === true
                }
            }
            Repeater {
                model: card.room.kind === "stage" ? 0 : (card.room.freeSeats || 0)
                Seat {
                    required property int index
                    tip: card.seatTip
                    lit: card.seatTip.length > 0 && (hovered || (index === 0 && card.hovered))
                    readonly property bool hovered: seatHover.hovered
                    HoverHandler { id: seatHover }
                    onTapped: card.enter()
                }
            }
            Rectangle {
                visible: (card.room.tag || "").length > 0
                color: OfficeKit.chipFill
                radius: 6
                width: tagText.implicitWidth + 12
                height: 30
                OfficeText { id: tagText; anchors.centerIn: parent; text: card.room.tag || ""; color: OfficeKit.slate; size: 12 }
            }
        }
        Row {
            visible: (card.room.status || "").length > 0
            spacing: 6
            width: parent.width
            Eq { moving: card.moving; anchors.verticalCenter: parent.verticalCenter }
            OfficeText { text: card.room.status || ""; color: OfficeKit.slate; size: 12; width: parent.width - 20 }
        }
    }
}
