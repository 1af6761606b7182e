import QtQuick
import QtQuick.Controls.Basic
import Tarvo.Mail

// The form for a new message, a reply or a forward: title, Send, Discard and Close; From, To,
// Cc, Bcc and Subject rows; the body. Standalone it fills its pane, inline it is a card.
Rectangle {
    id: pane
    objectName: "mailComposePane"
    property MailPageModel page
    property bool standalone: true
    signal done()
    color: standalone ? MailTheme.pageGrey : MailTheme.transparent
    implicitHeight: standalone ? 0 : card.height + 8

    MailComposeModel {
        id: compose
        page: pane.page
        onDone: pane.done()
        onFocusRequested: field => {
            if (field === "to") toInput.editor.forceActiveFocus()
            else if (field === "cc") ccInput.editor.forceActiveFocus()
            else if (field === "bcc") bccInput.editor.forceActiveFocus()
            else bodyEdit.forceActiveFocus()
        }
    }
    Component.onCompleted: Qt.callLater(() => { if (compose.focusBody) bodyEdit.forceActiveFocus(); else toInput.editor.forceActiveFocus() })

    component Label_: Text {
        width: 56
        color: MailTheme.muted
        font.family: MailTheme.family; font.pixelSize: 13
    }
    component Line_: Rectangle { width: parent ? parent.width : 0; height: 1; color: MailTheme.cardBorder }

    Rectangle {
        id: header
        visible: pane.standalone
        width: parent.width; height: pane.standalone ? 52 : 0
        color: MailTheme.white
    }
    Rectangle {
        id: card
        x: pane.standalone ? 12 : 0
        y: pane.standalone ? 0 : 8
        width: parent.width - (pane.standalone ? 24 : 0)
        height: pane.standalone ? parent.height - 12 : form.height
        color: pane.standalone ? MailTheme.transparent : MailTheme.white
        radius: 8
        border.color: pane.standalone ? MailTheme.transparent : MailTheme.cardBorder
        Column {
            id: form
            width: parent.width
            // Header row.
            Item {
                width: parent.width; height: 52
                Text {
                    textFormat: Text.PlainText
                    objectName: "mailComposeTitle"
                    x: 16; anchors.verticalCenter: parent.verticalCenter
                    text: compose.title
                    color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 15; font.weight: 600
                }
                Row {
                    anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    spacing: 4
                    AbstractButton {
                        id: sendButton
                        objectName: "mailSend"
                        enabled: !compose.sending
                        width: sendRow.implicitWidth + 24; height: 32
                        hoverEnabled: true
                        Accessible.role: Accessible.Button
                        Accessible.name: "Send"
                        background: Rectangle { radius: 6; color: sendButton.hovered ? MailTheme.accentDark : MailTheme.accent; opacity: sendButton.enabled ? 1 : 0.7 }
                        contentItem: Item {
                            Row {
                                id: sendRow
                                anchors.centerIn: parent
                                spacing: 6
                                MailIcon { visible: !compose.sending; name: "send"; size: 16; color: MailTheme.white; anchors.verticalCenter: parent.verticalCenter }
                                BusyIndicator { visible: compose.sending; running: visible; width: 16; height: 16; padding: 0; palette.dark: MailTheme.white; anchors.verticalCenter: parent.verticalCenter }
                                Text { text: "Send"; color: MailTheme.white; font.family: MailTheme.family; font.pixelSize: 13; font.weight: 600; anchors.verticalCenter: parent.verticalCenter }
                            }
                        }
                        onClicked: compose.send()
                    }
                    MailIconButton { objectName: "mailDiscard"; enabled: !compose.sending; iconName: "trash"; tip: "Discard draft"; tint: MailTheme.danger; onClicked: compose.discard() }
                    MailIconButton { objectName: "mailComposeClose"; enabled: !compose.sending; iconName: "close"; tip: "Close"; onClicked: compose.close() }
                }
            }
            // Standalone, the form's card sits 12 under the header's band.
            Item { visible: pane.standalone; width: 1; height: 12 }
            Rectangle {
                width: parent.width
                height: rows.height
                color: MailTheme.white
                radius: pane.standalone ? 8 : 0
                border.color: pane.standalone ? MailTheme.cardBorder : MailTheme.transparent
                Column {
                    id: rows
                    width: parent.width
                    Line_ { visible: !pane.standalone }
                    Item {
                        width: parent.width; height: 40
                        Label_ { x: 16; anchors.verticalCenter: parent.verticalCenter; text: "From" }
                        Row {
                            x: 72; anchors.verticalCenter: parent.verticalCenter; spacing: 6
                            Image { width: 18; height: 18; source: "qrc:/packages/ui_kit/res/assets/images/logo_placeholder.svg" }
                            Text { textFormat: Text.PlainText; objectName: "mailComposeFrom"; text: compose.from; color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 13 }
                        }
                    }
                    Line_ {}
                    Item {
                        id: toRow
                        width: parent.width; height: Math.max(40, toInput.height + 12)
                        Label_ { x: 16; y: 12; text: "To" }
                        MailRecipientInput {
                            id: toInput
                            x: 72; y: 8
                            width: parent.width - 72 - (ccBcc.visible ? ccBcc.width + 12 : 12)
                            compose: compose; field: compose.to; hint: "Name or email"
                        }
                        Row {
                            id: ccBcc
                            visible: !compose.showCc || !compose.showBcc
                            anchors { right: parent.right; rightMargin: 12; top: parent.top; topMargin: 10 }
                            spacing: 8
                            Text {
                                objectName: "mailShowCc"
                                visible: !compose.showCc
                                text: "Cc"; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 12
                                Accessible.role: Accessible.Button; Accessible.name: "Cc"
                                TapHandler { onTapped: compose.openCc() }
                            }
                            Text {
                                objectName: "mailShowBcc"
                                visible: !compose.showBcc
                                text: "Bcc"; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 12
                                Accessible.role: Accessible.Button; Accessible.name: "Bcc"
                                TapHandler { onTapped: compose.openBcc() }
                            }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "mailComposeError"
                        visible: compose.error.length > 0
                        x: 72; height: visible ? 22 : 0
                        text: compose.error
                        color: MailTheme.danger; font.family: MailTheme.family; font.pixelSize: 12
                    }
                    Line_ { visible: compose.showCc }
                    Item {
                        id: ccRow
                        visible: compose.showCc
                        width: parent.width; height: visible ? Math.max(40, ccInput.height + 12) : 0
                        Label_ { x: 16; y: 12; text: "Cc" }
                        MailRecipientInput { id: ccInput; x: 72; y: 8; width: parent.width - 84; compose: compose; field: compose.cc; hint: "Add Cc" }
                    }
                    Line_ { visible: compose.showBcc }
                    Item {
                        id: bccRow
                        visible: compose.showBcc
                        width: parent.width; height: visible ? Math.max(40, bccInput.height + 12) : 0
                        Label_ { x: 16; y: 12; text: "Bcc" }
                        MailRecipientInput { id: bccInput; x: 72; y: 8; width: parent.width - 84; compose: compose; field: compose.bcc; hint: "Add Bcc" }
                    }
                    Line_ { visible: compose.hasSubjectRow }
                    TextField {
                        objectName: "mailComposeSubject"
                        visible: compose.hasSubjectRow
                        width: parent.width; height: visible ? 40 : 0
                        leftPadding: 16
                        background: null
                        placeholderText: "Subject"
                        color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 13
                        Component.onCompleted: text = compose.subject
                        onTextEdited: compose.subject = text
                    }
                    Line_ {}
                    ScrollView {
                        width: parent.width
                        height: pane.standalone ? Math.max(160, card.height - 52 - 12 - y - 12) : Math.max(12 * 21, bodyEdit.implicitHeight + 24)
                        TextArea {
                            id: bodyEdit
                            objectName: "mailComposeBody"
                            background: null
                            leftPadding: 16; rightPadding: 16; topPadding: 12
                            wrapMode: TextArea.Wrap
                            placeholderText: "Write your message"
                            color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 13
                            Accessible.name: "Write your message"
                            Component.onCompleted: text = compose.body
                            onTextChanged: compose.body = text
                        }
                    }
                }
            }
        }
    }

    // The suggestion menu, under the input whose text it answers.
    Rectangle {
        id: menu
        objectName: "mailSuggestions"
        readonly property Item anchorInput: compose.suggestFor === "to" ? toInput : compose.suggestFor === "cc" ? ccInput : compose.suggestFor === "bcc" ? bccInput : null
        visible: anchorInput !== null && compose.suggestions.length > 0
        z: 50
        width: 320
        height: suggestionColumn.height + 8
        radius: 8
        color: MailTheme.white
        border.color: MailTheme.border
        MailShadow {}
        x: anchorInput ? anchorInput.mapToItem(pane, 0, 0).x - 6 : 0
        y: anchorInput ? anchorInput.mapToItem(pane, 0, anchorInput.height).y + 2 : 0
        Column {
            id: suggestionColumn
            y: 4; width: parent.width
            Repeater {
                model: compose.suggestions
                Rectangle {
                    objectName: "mailSuggestion_" + index
                    width: parent.width; height: 44
                    color: index === compose.highlight ? MailTheme.checked : MailTheme.white
                    Row {
                        x: 10; anchors.verticalCenter: parent.verticalCenter; spacing: 8
                        MailAvatar { address: modelData; size: 28; anchors.verticalCenter: parent.verticalCenter }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            Text { textFormat: Text.PlainText; text: modelData.display; color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 13 }
                            Text { textFormat: Text.PlainText; visible: modelData.name.trim().length > 0; text: modelData.email; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 11 }
                        }
                    }
                    HoverHandler { onHoveredChanged: if (hovered) compose.hover(index) }
                    TapHandler { onTapped: compose.pick(index) }
                }
            }
        }
    }
}
