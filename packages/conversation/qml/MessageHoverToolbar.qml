import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Conversation
import Tarvo.ChatKit
// The desktop toolbar over a hovered message: four quick reactions and the emoji picker (when the
// member may react), reply and forward (when offered) and the message's menu. A menu or picker it
// opens is handed to the row's `hold`, which keeps the toolbar on screen until it has closed.
Rectangle {
    id: toolbar
    objectName: "messageHoverToolbar"
    property var row: null
    property var hold: null                 // (promise), from the row's hover
    property var myReactions: []            // the member's emoji on the message
    property var reactAction: null          // (emoji); none: no reaction controls
    property var replyAction: null          // ()
    property var forwardAction: null        // ()
    property var moreAction: null           // (window rect, done)
    property bool menuOpen: false
    width: buttons.width + 8
    height: 34
    radius: Theme.radiusS
    color: Theme.surface
    border.color: Theme.divider

    function holding(promise) {
        if (hold) hold(promise)
        return promise
    }
    function openMenu(button) {
        if (!moreAction) return
        const p = button.mapToItem(null, 0, 0)
        menuOpen = true
        const closed = new Promise((resolve) => moreAction(Qt.rect(p.x, p.y, button.width, button.height), resolve))
        holding(closed).then(() => { toolbar.menuOpen = false })
    }
    function openPicker(button) {
        pickerSlot.active = true
        const picker = pickerSlot.item.popup
        const chosen = new Promise((resolve) => picker.ask(button, resolve))
        holding(chosen).then((emoji) => { if (emoji && toolbar.reactAction) toolbar.reactAction(emoji) })
    }

    Row {
        id: buttons
        x: 4; anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Repeater {
            model: toolbar.reactAction ? ChatComponents.toolbarEmoji : []
            delegate: ToolbarButton {
                required property string modelData
                objectName: "toolbarReact_" + modelData
                emoji: modelData
                selected: toolbar.myReactions.indexOf(modelData) >= 0
                tip: selected ? "remove_reaction" : ChatComponents.tooltipKey(modelData)
                onTapped: toolbar.reactAction(modelData)
            }
        }
        ToolbarButton {
            id: addButton
            objectName: "toolbarAddReaction"
            visible: toolbar.reactAction !== null
            icon: "addReaction"
            tip: "add_reaction"
            onTapped: toolbar.openPicker(addButton)
        }
        Rectangle {
            visible: toolbar.reactAction !== null
            width: 1; height: 18; color: Theme.divider
            anchors.verticalCenter: parent.verticalCenter
        }
        ToolbarButton {
            objectName: "toolbarReply"
            visible: toolbar.replyAction !== null
            icon: "replyCurved"
            tip: "reply"
            onTapped: toolbar.replyAction()
        }
        ToolbarButton {
            objectName: "toolbarForward"
            visible: toolbar.forwardAction !== null
            icon: "forwardCurved"
            tip: "forward"
            onTapped: toolbar.forwardAction()
        }
        ToolbarButton {
            id: moreButton
            objectName: "toolbarMore"
            icon: "dotsIcon"
            tip: toolbar.menuOpen ? "" : "more"
            selected: toolbar.menuOpen
            onTapped: toolbar.openMenu(moreButton)
        }
    }

    component ToolbarButton: Rectangle {
        id: button
        property string emoji
        property string icon
        property string tip
        property bool selected: false
        signal tapped()
        width: 28; height: 28; radius: Theme.radiusS
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        color: selected || area.containsMouse ? Theme.surfaceAlt : Theme.transparent
        Accessible.role: Accessible.Button
        Accessible.name: tip.length > 0 ? I18n.t(tip) + I18n.refresh : emoji
        Accessible.onPressAction: button.tapped()
        EmojiText { visible: button.emoji.length > 0; anchors.centerIn: parent; text: button.emoji; pixelSize: 16 }
        AppIcon { visible: button.icon.length > 0; anchors.centerIn: parent; width: 16; height: 16; name: button.icon; color: Theme.textSecondary }
        MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; onClicked: button.tapped() }
        ToolTip.visible: area.containsMouse && button.tip.length > 0
        ToolTip.text: I18n.t(button.tip) + I18n.refresh
        ToolTip.delay: 500
    }

    // Made at the first ask: the list makes a toolbar for every row the pointer passes over.
    Loader {
        id: pickerSlot
        active: false
        sourceComponent: Item {
            readonly property alias popup: picker
            EmojiPickerPopup { id: picker }
        }
    }
}
