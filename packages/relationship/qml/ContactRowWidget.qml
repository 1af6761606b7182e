import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One contact of a reminder or recent list: the avatar, the name, the job title (or the phone) and
// a chevron; a press runs `onTap`.
Item {
    id: row
    objectName: "contactRow"
    property var contact: ({})
    property var onTap: null
    implicitHeight: ScreenUtil.h(60)
    Accessible.role: Accessible.Button
    Accessible.name: row.contact.name || ""
    Accessible.onPressAction: if (row.onTap) row.onTap()

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: ScreenUtil.w(12)
        spacing: ScreenUtil.w(12)
        UserAvatarWidget {
            anchors.verticalCenter: parent.verticalCenter
            size: ScreenUtil.h(40)
            name: row.contact.name || ""
            photoUrl: row.contact.photo || ""
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - ScreenUtil.w(100)
            Text {
                objectName: "contactRowName"
                width: parent.width; elide: Text.ElideRight
                text: row.contact.name || "-"
                font: TextStyles.medium(Theme.fontBody); color: Theme.textInk
            }
            Text {
                width: parent.width; elide: Text.ElideRight
                visible: text.length > 0
                text: row.contact.jobTitle || row.contact.phone || ""
                font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
            }
        }
    }
    AppIcon {
        anchors.right: parent.right; anchors.rightMargin: ScreenUtil.w(12)
        anchors.verticalCenter: parent.verticalCenter
        width: 16; height: 16; name: "chevronRightThin"; color: Theme.iconMuted
    }
    Rectangle { anchors.bottom: parent.bottom; x: ScreenUtil.w(64); width: parent.width - x; height: 1; color: Theme.divider }
    MouseArea { anchors.fill: parent; onClicked: if (row.onTap) row.onTap() }
}
