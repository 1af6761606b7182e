import QtQuick
import QtQuick.Layouts
import Tarvo.Office

// A colleague's private office, or the member's own: the door card with who is in, who visits or
// knocks, and what the door says. A knockable office takes a knock from a tap anywhere on it.
CardFrame {
    id: card
    property var office: ({})
    signal knock()
    signal cancelKnock()
    signal answer(bool admit)
    signal back()
    objectName: "office_" + (office.id || "")
    frame: office.frame || "none"
    muted: office.offline === true
    tappable: office.canKnock === true
    minHeight: 118
    opacity: office.offline ? 0.75 : 1
    onTapped: if (office.canKnock) knock()
    Accessible.role: Accessible.Grouping
    Accessible.name: office.title || ""

    Column {
        width: parent.width
        spacing: 10
        RowLayout {
            width: parent.width
            OfficeText {
                Layout.fillWidth: true
                text: card.office.title || ""
                size: 13.5
                font.weight: card.office.offline ? Font.Medium : Font.DemiBold
                color: card.office.offline ? OfficeKit.slate : OfficeKit.ink
            }
            IconBtn { visible: !!card.office.occupant; icon: "calendar"; tip: card.office.calendarTip || "" }
        }
        RowLayout {
            width: parent.width
            spacing: 8
            // The faces are made only for the people there: an empty office makes none.
            Loader {
                visible: active
                active: !!card.office.occupant
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                sourceComponent: Face { moving: card.moving; person: card.office.occupant || ({}); dot: true; speaking: card.office.talking === true }
            }
            Loader {
                visible: active
                active: !!card.office.second
                Layout.preferredWidth: 30
                Layout.preferredHeight: 30
                sourceComponent: Face { moving: card.moving; person: card.office.second || ({}); knocking: card.office.knocking === true }
            }
            Seat {
                visible: card.office.seat === "back" || card.office.seat === "knock" || card.office.seat === "plain"
                plus: card.office.seat !== "plain"
                dim: card.office.offline === true
                tip: card.office.seat === "back" ? "Back to your office" : card.office.seat === "knock" ? "Knock to enter" : ""
                lit: (card.office.seat === "knock" && card.hovered) || (tip.length > 0 && seatHover.hovered)
                HoverHandler { id: seatHover }
                onTapped: card.office.seat === "back" ? card.back() : card.knock()
            }
            Item { Layout.fillWidth: true; height: 1 }
            IconBtn {
                visible: card.office.knocking === true
                icon: "check"; solid: true; iconColor: OfficeKit.accent
                tip: "Let " + (card.office.knockerName || "") + " in"
                onTapped: card.answer(true)
            }
            IconBtn { visible: card.office.knocking === true; icon: "x"; tip: "Decline"; onTapped: card.answer(false) }
        }
        RowLayout {
            readonly property var line: card.office.statusLine || ({})
            readonly property color tone: line.tone === "knock" ? OfficeKit.knockAmber
                                        : line.tone === "away" ? OfficeKit.awayOrange
                                        : line.tone === "muted" ? OfficeKit.muted : OfficeKit.slate
            width: parent.width
            spacing: 6
            visible: line.control !== "knock"
            Eq { moving: card.moving; visible: parent.line.icon === "eq" }
            Rectangle { visible: parent.line.icon === "here"; width: 8; height: 8; radius: 4; color: OfficeKit.presenceGreen }
            OfficeIcon { visible: ["eq", "here"].indexOf(parent.line.icon) < 0; name: parent.line.icon || ""; size: 14; color: parent.tone }
            OfficeText { Layout.fillWidth: true; text: parent.line.text || ""; color: parent.tone; size: 12.5 }
            Btn {
                objectName: "cancelKnock_" + (card.office.id || "")
                visible: parent.line.control === "cancel"
                label: "Cancel"
                outlined: true
                onTapped: card.cancelKnock()
            }
        }
        Btn {
            visible: (card.office.statusLine || {}).control === "knock"
            objectName: "knock_" + (card.office.id || "")
            label: "Knock to enter"
            icon: "door"
            accessibleName: "Knock on " + (card.office.title || "") + "'s door"
            onTapped: card.knock()
        }
    }
}
