import QtQuick
import Tarvo.UiKit
import Tarvo.ChatKit
// A message's formatted text (rich text built and escaped in C++). Links open through ChatKit
// (http and https only); a tappable mention reports its member. Each text is laid out once, by a
// plain text item, which leaves taps outside links to the bubble around it. On the desktop the
// text can be selected with the pointer: while the pointer is over it (or a selection is held)
// an editable copy lies over it, so the list builds the heavy editor for one row, not for every
// row it scrolls past.
Item {
    id: message
    objectName: "messageText"
    property string html
    property var mentionTapAction: null
    property bool selectable: false
    property int fontSize: 16
    property color color: Theme.chatText
    // The editable copy holds a selection or the focus, so it stays when the pointer leaves.
    property bool held: false
    // The width the text needs unwrapped (a bubble is no wider than its text).
    implicitWidth: shown.implicitWidth
    implicitHeight: shown.implicitHeight

    function activate(link) {
        if (link.startsWith("mention:")) {
            if (message.mentionTapAction) message.mentionTapAction(decodeURIComponent(link.substring(8)))
        } else {
            ChatKit.openLink(link)
        }
    }
    Text {
        id: shown
        width: message.width
        textFormat: Text.RichText
        text: message.html
        wrapMode: Text.Wrap
        color: message.color
        font.pixelSize: message.fontSize
        // Hidden under the editable copy, which draws the same text in the same place.
        opacity: selecting.item ? 0 : 1
        onLinkActivated: (link) => message.activate(link)
        HoverHandler { cursorShape: shown.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }
    // On the whole text, so the copy laid over it keeps the pointer counted as over the text.
    HoverHandler { id: pointer; enabled: message.selectable }
    Loader {
        id: selecting
        width: message.width
        active: message.selectable && (pointer.hovered || message.held)
        sourceComponent: TextEdit {
            objectName: "selectableText"
            width: message.width
            textFormat: TextEdit.RichText
            text: message.html
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: message.color
            font.pixelSize: message.fontSize
            onLinkActivated: (link) => message.activate(link)
            onSelectedTextChanged: message.held = selectedText.length > 0 || activeFocus
            onActiveFocusChanged: message.held = selectedText.length > 0 || activeFocus
            HoverHandler { cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor }
        }
    }
}
