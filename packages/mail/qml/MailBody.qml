import QtQuick
import Tarvo.Mail

// A message body: plain paragraphs or HTML drawn by the rich-text engine, with the quoted earlier
// message folded behind "Show quoted text".
Column {
    id: bodyView
    property var message: ({})
    property bool showQuote: false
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
                text: modelData
                color: MailTheme.text
                font.family: MailTheme.family; font.pixelSize: 13
            }
        }
    }
    component Html: TextEdit {
        id: html
        property string source
        width: parent ? parent.width : 0
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        color: MailTheme.text
        font.family: MailTheme.family; font.pixelSize: 13
        onLinkActivated: link => MailRichText.openLink(link)
        // The document is handed over once the TextEdit has set itself up, which empties it.
        MailRichText { id: rich; html: html.source }
        Component.onCompleted: rich.document = html.textDocument
        HoverHandler { cursorShape: html.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor }
    }

    Loader {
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
            text: bodyView.showQuote ? "Hide quoted text" : "Show quoted text"
            color: MailTheme.muted
            font.family: MailTheme.family; font.pixelSize: 12
        }
        TapHandler { onTapped: bodyView.showQuote = !bodyView.showQuote }
    }
    Loader {
        width: parent.width
        active: bodyView.showQuote && bodyView.message.hasFold === true
        visible: active
        sourceComponent: bodyView.message.isHtml ? htmlFolded : plainFolded
        Component { id: plainFolded; Paragraphs { objectName: "mailQuoted"; items: bodyView.message.folded || [] } }
        Component { id: htmlFolded; Html { objectName: "mailQuoted"; source: bodyView.message.folded || "" } }
    }
}
