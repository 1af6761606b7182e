import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
import Tarvo.Conversation
// The strip above a conversation's messages that shows one pinned message at a time: its place among
// the pins, a one-line preview, a column of at most four marks and an unpin button. A tap opens the
// shown message and moves on to the next pin, after the last back to the first. Without pins it
// takes no room.
Rectangle {
    id: bar
    objectName: "pinnedBar"
    property var pinned: []          // [{id, preview}], the latest pin first
    property var openAction: null    // (messageId)
    property var unpinAction: null   // (messageId)
    property int index: 0
    readonly property int shownIndex: pinned.length === 0 ? 0 : Math.max(0, Math.min(index, pinned.length - 1))
    readonly property var shown: pinned.length > 0 ? pinned[shownIndex] : null
    readonly property var marks: ChatComponents.pinnedMarks(pinned.length, shownIndex)
    readonly property string label: pinned.length === 1 ? I18n.t("pinned_message") + I18n.refresh
        : I18n.ta("pinned_message_of", [shownIndex + 1, pinned.length]) + I18n.refresh
    visible: pinned.length > 0
    height: visible ? 52 : 0
    color: tapArea.pressed ? Theme.surfacePressed : Theme.surface
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: shown ? shown.preview : ""
    Accessible.onPressAction: open()
    // A shorter list no longer reaching the shown place starts again at the first pin.
    onPinnedChanged: if (index >= pinned.length) index = 0

    function open() {
        if (pinned.length === 0) return
        if (openAction) openAction(shown.id)
        index = (shownIndex + 1) % pinned.length
    }

    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
    MouseArea { id: tapArea; anchors.fill: parent; onClicked: bar.open() }

    Column {
        id: markColumn
        objectName: "pinnedMarks"
        x: 16; width: 3
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        readonly property real total: 32
        Repeater {
            model: bar.marks.count
            delegate: Rectangle {
                required property int index
                objectName: "pinnedMark_" + index
                readonly property bool lit: index === bar.marks.highlighted
                width: 3; radius: 1.5
                height: (markColumn.total - (bar.marks.count - 1) * markColumn.spacing) / bar.marks.count
                color: Theme.accent
                opacity: lit ? 1 : 0.3
            }
        }
    }
    // The shown pin's label and preview. When another pin is shown, its block fades in while it
    // slides up from 30 % of its height below, and the block it replaces does the reverse.
    property int swapDuration: 180
    // What the block shows, kept as it was until another pin is shown.
    property var showing: ({ id: "", label: "", preview: "" })
    function follow() {
        const now = { id: shown ? shown.id : "", label: label, preview: shown ? shown.preview : "" }
        if (texts.ready && now.id !== showing.id && showing.id.length > 0 && now.id.length > 0) {
            leaving.labelText = showing.label
            leaving.previewText = showing.preview
            slideOut.restart()
            slide.restart()
        }
        showing = now
    }
    onLabelChanged: follow()
    onShownChanged: follow()
    Item {
        id: textBlock
        x: 30; width: parent.width - x - 52; height: parent.height
        clip: true
        Column {
            id: leaving
            objectName: "pinnedLeaving"
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            opacity: 0
            property alias labelText: leavingLabel.text
            property alias previewText: leavingPreview.text
            Text {
                id: leavingLabel
                textFormat: Text.PlainText
                width: parent.width; elide: Text.ElideRight
                font: TextStyles.medium(Theme.fontCaption); color: Theme.accent
            }
            Text {
                id: leavingPreview
                textFormat: Text.PlainText
                width: parent.width; elide: Text.ElideRight; maximumLineCount: 1
                font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
            }
            ParallelAnimation {
                id: slideOut
                NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: bar.swapDuration }
                NumberAnimation { target: leaving; property: "anchors.verticalCenterOffset"; from: 0; to: leaving.height * 0.3; duration: bar.swapDuration }
            }
        }
        Column {
            id: texts
            objectName: "pinnedText"
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            property bool ready: false
            Component.onCompleted: { bar.follow(); ready = true }
            ParallelAnimation {
                id: slide
                NumberAnimation { target: texts; property: "opacity"; from: 0; to: 1; duration: bar.swapDuration }
                NumberAnimation { target: texts; property: "anchors.verticalCenterOffset"; from: texts.height * 0.3; to: 0; duration: bar.swapDuration }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "pinnedLabel"
                width: parent.width; elide: Text.ElideRight
                text: bar.label
                font: TextStyles.medium(Theme.fontCaption); color: Theme.accent
            }
            Text {
                textFormat: Text.PlainText
                objectName: "pinnedPreview"
                width: parent.width; elide: Text.ElideRight; maximumLineCount: 1
                text: bar.shown ? bar.shown.preview : ""
                font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
            }
        }
    }
    Item {
        objectName: "pinnedUnpin"
        anchors.right: parent.right; anchors.rightMargin: 8
        width: 40; height: parent.height
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("unpin_message") + I18n.refresh
        Accessible.onPressAction: if (bar.unpinAction && bar.shown) bar.unpinAction(bar.shown.id)
        PinIcon { objectName: "pinnedUnpinIcon"; anchors.centerIn: parent; width: 18; height: 18; color: Theme.textSecondary }
        MouseArea {
            id: unpinArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: if (bar.unpinAction && bar.shown) bar.unpinAction(bar.shown.id)
        }
        ToolTip.visible: unpinArea.containsMouse
        ToolTip.delay: 600
        ToolTip.text: I18n.t("unpin_message") + I18n.refresh
    }
}
