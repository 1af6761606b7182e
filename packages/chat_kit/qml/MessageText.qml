import QtQuick
import Tarvo.UiKit
import Tarvo.ChatKit
// A message's formatted text (rich text built and escaped in C++). Links open through ChatKit
// (http and https only); a tappable mention reports its member.
TextEdit {
    id: text
    objectName: "messageText"
    property string html
    property var mentionTapAction: null
    property bool selectable: false
    property int fontSize: 16
    textFormat: TextEdit.RichText
    text: html
    readOnly: true
    selectByMouse: selectable
    wrapMode: TextEdit.Wrap
    color: Theme.chatText
    font.pixelSize: fontSize
    activeFocusOnPress: selectable
    onLinkActivated: (link) => {
        if (link.startsWith("mention:")) {
            if (text.mentionTapAction) text.mentionTapAction(decodeURIComponent(link.substring(8)))
        } else {
            ChatKit.openLink(link)
        }
    }
    HoverHandler { cursorShape: text.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor }
}
