import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Conversation
import Tarvo.ChatKit
// The emoji picker: a 328 by 248 grid of 96 emoji, eight to a row, opened above its anchor and kept
// inside the window. `ask(anchor, answer)` opens it; `answer` gets the chosen emoji, or null when it
// was dismissed (a click outside, Escape).
Popup {
    id: popup
    objectName: "emojiPicker"
    property var answer: null
    width: 328
    height: 248
    padding: 0
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    parent: Overlay.overlay

    function ask(anchor, done) {
        answer = done
        const overlay = Overlay.overlay
        const p = anchor.mapToItem(overlay, 0, 0)
        x = Math.max(0, Math.min(p.x, (overlay ? overlay.width : p.x + width) - width))
        y = Math.max(0, p.y - 256)
        open()
    }
    function give(value) {
        const done = answer
        answer = null
        if (done) done(value)
    }
    function choose(emoji) {
        give(emoji)
        close()
    }
    onClosed: give(null)

    background: Rectangle { radius: Theme.radiusM; color: Theme.surface; border.color: Theme.divider }
    // The grid is made while the popup is open only: the toolbar of every row the pointer passes
    // holds a picker. Its cells show the shared emoji pictures, which are drawn once per emoji and
    // size, where a colour emoji font decodes its bitmap again at every layout.
    contentItem: Item {
        Loader {
            anchors.fill: parent
            active: popup.visible
            sourceComponent: GridView {
                id: grid
                objectName: "emojiGrid"
                clip: true
                cellWidth: 40; cellHeight: 40
                leftMargin: 4; topMargin: 4
                model: ChatComponents.emojiGrid
                boundsBehavior: Flickable.StopAtBounds
                delegate: Rectangle {
                    id: cell
                    required property string modelData
                    required property int index
                    objectName: "emoji_" + index
                    width: 40; height: 40; radius: Theme.radiusS
                    color: cellArea.containsMouse ? Theme.surfaceAlt : Theme.transparent
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData
                    Accessible.onPressAction: popup.choose(modelData)
                    EmojiText { anchors.centerIn: parent; text: cell.modelData; pixelSize: 22 }
                    MouseArea { id: cellArea; anchors.fill: parent; hoverEnabled: true; onClicked: popup.choose(cell.modelData) }
                }
            }
        }
    }
}
