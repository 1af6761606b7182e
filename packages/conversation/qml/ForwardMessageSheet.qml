import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// Picks the conversations a message is forwarded to: a search over the titles, one row per
// conversation with a mark, and a send button that counts the picks. The picks go to `onForward` in
// the order they were made; the sheet closes with its answer (true or false). While the forward runs
// nothing reacts and the sheet cannot be dismissed, so its answer always reaches the member.
Item {
    id: sheet
    objectName: "forwardMessageSheet"
    property string routeName
    property bool inDesktopDialog: false
    property var conversations: []     // [{id, title, photo}]
    property var onForward: null
    property var selectedIds: []
    property string query
    property bool sending: false
    readonly property var visibleConversations: ChatComponents.visibleConversations(conversations, query)
    implicitHeight: inDesktopDialog ? Window.height * 0.7 : Window.height * 0.8

    function toggle(id) {
        if (sending) return
        selectedIds = ChatComponents.toggled(selectedIds, id)
    }
    function send() {
        if (selectedIds.length === 0 || sending || !onForward) return
        sending = true
        onForward.call(selectedIds)
    }
    Connections {
        target: sheet.onForward
        ignoreUnknownSignals: true
        function onFinished(result) { Router.pop(result === true) }
    }
    // The route this sheet sits in: not dismissable while sending.
    Component.onCompleted: {
        let p = parent
        while (p && p.objectName !== "modalRoute") p = p.parent
        if (p) p.dismissible = Qt.binding(() => !sheet.sending)
        search.forceActiveFocus()
    }
    Keys.onEscapePressed: (event) => { event.accepted = true; if (!sending) Router.pop() }

    Column {
        id: top
        width: parent.width
        topPadding: sheet.inDesktopDialog ? 12 : 8
        spacing: 8
        Rectangle {
            objectName: "sheetHandle"
            visible: !sheet.inDesktopDialog
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 4; radius: 2; color: Theme.borderStrong
        }
        Item {
            width: parent.width; height: 40
            Text {
                x: 20; anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("forward_to") + I18n.refresh
                font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
            }
            AppIcon {
                objectName: "forwardClose"
                anchors.right: parent.right; anchors.rightMargin: 20; anchors.verticalCenter: parent.verticalCenter
                width: 24; height: 24; name: "closeSquare"; color: Theme.textSecondary
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                Accessible.onPressAction: if (!sheet.sending) Router.pop()
                MouseArea { anchors.fill: parent; anchors.margins: -6; enabled: !sheet.sending; onClicked: Router.pop() }
            }
        }
        Rectangle {
            x: 16; width: parent.width - 32; height: 40
            radius: Theme.radiusM; color: Theme.surfaceField; border.color: Theme.borderField
            AppIcon { x: 10; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: "searchNormal"; color: Theme.textSecondary }
            TextInput {
                id: search
                objectName: "forwardSearch"
                x: 36; width: parent.width - 46; anchors.verticalCenter: parent.verticalCenter
                clip: true
                font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
                Accessible.role: Accessible.EditableText
                Accessible.name: I18n.t("search") + I18n.refresh
                onTextChanged: sheet.query = text
                Text { visible: search.length === 0; text: I18n.t("search") + I18n.refresh; font: search.font; color: Theme.textHint }
            }
        }
    }
    ListView {
        id: list
        objectName: "forwardList"
        anchors { top: top.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: sendButton.top; bottomMargin: 8 }
        clip: true
        model: VariantRowsModel { key: "id"; rows: sheet.visibleConversations }
        boundsBehavior: Flickable.StopAtBounds
        onMovementStarted: Qt.inputMethod.hide()
        delegate: Rectangle {
            id: rowItem
            required property var row
            readonly property bool chosen: sheet.selectedIds.indexOf(row.id) >= 0
            objectName: "forwardRow_" + row.id
            x: 8; width: list.width - 16; height: 56; radius: 10
            color: rowArea.pressed || rowArea.containsMouse ? Theme.surfaceAlt : Theme.transparent
            Accessible.role: Accessible.CheckBox
            Accessible.name: row.title
            Accessible.checkable: true
            Accessible.checked: chosen
            Accessible.onPressAction: sheet.toggle(row.id)
            UserAvatarWidget { x: 12; anchors.verticalCenter: parent.verticalCenter; size: 40; fontSize: 13; name: rowItem.row.title; photoUrl: rowItem.row.photo || "" }
            Text {
                textFormat: Text.PlainText
                x: 64; width: parent.width - x - 48; anchors.verticalCenter: parent.verticalCenter
                text: rowItem.row.title; elide: Text.ElideRight
                font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary
            }
            Rectangle {
                objectName: "forwardMark"
                anchors.right: parent.right; anchors.rightMargin: 14; anchors.verticalCenter: parent.verticalCenter
                width: 22; height: 22; radius: 11
                color: rowItem.chosen ? Theme.accent : Theme.transparent
                border.color: rowItem.chosen ? Theme.accent : Theme.borderStrong; border.width: 1.5
                AppIcon { visible: rowItem.chosen; anchors.centerIn: parent; width: 12; height: 12; name: "simpleCheckMark"; color: Theme.textOnAccent }
            }
            MouseArea { id: rowArea; anchors.fill: parent; hoverEnabled: true; onClicked: sheet.toggle(rowItem.row.id) }
        }
    }
    Text {
        objectName: "forwardEmpty"
        visible: sheet.visibleConversations.length === 0
        anchors.centerIn: list
        text: I18n.t("forward_no_conversations") + I18n.refresh
        font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
    }
    Rectangle {
        id: sendButton
        objectName: "forwardSend"
        readonly property bool live: sheet.selectedIds.length > 0 && !sheet.sending
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
        height: 44; radius: 22
        color: Theme.accent
        opacity: sheet.selectedIds.length === 0 ? 0.4 : 1
        Accessible.role: Accessible.Button
        Accessible.name: sendText.text
        Accessible.onPressAction: sheet.send()
        Text {
            id: sendText
            textFormat: Text.PlainText
            visible: !sheet.sending
            anchors.centerIn: parent
            text: I18n.t("send") + (sheet.selectedIds.length > 0 ? " (" + sheet.selectedIds.length + ")" : "") + I18n.refresh
            font: TextStyles.medium(Theme.fontBody); color: Theme.textOnAccent
        }
        LoadingIndicatorWidget { objectName: "forwardSending"; visible: sheet.sending; anchors.centerIn: parent; radius: 9; color: Theme.textOnAccent }
        MouseArea { anchors.fill: parent; enabled: sendButton.live; onClicked: sheet.send() }
    }
}
