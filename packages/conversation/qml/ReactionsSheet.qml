import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// Who reacted to a message: one chip per reaction with its count, and below it the people of the
// chosen one, the member first. It shows the reactions it was opened with; only the chosen chip
// changes.
Item {
    id: sheet
    objectName: "reactionsSheet"
    property string routeName
    property bool inDesktopDialog: false
    property var reactions: []       // [{emoji, count, me, users: [{id, name}]}]
    property string initialEmoji
    property string mySsoId
    property string emoji: initialEmoji
    readonly property int chosen: ChatComponents.chosenReaction(reactions, emoji)
    readonly property var people: ChatComponents.reactionPeople(reactions, chosen, mySsoId)
    implicitHeight: Math.min(Window.height * 0.6, column.height + peopleList.contentHeight + 16)

    Column {
        id: column
        width: parent.width
        topPadding: sheet.inDesktopDialog ? 12 : 8
        spacing: 8
        Rectangle {
            objectName: "sheetHandle"
            visible: !sheet.inDesktopDialog
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 4; radius: 2; color: Theme.borderStrong
        }
        Flickable {
            x: 16; width: parent.width - 32; height: 40
            contentWidth: chips.width
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Row {
                id: chips
                spacing: 8
                Repeater {
                    model: sheet.reactions
                    delegate: Rectangle {
                        id: chip
                        required property var modelData
                        required property int index
                        readonly property bool isChosen: index === sheet.chosen
                        objectName: "reactionChip_" + index
                        width: chipRow.implicitWidth + 24; height: 36; radius: 18
                        color: isChosen ? Theme.accent : Theme.surfaceChip
                        Accessible.role: Accessible.PageTab
                        Accessible.name: modelData.emoji + " " + modelData.count
                        Accessible.selected: isChosen
                        Accessible.onPressAction: sheet.emoji = modelData.emoji
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 6
                            Text { textFormat: Text.PlainText; text: chip.modelData.emoji; font.pixelSize: 16; font.family: "Noto Color Emoji"; anchors.verticalCenter: parent.verticalCenter }
                            Text { textFormat: Text.PlainText; objectName: "reactionCount_" + chip.index; text: chip.modelData.count; font: TextStyles.medium(Theme.fontBody); color: chip.isChosen ? Theme.textOnAccent : Theme.textPrimary; anchors.verticalCenter: parent.verticalCenter }
                        }
                        MouseArea { anchors.fill: parent; onClicked: sheet.emoji = chip.modelData.emoji }
                    }
                }
            }
        }
        Rectangle { width: parent.width; height: 1; color: Theme.divider }
    }
    // The people scroll under the chips once the sheet has reached its height. Kept by id: the
    // rows of people who stay are kept when another chip is chosen.
    ListView {
        id: peopleList
        objectName: "reactionPeople"
        anchors { top: column.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 8 }
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        model: VariantRowsModel { key: "id"; rows: sheet.people }
        delegate: Item {
            id: person
            required property var row
            objectName: "reactionPerson_" + row.id
            width: peopleList.width; height: 48
            Accessible.role: Accessible.StaticText
            Accessible.name: row.label
            UserAvatarWidget {
                x: 16; anchors.verticalCenter: parent.verticalCenter
                size: 36; fontSize: Theme.fontCaption
                name: person.row.avatar
            }
            Text {
                textFormat: Text.PlainText
                x: 64; width: parent.width - x - 16; anchors.verticalCenter: parent.verticalCenter
                text: person.row.label; elide: Text.ElideRight; maximumLineCount: 1
                font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
            }
        }
    }
}
