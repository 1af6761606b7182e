import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The members of a conversation as one card: the add row when an add action is given, then one
// row per member in the given order with avatar, name, e-mail (when it says more than the name)
// and the role chip. Nothing at all without members and without an add action.
Item {
    id: list
    objectName: "chatMembersList"
    property var members: []
    property var addAction: null
    readonly property bool shown: members.length > 0 || addAction !== null
    width: parent ? parent.width : 0
    height: shown ? card.height : 0
    visible: shown

    function chipKey(member) {
        if (member.isMe) return "you_key"
        if (member.role === "owner") return "owner"
        if (member.role === "admin") return "admin_key"
        return ""
    }

    Rectangle {
        id: card
        width: parent.width; height: rows.height
        radius: 12; color: Theme.surface; border.color: Theme.borderSoft; clip: true
        Column {
            id: rows
            width: parent.width
            Item {
                objectName: "addMemberRow"
                visible: list.addAction !== null
                width: parent.width; height: visible ? 60 : 0
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("add_member") + I18n.refresh
                Accessible.onPressAction: list.addAction()
                Rectangle {
                    x: 14; anchors.verticalCenter: parent.verticalCenter
                    width: 40; height: 40; radius: 20; color: Theme.accentWash
                    AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "plusIcon"; color: Theme.accent }
                }
                Text {
                    x: 66; width: parent.width - x - 14; anchors.verticalCenter: parent.verticalCenter
                    text: I18n.t("add_member") + I18n.refresh; elide: Text.ElideRight
                    font: TextStyles.medium(16); color: Theme.accent
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: list.addAction() }
            }
            Repeater {
                // By member: a page of members that arrives, or a member who leaves, keeps the rows shown.
                model: VariantRowsModel { key: "ssoId"; rows: list.members }
                Item {
                    id: member
                    required property var row
                    required property int index
                    objectName: "memberRow_" + row.ssoId
                    width: rows.width; height: 60
                    Accessible.role: Accessible.ListItem
                    Accessible.name: member.row.name
                    readonly property string chip: list.chipKey(member.row)
                    Rectangle {
                        objectName: "memberDivider"
                        visible: member.index > 0 || list.addAction !== null
                        x: 66; width: parent.width - x; height: 1; color: Theme.dividerRow
                    }
                    UserAvatarWidget {
                        x: 14; anchors.verticalCenter: parent.verticalCenter
                        size: 40; fontSize: 16; name: member.row.name; photoUrl: member.row.photoUrl
                    }
                    Column {
                        x: 66; anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x - 14 - (chipBox.visible ? chipBox.width + 8 : 0)
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width; text: member.row.name; elide: Text.ElideRight
                            font: TextStyles.medium(16); color: Theme.textPrimary
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "memberEmail"
                            visible: member.row.email.length > 0 && member.row.email !== member.row.name
                            width: parent.width; text: member.row.email; elide: Text.ElideRight
                            font: TextStyles.regular(13.5); color: Theme.textSecondary
                        }
                    }
                    Rectangle {
                        id: chipBox
                        objectName: "roleChip"
                        visible: parent.chip.length > 0
                        anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                        height: 22; radius: 11; width: chipText.implicitWidth + 16; color: Theme.accentWash
                        Text {
                            id: chipText
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: parent.parent.chip.length > 0 ? I18n.t(parent.parent.chip) + I18n.refresh : ""
                            font: TextStyles.bold(12); color: Theme.accent
                        }
                    }
                }
            }
        }
    }
}
