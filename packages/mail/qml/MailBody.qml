import QtQuick
import Tarvo.Mail

// A message body: plain paragraphs or HTML drawn by the rich-text engine, with the quoted earlier
// message folded behind "Show quoted text". Pictures from the web wait behind a bar until the
// member shows them for this message, or for every message of its sender.
Column {
    id: bodyView
    property MailPageModel page
    property var message: ({})
    property bool showQuote: false
    // Shown for this message on request; a remembered sender's mails show them at once.
    property bool remoteAsked: false
    readonly property bool remoteShown: remoteAsked || message.picturesAllowed === true
    readonly property int held: (mainBody.item && mainBody.item.held ? mainBody.item.held : 0)
                                + (foldedBody.item && foldedBody.item.held ? foldedBody.item.held : 0)
    spacing: 10

    component Paragraphs: Column {
        id: paragraphs
        property var items: []
        spacing: 10
        width: parent ? parent.width : 0
        Repeater {
            model: paragraphs.items
            TextEdit {
                width: paragraphs.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: modelData
                color: MailTheme.text
                font.family: MailTheme.family; font.pixelSize: 13
            }
        }
    }
    component Html: TextEdit {
        id: html
        property string source
        readonly property int held: rich.held
        width: parent ? parent.width : 0
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        color: MailTheme.text
        font.family: MailTheme.family; font.pixelSize: 13
        // Read by screen readers as the body's text.
        Accessible.role: Accessible.EditableText
        Accessible.name: "Message body"
        onLinkActivated: link => MailRichText.openLink(link)
        // The document is handed over once the TextEdit has set itself up, which empties it.
        MailRichText { id: rich; html: html.source; remoteShown: bodyView.remoteShown }
        Component.onCompleted: rich.document = html.textDocument
        HoverHandler { cursorShape: html.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor }
    }

    Rectangle {
        objectName: "mailPicturesBar"
        visible: bodyView.held > 0 && !bodyView.remoteShown
        width: parent.width
        height: visible ? barRow.implicitHeight + 16 : 0
        radius: 6
        color: MailTheme.pageGrey
        border.color: MailTheme.border
        Row {
            id: barRow
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            MailIcon { name: "picture"; size: 16; color: MailTheme.muted; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Pictures from the web are hidden"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 13
            }
            MailOutlinedButton {
                objectName: "mailPicturesShow"
                anchors.verticalCenter: parent.verticalCenter
                label: "Show"
                onClicked: bodyView.remoteAsked = true
            }
            MailOutlinedButton {
                objectName: "mailPicturesAlways"
                visible: bodyView.page !== null && (bodyView.message.from ? bodyView.message.from.email || "" : "").length > 0
                anchors.verticalCenter: parent.verticalCenter
                label: "Always show from this sender"
                onClicked: { bodyView.remoteAsked = true; bodyView.page.alwaysShowPicturesFrom(bodyView.message.id) }
            }
        }
    }
    Loader {
        id: mainBody
        width: parent.width
        sourceComponent: bodyView.message.isHtml ? htmlMain : plainMain
        Component { id: plainMain; Paragraphs { objectName: "mailPlainBody"; items: bodyView.message.main || [] } }
        Component { id: htmlMain; Html { objectName: "mailHtmlBody"; source: bodyView.message.main || "" } }
    }
    Row {
        objectName: "mailQuoteToggle"
        visible: bodyView.message.hasFold === true
        spacing: 4
        Accessible.role: Accessible.Button
        Accessible.name: label.text
        MailIcon { name: "dots"; size: 14; anchors.verticalCenter: parent.verticalCenter }
        Text {
            id: label
            textFormat: Text.PlainText
            text: bodyView.showQuote ? "Hide quoted text" : "Show quoted text"
            color: MailTheme.muted
            font.family: MailTheme.family; font.pixelSize: 12
        }
        TapHandler { onTapped: bodyView.showQuote = !bodyView.showQuote }
    }
    Loader {
        id: foldedBody
        width: parent.width
        active: bodyView.showQuote && bodyView.message.hasFold === true
        visible: active
        sourceComponent: bodyView.message.isHtml ? htmlFolded : plainFolded
        Component { id: plainFolded; Paragraphs { objectName: "mailQuoted"; items: bodyView.message.folded || [] } }
        Component { id: htmlFolded; Html { objectName: "mailQuoted"; source: bodyView.message.folded || "" } }
    }
}
