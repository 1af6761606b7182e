import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Call
// The guests waiting in a meeting's lobby, each with decline and admit. A guest's two buttons stay
// disabled while that guest's answer is under way; the guest leaves the list when the call's lobby
// is updated.
Rectangle {
    id: banner
    objectName: "callLobbyBanner"
    property var guests: []
    // Called with (guest id, admit); the page answers `answered(guest id)` when done.
    property var answer: null
    property var pending: ({})
    function answered(guestId) {
        const next = Object.assign({}, pending)
        delete next[guestId]
        pending = next
    }
    function ask(guestId, admit) {
        if (pending[guestId] === true || !answer) return
        const next = Object.assign({}, pending)
        next[guestId] = true
        pending = next
        answer(guestId, admit)
    }
    visible: guests.length > 0
    width: 360
    height: visible ? Math.min(220, header.height + 16 + list.contentHeight + 12) : 0
    radius: 12
    color: Theme.videoShade
    border.color: Theme.glassBorder
    clip: true
    Accessible.role: Accessible.Pane
    Accessible.name: title.text

    Row {
        id: header
        x: 14; y: 12
        spacing: 8
        CallDoorIcon { anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; color: Theme.textOnAccent }
        Text {
            id: title
            textFormat: Text.PlainText
            objectName: "callLobbyTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: (banner.guests.length === 1 ? I18n.t("call_lobby_title")
                                               : I18n.ta("call_lobby_waiting", [banner.guests.length])) + I18n.refresh
            color: Theme.textOnAccent
            font.pixelSize: Theme.fontBody
            font.weight: Font.DemiBold
        }
    }
    ListView {
        id: list
        x: 14; y: header.y + header.height + 8
        width: parent.width - 28
        height: parent.height - y - 8
        spacing: 6
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar { policy: list.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
        model: VariantRowsModel { key: "id"; rows: banner.guests }
        delegate: Item {
            id: guestRow
            required property var row
            readonly property bool busy: banner.pending[row.id] === true
            objectName: "callLobbyGuest"
            width: list.width; height: 36
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - decline.width - admit.width - 16
                text: guestRow.row.name.length > 0 ? guestRow.row.name : I18n.t("call_lobby_guest") + I18n.refresh
                color: Theme.textOnAccent
                font.pixelSize: Theme.fontBody
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            ButtonWidget {
                id: decline
                objectName: "callLobbyDecline"
                anchors.right: admit.left; anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "call_decline"
                mainAxisSize: "min"; buttonHeight: 30; fontSize: 13
                backgroundColor: Theme.transparent
                textColor: Theme.textOnAccent
                enabled: !guestRow.busy
                onPressed: banner.ask(guestRow.row.id, false)
            }
            ButtonWidget {
                id: admit
                objectName: "callLobbyAdmit"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "call_lobby_admit"
                mainAxisSize: "min"; buttonHeight: 30; fontSize: 13
                backgroundColor: Theme.accent
                enabled: !guestRow.busy
                onPressed: banner.ask(guestRow.row.id, true)
            }
        }
    }
}
