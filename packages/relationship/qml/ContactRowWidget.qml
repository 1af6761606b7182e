import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// One contact of a list: the avatar, the name, the phone, a CRM contact's badge
// and the row's action control: "add note" opens the new-interaction sheet, "more" the contact's
// menu. A press elsewhere runs `onTap`.
Item {
    id: row
    objectName: "contactRow"
    property var contact: ({})
    property var onTap: null
    property int actionType: 0   // 0 none, 1 add a note, 2 CRM, 3 the contact's menu
    // The contacts page's sections and search hits draw their rows without the avatar.
    property bool showAvatar: true
    // The avatar's text: the first and the last name two blanks apart, which also picks its colour.
    readonly property string avatarText: (row.contact.firstName || "") + "  " + (row.contact.lastName || "")
    implicitHeight: Math.max(ScreenUtil.h(60), texts.implicitHeight + 16)
    Accessible.role: Accessible.Button
    Accessible.name: row.contact.name || ""
    Accessible.onPressAction: if (row.onTap) row.onTap()

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: ScreenUtil.w(12)
        spacing: row.showAvatar ? 12 : 0
        UserAvatarWidget {
            objectName: "contactRowAvatar"
            visible: row.showAvatar
            anchors.verticalCenter: parent.verticalCenter
            size: row.showAvatar ? 35 : 0
            name: row.avatarText
            photoUrl: row.contact.photo || ""
        }
        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - ScreenUtil.w(100) + (row.showAvatar ? 0 : 47)
            Text {
                textFormat: Text.PlainText
                objectName: "contactRowName"
                width: parent.width; elide: Text.ElideRight
                wrapMode: Text.Wrap; maximumLineCount: 2
                text: row.contact.name || "-"
                font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textInk
            }
            // The phone, red when the address book's number could not be read as one.
            Text {
                textFormat: Text.PlainText
                objectName: "contactRowPhone"
                width: parent.width; elide: Text.ElideRight
                visible: text.length > 0
                text: row.contact.phone || ""
                font: TextStyles.medium(Theme.fontCaption)
                color: row.contact.phoneValid === false ? Theme.danger : Theme.textSecondary
            }
        }
    }
    // A CRM contact's badge, left of the action control.
    Rectangle {
        objectName: "contactRowCrmBadge"
        readonly property bool shown: row.actionType === 2 || row.contact.crm === true
                                      || (row.contact.crmId !== undefined && row.contact.crmId !== null)
        visible: shown
        anchors.right: rowAction.visible ? rowAction.left : parent.right
        anchors.rightMargin: ScreenUtil.w(12)
        anchors.verticalCenter: parent.verticalCenter
        width: crmText.implicitWidth + 16; height: 22; radius: 11
        color: Theme.transparent; border.width: 1; border.color: Theme.warning
        Text { id: crmText; anchors.centerIn: parent; text: I18n.t("crm") + I18n.refresh; font: TextStyles.medium(Theme.fontCaption); color: Theme.warning }
    }
    Rectangle { anchors.bottom: parent.bottom; x: row.showAvatar ? ScreenUtil.w(64) : ScreenUtil.w(12); width: parent.width - x; height: 1; color: Theme.divider }
    MouseArea { anchors.fill: parent; onClicked: if (row.onTap) row.onTap() }
    BouncingWidget {
        id: rowAction
        objectName: "contactRowAction"
        visible: row.actionType === 1 || row.actionType === 3
        width: row.actionType === 1 ? notePill.width : 24
        height: row.actionType === 1 ? notePill.height : 24
        anchors.right: parent.right; anchors.rightMargin: ScreenUtil.w(12)
        anchors.verticalCenter: parent.verticalCenter
        Accessible.role: Accessible.Button
        Accessible.name: (row.actionType === 1 ? I18n.t("add_note") : I18n.t("more")) + I18n.refresh
        Accessible.onPressAction: rowAction.act()
        onPressed: rowAction.act()
        function act() {
            if (row.actionType === 3) NetworkingPopup.openContactMenu(row.contact, null)
            else if (row.contact.id !== undefined && row.contact.id !== null) NetworkingPopup.openNewInteraction(row.contact.id)
        }
        Rectangle {
            id: notePill
            visible: row.actionType === 1
            height: 30; width: noteRow.width + 20; radius: 15
            color: Theme.transparent; border.color: Theme.borderSoft
            Row {
                id: noteRow
                anchors.centerIn: parent
                spacing: 6
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 14; height: 14; name: "penIcon"; color: Theme.iconMuted }
                Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("add_note") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk }
            }
        }
        AppIcon { visible: row.actionType === 3; width: 24; height: 24; name: "moreSquare"; color: Theme.iconMuted }
    }
}
