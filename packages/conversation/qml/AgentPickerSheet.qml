import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// The sheet on which the member picks the AI agent of a new agent chat. The agents come once per
// showing from the agent directory; a tap closes the sheet, then starts the chat through the
// directory. Nothing goes back to the opener.
Item {
    id: sheet
    objectName: "agentPickerSheet"
    property string routeName
    property bool inDesktopDialog: false
    readonly property real maxHeight: (Window.window ? Window.window.height : 800) * 0.75
    implicitWidth: 460
    implicitHeight: Math.min(maxHeight, header.y + header.height + states.height + agentList.contentHeight + 16)

    AgentPicker { id: picker }

    function choose(agentId) {
        Router.pop()
        picker.choose(agentId)
    }

    Rectangle {
        objectName: "sheetHandle"
        visible: !sheet.inDesktopDialog
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8; width: 40; height: 4; radius: 2; color: Theme.borderStrong
    }
    Item {
        id: header
        y: sheet.inDesktopDialog ? 8 : 16
        width: parent.width; height: 48
        Text {
            x: 20; anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 72
            text: I18n.t("choose_agent") + I18n.refresh
            elide: Text.ElideRight
            font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
            Accessible.role: Accessible.Heading; Accessible.name: text
        }
        AppIcon {
            objectName: "agentPickerClose"
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            width: 24; height: 24; name: "closeSquare"; color: Theme.textSecondary
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("close") + I18n.refresh
            Accessible.onPressAction: Router.pop()
            MouseArea { anchors.fill: parent; anchors.margins: -6; onClicked: Router.pop() }
        }
    }
    Item {
        id: states
        anchors { top: header.bottom; left: parent.left; right: parent.right }
        height: loadingState.height + emptyState.height
        Item {
            id: loadingState
            objectName: "agentPickerLoading"
            visible: picker.loading
            width: parent.width; height: visible ? 30 + 64 : 0
            LoadingIndicatorWidget { anchors.centerIn: parent; radius: 15 }
        }
        Text {
            id: emptyState
            objectName: "agentPickerEmpty"
            visible: !picker.loading && picker.agents.length === 0
            width: parent.width; height: visible ? implicitHeight + 64 : 0
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            text: I18n.t("no_agents") + I18n.refresh
            font: TextStyles.regular(15); color: Theme.textSecondary
            Accessible.role: Accessible.StaticText; Accessible.name: text
        }
    }
    // The agents scroll under the header once the sheet has reached its height; rows are kept by
    // the agent's id, so a second answer of the directory does not rebuild the ones that stay.
    ListView {
        id: agentList
        objectName: "agentPickerList"
        anchors { top: states.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 16 }
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        model: VariantRowsModel { key: "id"; rows: picker.loading ? [] : picker.agents }
        delegate: Rectangle {
            id: agentRow
            required property var row
            readonly property var modelData: row
            objectName: "agentOption_" + modelData.id
            x: 8; width: agentList.width - 16; height: 60; radius: Theme.radiusM
            color: press.pressed ? Theme.surfaceAlt : Theme.transparent
            Accessible.role: Accessible.Button
            Accessible.name: modelData.name
            Accessible.onPressAction: sheet.choose(modelData.id)
            UserAvatarWidget {
                id: avatar
                x: 12; anchors.verticalCenter: parent.verticalCenter
                size: 40; fontSize: 14
                name: agentRow.modelData.name
                photoUrl: agentRow.modelData.avatarUrl
            }
            Column {
                x: avatar.x + avatar.width + 12
                width: agentRow.width - x - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    objectName: "agentOptionName"
                    width: parent.width
                    text: agentRow.modelData.name
                    elide: Text.ElideRight; maximumLineCount: 1
                    font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "agentOptionDescription"
                    visible: agentRow.modelData.description.length > 0
                    width: parent.width
                    text: agentRow.modelData.description
                    elide: Text.ElideRight; maximumLineCount: 1
                    font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                }
            }
            MouseArea { id: press; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: sheet.choose(agentRow.modelData.id) }
        }
    }
}
