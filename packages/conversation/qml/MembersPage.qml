import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// The members of a group or channel: the invite row, the count, and one row per member (the member
// first, then owners, admins and the rest) with its role chip; owners and admins may remove others
// (never an owner) after a confirmation.
PickerFrame {
    id: page
    objectName: "membersPage"
    property string routeName
    property bool inDesktopDialog: false
    property string conversationId
    property string kind
    property string myRole
    property var members: []
    titleKey: "members_key"
    onCloseRequested: Router.pop()

    MembersController {
        id: controller
        conversationId: page.conversationId
        myRole: page.myRole
        initialMembers: page.members
    }

    Flickable {
        anchors.fill: parent
        clip: true
        contentHeight: column.height + 16
        Column {
            id: column
            x: 16; width: parent.width - 32; spacing: 12; topPadding: 8
            Rectangle {
                objectName: "inviteRow"
                width: parent.width; height: 56; radius: Theme.radiusL; color: Theme.surface
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("invite_members") + I18n.refresh
                Accessible.onPressAction: controller.invite()
                Rectangle {
                    x: 12; anchors.verticalCenter: parent.verticalCenter
                    width: 36; height: 36; radius: 18; color: Theme.accentWash
                    AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "profileAdd"; color: Theme.accent }
                }
                Text { x: 60; anchors.verticalCenter: parent.verticalCenter; width: parent.width - x - 40; elide: Text.ElideRight; text: I18n.t("invite_members") + I18n.refresh; font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.accent }
                AppIcon {
                    objectName: "inviteChevron"
                    anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter
                    width: 18; height: 18; name: "chevronRightThin"; color: Theme.iconMuted
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: controller.invite() }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "membersCount"
                text: I18n.ta("members_count", [controller.members.length]) + I18n.refresh
                font: TextStyles.bold(Theme.fontSmall); color: Theme.textMuted
            }
            LoadingIndicatorWidget { visible: controller.isLoading && controller.members.length === 0; anchors.horizontalCenter: parent.horizontalCenter }
            Text {
                objectName: "noMembers"
                visible: !controller.isLoading && controller.members.length === 0
                width: parent.width; topPadding: 32; bottomPadding: 32
                horizontalAlignment: Text.AlignHCenter
                text: I18n.t("no_members_found") + I18n.refresh
                font: TextStyles.regular(Theme.fontBodyLarge); color: Theme.textMuted
            }
            Rectangle {
                visible: controller.members.length > 0
                width: parent.width; height: memberRows.height; radius: Theme.radiusL; color: Theme.surface; clip: true
                Column {
                    id: memberRows
                    width: parent.width
                    Repeater {
                        // By member: a page that arrives, or a member removed, keeps the rows shown.
                        model: VariantRowsModel { key: "ssoId"; rows: controller.members }
                        Item {
                            id: memberRow
                            required property var row
                            required property int index
                            objectName: "member_" + row.ssoId
                            width: memberRows.width; height: 60
                            Accessible.role: Accessible.ListItem
                            Accessible.name: memberRow.row.name
                            Rectangle { visible: memberRow.index > 0; x: 64; width: parent.width - x; height: 1; color: Theme.dividerRow }
                            UserAvatarWidget { id: avatar; x: 12; anchors.verticalCenter: parent.verticalCenter; size: 40; fontSize: 14; name: memberRow.row.name; photoUrl: memberRow.row.photoUrl }
                            Column {
                                x: 64; width: parent.width - x - 120; anchors.verticalCenter: parent.verticalCenter
                                Text { textFormat: Text.PlainText; width: parent.width; text: memberRow.row.name; elide: Text.ElideRight; font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.textPrimary }
                                Text { textFormat: Text.PlainText; visible: memberRow.row.email.length > 0 && memberRow.row.email !== memberRow.row.name; width: parent.width; text: memberRow.row.email; elide: Text.ElideRight; font: TextStyles.regular(Theme.fontSmall); color: Theme.textMuted }
                            }
                            Row {
                                anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                Rectangle {
                                    readonly property string key: memberRow.row.isMe ? "you_key" : memberRow.row.role === "owner" ? "owner" : memberRow.row.role === "admin" ? "admin_key" : ""
                                    visible: key.length > 0
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: chip.implicitWidth + 16; height: 22; radius: 11; color: Theme.accentWash
                                    Text { id: chip; textFormat: Text.PlainText; anchors.centerIn: parent; text: parent.key.length > 0 ? I18n.t(parent.key) + I18n.refresh : ""; font: TextStyles.medium(Theme.fontCaption); color: Theme.accent }
                                }
                                AppIcon {
                                    objectName: "removeMember"
                                    visible: controller.canRemove(memberRow.row.ssoId)
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 18; height: 18; name: "closeThin"; color: Theme.textSecondary
                                    Accessible.role: Accessible.Button
                                    Accessible.name: I18n.t(page.kind === "channel" ? "remove_from_channel" : "remove_from_group") + I18n.refresh
                                    Accessible.onPressAction: controller.confirmRemove(memberRow.row.ssoId)
                                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: controller.confirmRemove(memberRow.row.ssoId) }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
