import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The forwarded label and the quoted message above a message's text; a quote with a sequence
// number is tappable.
Column {
    id: block
    property var forwarded: null
    property var replyTo: null
    property var quoteTapAction: null
    spacing: 4
    visible: !!forwarded || !!replyTo
    Row {
        objectName: "forwardedLabel"
        visible: !!block.forwarded
        spacing: 4
        readonly property string sender: block.forwarded ? block.forwarded.senderName.trim() : ""
        Accessible.role: Accessible.StaticText
        Accessible.name: (sender.length > 0 ? I18n.t("forwarded_from") + " " + sender : I18n.t("forwarded")) + I18n.refresh
        // A forward arrow: the curve up from below into the arrow head pointing right.
        LineIcon {
            objectName: "forwardedIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: 13; height: 13
            color: Theme.accent
            strokes: "M15 14l5-5-5-5 M20 9H9.5A5.5 5.5 0 0 0 4 14.5V20"
        }
        // The sender's name is the service's text: drawn plain, in bold after the label's words.
        Text {
            id: forwardedWords
            objectName: "forwardedText"
            textFormat: Text.PlainText
            text: I18n.t(parent.sender.length > 0 ? "forwarded_from" : "forwarded") + I18n.refresh
            color: Theme.accent; font.pixelSize: 12; elide: Text.ElideRight
            width: Math.min(implicitWidth, block.width - 17)
        }
        Text {
            id: forwardedName
            objectName: "forwardedName"
            visible: text.length > 0
            textFormat: Text.PlainText
            text: parent.sender
            color: Theme.accent; font.pixelSize: 12; font.bold: true; elide: Text.ElideRight
            width: Math.max(0, Math.min(implicitWidth, block.width - 21 - forwardedWords.width))
        }
    }
    Rectangle {
        objectName: "replyQuote"
        visible: !!block.replyTo
        width: block.width
        height: quoteColumn.height + 8
        radius: 6
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.1)
        readonly property bool tappable: !!block.replyTo && block.replyTo.hasSeq && block.quoteTapAction !== null
        Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
        Accessible.name: block.replyTo ? block.replyTo.text : ""
        Accessible.onPressAction: if (tappable) block.quoteTapAction(block.replyTo.seqValue)
        Rectangle { width: 3; height: parent.height; radius: 1.5; color: Theme.accent }
        Column {
            id: quoteColumn
            x: 10; y: 4; width: parent.width - 14
            Text { textFormat: Text.PlainText; width: parent.width; text: block.replyTo ? block.replyTo.authorName : ""; color: Theme.accent; font.pixelSize: 12; font.weight: Font.DemiBold; elide: Text.ElideRight }
            Text { textFormat: Text.PlainText; width: parent.width; text: block.replyTo ? block.replyTo.text : ""; color: Theme.textSecondary; font.pixelSize: 12; maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight }
        }
        TapHandler {
            enabled: parent.tappable
            onTapped: block.quoteTapAction(block.replyTo.seqValue)
        }
    }
}
