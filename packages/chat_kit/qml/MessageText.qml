import QtQuick
import Tarvo.UiKit
import Tarvo.ChatKit
// A message's formatted text (rich text built and escaped in C++). Links open through ChatKit
// (http and https only); a tappable mention reports its member. On the desktop the text can be
// selected with the pointer; elsewhere it is a plain text item, which leaves taps outside links
// to the bubble around it.
Item {
    id: message
    objectName: "messageText"
    property string html
    property var mentionTapAction: null
    property bool selectable: false
    property int fontSize: 16
    property color color: Theme.chatText
    // The width the text needs unwrapped (a bubble is no wider than its text).
    implicitWidth: natural.implicitWidth
    implicitHeight: shown.item ? shown.item.implicitHeight : 0

    function activate(link) {
        if (link.startsWith("mention:")) {
            if (message.mentionTapAction) message.mentionTapAction(decodeURIComponent(link.substring(8)))
        } else {
            ChatKit.openLink(link)
        }
    }
    Text { id: natural; visible: false; textFormat: Text.RichText; text: message.html; font.pixelSize: message.fontSize }
    Loader {
        id: shown
        width: message.width
        sourceComponent: message.selectable ? selectableText : plainText
    }
    Component {
        id: plainText
        Text {
            width: message.width
            textFormat: Text.RichText
            text: message.html
            wrapMode: Text.Wrap
            color: message.color
            font.pixelSize: message.fontSize
            onLinkActivated: (link) => message.activate(link)
            HoverHandler { cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor }
        }
    }
    Component {
        id: selectableText
        TextEdit {
            width: message.width
            textFormat: TextEdit.RichText
            text: message.html
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: message.color
            font.pixelSize: message.fontSize
            onLinkActivated: (link) => message.activate(link)
            HoverHandler { cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor }
        }
    }
}
