import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
import Tarvo.Conversation
// A poll message as a card: the question, one row per option with its votes, its share of all votes
// and a bar, the voters, and for the poll's author a close button. It keeps nothing: a tap hands the
// member's whole new choice to `voteAction`, the close button calls `closeAction`, and the card is
// drawn again from the poll the conversation view then holds.
Rectangle {
    id: card
    objectName: "pollCard"
    property var row: ChatKit.emptyRow
    property var poll: null              // the row's "poll" value
    property bool canClose: false
    property var voteAction: null        // (optionIds)
    property var closeAction: null       // ()
    readonly property var view: poll ? ChatComponents.pollView(poll, canClose) : ({})
    readonly property bool closed: view.closed === true
    // Columns place their children when the scene is next polished; the list lays out before
    // that and a reversed list does not follow a row that grows later. So the card's height is
    // made final as soon as it is built.
    function settle() {
        for (let i = 0; i < options.count; ++i) {
            const row = options.itemAt(i)
            if (row) row.settle()
        }
        headerRow.forceLayout()
        meta.forceLayout()
        column.forceLayout()
    }
    Component.onCompleted: settle()
    onViewChanged: settle()
    implicitWidth: 400
    implicitHeight: column.height + 24
    radius: Theme.radiusL
    color: Theme.surface
    border.color: Theme.border
    Accessible.role: Accessible.Grouping
    Accessible.name: view.question || ""

    Column {
        id: column
        // Laid out at the card's own width until the list gives it one, so that its first height
        // is already the final one (a reversed list does not follow a row that shrinks later).
        x: 14; y: 12; width: (card.width > 0 ? card.width : card.implicitWidth) - 28
        onWidthChanged: card.settle()
        spacing: 8
        Row {
            id: headerRow
            spacing: 6
            AppIcon { width: 16; height: 16; name: "chart"; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
            Text {
                textFormat: Text.PlainText
                objectName: "pollHeader"
                text: I18n.t(card.view.headerKey || "poll") + I18n.refresh
                font: TextStyles.medium(Theme.fontCaption); color: Theme.accent
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "pollQuestion"
            width: parent.width; wrapMode: Text.Wrap
            text: card.view.question || ""
            font: TextStyles.bold(Theme.fontBodyLarge); color: Theme.textPrimary
        }
        Text {
            objectName: "pollHint"
            visible: card.view.showHint === true
            text: I18n.t("poll_multiple_hint") + I18n.refresh
            font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
        }
        // Kept by option id: a vote that changes the shares moves the kept bars to their new
        // lengths instead of building them again at the end.
        Repeater {
            id: options
            model: VariantRowsModel { key: "id"; rows: card.view.options || [] }
            delegate: Item {
                id: option
                required property var row
                objectName: "pollOption_" + option.row.id
                width: column.width
                height: optionColumn.height + 8
                Accessible.role: Accessible.Button
                Accessible.name: option.row.text
                Accessible.checkable: true
                Accessible.checked: option.row.chosen
                Accessible.onPressAction: option.tap()
                function settle() { optionColumn.forceLayout() }
                function tap() {
                    if (card.closed || !card.voteAction) return
                    card.voteAction(ChatComponents.nextChoice(card.poll, option.row.id))
                }
                Rectangle {
                    anchors.fill: parent; radius: Theme.radiusS
                    color: optionArea.containsMouse && !card.closed ? Theme.surfaceAlt : Theme.transparent
                }
                Column {
                    id: optionColumn
                    y: 4; width: parent.width
                    spacing: 6
                    Item {
                        width: parent.width
                        height: Math.max(mark.height, optionText.height)
                        Rectangle {
                            id: mark
                            objectName: "pollMark"
                            width: 18; height: 18
                            radius: card.view.multiple ? 4 : 9
                            color: option.row.chosen ? Theme.accent : Theme.surface
                            border.color: option.row.chosen ? Theme.accent : Theme.borderStrong
                            Behavior on color { ColorAnimation { duration: 150 } }
                            AppIcon {
                                visible: option.row.chosen
                                anchors.centerIn: parent; width: 12; height: 12
                                name: "simpleCheckMark"; color: Theme.textOnAccent
                            }
                        }
                        Text {
                            id: optionText
                            textFormat: Text.PlainText
                            x: 26; width: parent.width - x - countText.width - 8
                            wrapMode: Text.Wrap
                            text: option.row.text
                            font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
                        }
                        Text {
                            id: countText
                            textFormat: Text.PlainText
                            objectName: "pollCount"
                            anchors.right: parent.right
                            text: option.row.countText
                            font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                        }
                    }
                    Rectangle {
                        width: parent.width; height: 6; radius: 3
                        color: Theme.neutral
                        Rectangle {
                            id: bar
                            objectName: "pollBar"
                            height: parent.height; radius: 3
                            width: parent.width * option.row.share
                            color: Theme.accent
                            opacity: option.row.chosen ? 1 : 0.45
                            Behavior on width { enabled: bar.ready; NumberAnimation { duration: 250 } }
                            property bool ready: false
                            Component.onCompleted: ready = true
                        }
                    }
                }
                MouseArea {
                    id: optionArea
                    anchors.fill: parent
                    enabled: !card.closed
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: option.tap()
                }
                ToolTip.visible: optionArea.containsMouse && option.row.tooltip.length > 0
                ToolTip.text: option.row.tooltip
                ToolTip.delay: 500
            }
        }
        Item {
            width: parent.width
            height: Math.max(voters.height, closeButton.visible ? closeButton.height : 0)
            Text {
                id: voters
                textFormat: Text.PlainText
                objectName: "pollVoters"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                anchors.verticalCenter: parent.verticalCenter
                text: card.view.votersText || ""
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
            }
            Text {
                id: closeButton
                objectName: "pollClose"
                visible: card.view.showClose === true
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("poll_close") + I18n.refresh
                font: TextStyles.medium(Theme.fontCaption); color: Theme.accent
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: if (card.closeAction) card.closeAction()
                MouseArea {
                    anchors.fill: parent; anchors.margins: -6
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (card.closeAction) card.closeAction()
                }
            }
        }
        MessageMeta {
            id: meta
            anchors.right: parent.right
            metadata: card.row ? card.row.metadata : ({})
            timeText: card.row ? card.row.timeText : ""
            isSentByMe: card.row ? card.row.isMine : false
            status: card.row ? card.row.status : ""
        }
    }
}
