import QtQuick
import Tarvo.UiKit
import Tarvo.ChatKit
// One row of the chat list: the day label when a new day starts, then the row's drawing
// (`content`, chosen per row kind by the list), its highlight, hover toolbar, menu gestures and
// swipe to reply, placed on the sender's side.
Item {
    id: d
    required property int index
    // The row's fields (the model's roles); a drawing reads them from this delegate as its `row`.
    required property string rowId
    required property string kind
    required property string authorId
    required property date createdAt
    required property string status
    required property string text
    required property string source
    required property string fileName
    required property var fileBytes
    required property string mimeType
    required property var metadata
    required property bool isMine
    required property string dayLabel
    required property bool joinsPrevious
    required property bool joinsNext
    required property bool textJoinsPrevious
    required property bool textJoinsNext
    required property string html
    required property int jumboSize
    required property string timeText
    required property string fileSizeText
    required property var reactions
    required property var replyTo
    required property var forwarded
    required property var imageSources
    required property bool isAgentRow
    required property int rowIndex
    property var chat
    property Component content: null
    // "system" and "centered" rows stand alone in the middle; "post" is a channel post card;
    // "wide" is a desktop row; anything else is a bubble on the sender's side.
    readonly property string layout: kind === "system" ? "system"
        : metadata.centered_row === true ? "centered"
        : chat.channelPosts || metadata.threadPost === true ? "post"
        : chat.isDesktop && !chat.peopleChat && kind === "text" && !isAgentRow ? "wide"
        : "bubble"
    readonly property bool mine: isMine
    readonly property bool highlighted: chat.highlightedId.length > 0 && layout !== "system" && layout !== "centered"
        && (rowId === chat.highlightedId || rowId.startsWith(chat.highlightedId + ":"))
    readonly property real sideNear: chat.isDesktop ? 24 : 12
    readonly property real sideFar: chat.isDesktop ? 64 : 48
    readonly property real available: width - sideNear - sideFar
    readonly property real bubbleMax: chat.isDesktop ? Math.min(available, (width - 2 * sideNear) * 0.75) : available
    objectName: "row_" + rowId
    // A screen reader reads a row by what it says, or by the file it carries.
    Accessible.role: Accessible.ListItem
    Accessible.name: text.length > 0 ? text : fileName
    width: ListView.view ? ListView.view.width : 400
    // The list places a row again once the rows have stopped moving (ChatWidget.rowMoved).
    height: column.height + chat.layoutNudge
    onYChanged: chat.rowMoved()
    // A deleted row fades out by itself: the list gives up its own fade when it lays its rows
    // out again meanwhile, and would leave the row drawn over its neighbour.
    // Gone, it takes no presses; refilled with another message, it shows and takes them again.
    ListView.onRemove: leaving.restart()
    ListView.onReused: {
        leaving.stop()
        opacity = 1
        enabled = true
    }
    NumberAnimation { id: leaving; target: d; property: "opacity"; to: 0; duration: 250; onFinished: d.enabled = false }
    z: hover.shown ? 10 : 0
    // The list reuses rows for other messages as it scrolls: a new message starts with no swipe
    // and no toolbar.
    onRowIdChanged: {
        place.offset = 0
        hover.reset()
    }

    Column {
        id: column
        width: d.width
        topPadding: d.textJoinsPrevious ? 1 : 4
        bottomPadding: d.textJoinsNext ? 1 : 4
        Loader {
            objectName: "dayLabel"
            active: d.dayLabel.length > 0
            width: d.width
            sourceComponent: d.chat.peopleChat ? pillDay : lineDay
        }
        Rectangle {
            id: highlight
            width: d.width
            height: place.height
            color: d.highlighted ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.12) : Theme.transparent
            Behavior on color { ColorAnimation { duration: 400 } }
            SwipeToReply {
                id: place
                objectName: "rowSwipe"
                width: d.width
                height: hover.height + 4
                replyAction: d.layout === "bubble" && d.chat.replyActionOf ? d.chat.replyActionOf(d) : null
                HoverActions {
                    id: hover
                    objectName: "rowHover"
                    row: d
                    toolbar: d.chat.isDesktop && (d.layout === "bubble" || d.layout === "wide") ? d.chat.hoverToolbar : null
                    placement: d.layout === "wide" ? "rowEnd" : d.mine ? "overStart" : "overEnd"
                    x: d.layout === "bubble" ? (d.mine ? d.width - d.sideNear - width : d.sideNear)
                       : d.layout === "post" && d.chat.isDesktop && d.chat.channelPosts ? d.width * 0.2
                       : d.layout === "wide" ? d.sideNear
                       : (d.width - width) / 2
                    width: d.layout === "bubble" ? Math.min(d.bubbleMax, loader.item ? loader.item.implicitWidth : 0)
                         : d.layout === "post" ? (d.chat.isDesktop && d.chat.channelPosts ? d.width * 0.6 : d.width - 2 * d.sideNear)
                         : d.layout === "wide" ? d.width - 2 * d.sideNear
                         : Math.min(d.width - 2 * d.sideNear, loader.item ? loader.item.implicitWidth : 0)
                    height: loader.item ? loader.item.implicitHeight : 0
                    Loader {
                        id: loader
                        width: hover.width
                        sourceComponent: d.layout === "post" ? d.chat.postDrawing : d.content
                        onLoaded: {
                            item.row = Qt.binding(() => d)
                            if (("chat" in item)) item.chat = d.chat
                            if (("maxWidth" in item)) item.maxWidth = Qt.binding(() => d.bubbleMax)
                            if (("showTail" in item)) item.showTail = Qt.binding(() => !d.textJoinsNext && !d.chat.isDesktop)
                        }
                    }
                    // A long press or (desktop) a right click opens the message's menu.
                    TapHandler {
                        enabled: d.chat.messageMenuAction !== null && d.layout !== "system" && d.layout !== "centered"
                        acceptedButtons: Qt.LeftButton
                        onLongPressed: d.chat.messageMenuAction(d, hover.mapToItem(null, point.position.x, point.position.y))
                    }
                    TapHandler {
                        enabled: d.chat.isDesktop && d.chat.messageMenuAction !== null && d.layout !== "system" && d.layout !== "centered"
                        acceptedButtons: Qt.RightButton
                        acceptedDevices: PointerDevice.Mouse
                        onPressedChanged: if (pressed) d.chat.messageMenuAction(d, hover.mapToItem(null, point.position.x, point.position.y))
                    }
                }
                Loader {
                    objectName: "rowAccessory"
                    active: d.chat.rowAccessory !== null && d.layout === "bubble"
                    sourceComponent: d.chat.rowAccessory
                    anchors.verticalCenter: hover.verticalCenter
                    x: d.mine ? hover.x - width - 8 : hover.x + hover.width + 8
                    onLoaded: item.row = Qt.binding(() => d)
                }
            }
        }
    }
    Component {
        id: pillDay
        Item {
            height: 34
            Rectangle {
                anchors.centerIn: parent
                width: pillText.implicitWidth + 20; height: 24; radius: 12
                color: d.chat.isDesktop ? Theme.surface : Theme.veil
                Text { id: pillText; textFormat: Text.PlainText; objectName: "dayLabelText"; anchors.centerIn: parent; text: d.dayLabel; font.pixelSize: 12; color: Theme.textSecondary }
            }
        }
    }
    Component {
        id: lineDay
        Item {
            height: 34
            Rectangle { anchors.verticalCenter: parent.verticalCenter; x: d.sideNear; width: (parent.width - lineText.implicitWidth) / 2 - d.sideNear - 10; height: 1; color: Theme.divider }
            Text { id: lineText; textFormat: Text.PlainText; objectName: "dayLabelText"; anchors.centerIn: parent; text: d.dayLabel; font.pixelSize: 12; font.bold: d.chat.isDesktop; color: Theme.textSecondary }
            Rectangle { anchors.verticalCenter: parent.verticalCenter; anchors.right: parent.right; anchors.rightMargin: d.sideNear; width: (parent.width - lineText.implicitWidth) / 2 - d.sideNear - 10; height: 1; color: Theme.divider }
        }
    }
}
