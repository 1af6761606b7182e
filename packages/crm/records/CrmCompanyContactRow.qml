import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A contact of a company: avatar, name, job title and phone (else e-mail), "Primary" for its main
// contact and a chevron; a tap opens the contact.
Item {
    id: row
    property var contact: ({})
    property bool last: false
    signal tapped()
    width: parent ? parent.width : 0
    height: ScreenUtil.r(58)
    CrmPhotoAvatar { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; size: 36; name: row.contact.name || ""; colorKey: row.contact.colorKey || "" }
    Column {
        x: ScreenUtil.r(60); width: parent.width - x - ScreenUtil.r(36) - (primaryChip.visible ? primaryChip.width + ScreenUtil.r(8) : 0)
        anchors.verticalCenter: parent.verticalCenter
        spacing: ScreenUtil.r(2)
        Text { width: parent.width; elide: Text.ElideRight; maximumLineCount: 1; text: row.contact.name || ""; textFormat: Text.PlainText; font: MiniAppText.rowTitle(700); color: MiniAppText.dark }
        Text { visible: text.length > 0; width: parent.width; elide: Text.ElideRight; maximumLineCount: 1; text: row.contact.second || ""; textFormat: Text.PlainText; font: MiniAppText.small(); color: MiniAppText.grey }
    }
    MiniAppChip { id: primaryChip; visible: row.contact.primary === true; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(36); anchors.verticalCenter: parent.verticalCenter; label: "Primary"; tint: MiniAppTints.green }
    AppIcon { anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "chevronRightThin"; color: MiniAppText.grey }
    Rectangle { visible: !row.last; anchors.bottom: parent.bottom; x: ScreenUtil.r(14); width: parent.width - 2 * x; height: 1; color: MiniAppText.divider }
    CrmTapArea { name: row.contact.name || ""; onTapped: row.tapped() }
}
