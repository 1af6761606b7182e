import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
import Tarvo.Conversation
// A desktop channel's foot: the new-post bar, which opens in place into the post editor's box and
// folds back when the box closes (cancel, Escape or a post). It lies over the bottom of the chat
// list and tells the list, through `chatModel.composerHeight`, how much room it takes: after every
// change of its size, and once more 260 ms after each opening or closing, when the 240 ms
// animations are over.
Item {
    id: widget
    objectName: "desktopNewPost"
    property var chatModel: null
    property string title
    property var images: null
    property var documents: null
    property var mentionComposer: null
    property var addImages: null
    property var onDeleteImg: null
    property var removeDocument: null
    property var send: null
    property var closedAction: null       // () — each time the box folds back into the bar
    property real widthFactor: 0.6
    property bool open: false
    readonly property real reportedHeight: frame.height
    anchors { left: parent ? parent.left : undefined; right: parent ? parent.right : undefined; bottom: parent ? parent.bottom : undefined }
    height: frame.height

    // While the box fades out after a close it stays made but inert; an opening in that time
    // drops it first, so the editor is always new.
    property bool boxLeaving: false

    function setOpen(value) {
        if (value === open) return
        if (value) boxLeaving = false
        else boxLeaving = true
        open = value
        if (value) { barIn.stop(); barOut.restart() } else { barOut.stop(); barIn.restart() }
        if (!value && typeof closedAction === "function") closedAction()
        settle.restart()
    }
    function measure() {
        if (widget.visible && chatModel && frame.height > 0) chatModel.composerHeight = frame.height
    }
    Timer { id: settle; interval: 260; onTriggered: widget.measure() }
    Component.onCompleted: Qt.callLater(measure)

    Item {
        id: frame
        objectName: "desktopNewPostFrame"
        anchors.bottom: parent.bottom
        width: parent.width
        // Free space above and below the content.
        height: content.height + 24
        onHeightChanged: Qt.callLater(widget.measure)
        Item {
            id: content
            anchors { bottom: parent.bottom; bottomMargin: 12; horizontalCenter: parent.horizontalCenter }
            width: parent.width * widget.widthFactor
            height: widget.open && box.item ? box.item.implicitHeight : bar.height
            Behavior on height { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }

            Item {
                id: bar
                objectName: "newPostBar"
                anchors.bottom: parent.bottom
                width: parent.width; height: 44
                // The switch between bar and box: the one coming in eases out and lies on top, the
                // one going eases in; each fades while it slides a quarter of its height.
                z: widget.open ? 0 : 2
                visible: opacity > 0
                transform: Translate { id: barShift }
                ParallelAnimation {
                    id: barOut
                    NumberAnimation { target: bar; property: "opacity"; to: 0; duration: 240; easing.type: Easing.InCubic }
                    NumberAnimation { target: barShift; property: "y"; to: bar.height / 4; duration: 240; easing.type: Easing.InCubic }
                }
                ParallelAnimation {
                    id: barIn
                    NumberAnimation { target: bar; property: "opacity"; from: 0; to: 1; duration: 240; easing.type: Easing.OutCubic }
                    NumberAnimation { target: barShift; property: "y"; from: bar.height / 4; to: 0; duration: 240; easing.type: Easing.OutCubic }
                }
                Rectangle {
                    objectName: "newPostButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: barRow.implicitWidth + 28; height: 40; radius: 20
                    color: Theme.success
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("new_post") + I18n.refresh
                    Accessible.onPressAction: widget.setOpen(true)
                    Row {
                        id: barRow
                        anchors.centerIn: parent; spacing: 8
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: "pen"; color: Theme.textOnAccent }
                        Text { text: I18n.t("new_post") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textOnAccent }
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; enabled: !widget.open; onClicked: widget.setOpen(true) }
                }
            }
            // Made afresh at each opening, so nothing typed survives a close.
            Loader {
                id: box
                active: widget.open || widget.boxLeaving
                anchors.bottom: parent.bottom
                width: parent.width
                height: item ? item.implicitHeight : 0
                z: 1
                enabled: widget.open
                sourceComponent: NewPostSheet {
                    inline: true
                    title: widget.title
                    images: widget.images
                    documents: widget.documents
                    mentionComposer: widget.mentionComposer
                    addImages: widget.addImages
                    onDeleteImg: widget.onDeleteImg
                    removeDocument: widget.removeDocument
                    send: widget.send
                    closeAction: () => widget.setOpen(false)
                    id: boxEditor
                    // Rises into place from a quarter of its height below while it fades in.
                    transform: Translate { id: rise }
                    ParallelAnimation {
                        running: true
                        NumberAnimation { target: boxEditor; property: "opacity"; from: 0; to: 1; duration: 240; easing.type: Easing.OutCubic }
                        NumberAnimation { target: rise; property: "y"; from: boxEditor.implicitHeight / 4; to: 0; duration: 240; easing.type: Easing.OutCubic }
                    }
                    // Sinks and fades away after a close, then the box is dropped.
                    ParallelAnimation {
                        running: !widget.open
                        NumberAnimation { target: boxEditor; property: "opacity"; to: 0; duration: 240; easing.type: Easing.InCubic }
                        NumberAnimation { target: rise; property: "y"; to: boxEditor.implicitHeight / 4; duration: 240; easing.type: Easing.InCubic }
                        onFinished: Qt.callLater(() => { if (!widget.open) widget.boxLeaving = false })
                    }
                }
            }
        }
    }
}
