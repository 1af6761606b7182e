import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// The contact or company linked to a record: avatar or icon, label, the name ("None linked" when
// there is none), a second line, and a spinner while it is being changed, else "Add" or a chevron.
// The row opens what is linked; "Add" and the chevron pick another (or none).
Item {
    id: row
    property var link: ({})
    property bool last: false
    signal tapped()
    signal changeTapped()
    objectName: "crmLinkRow_" + (link.which || "")
    width: parent ? parent.width : 0
    height: ScreenUtil.r(64)
    readonly property bool named: (link.name || "").length > 0
    MiniAppAvatar {
        visible: row.link.avatar !== undefined
        x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
        size: ScreenUtil.r(38); fontSize: 13
        text: row.link.avatar ? row.link.avatar.initials : ""; backgroundColor: row.link.avatar ? row.link.avatar.color : Theme.avatar
    }
    MiniAppTintedIcon {
        visible: row.link.avatar === undefined
        x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
        size: 38; icon: row.link.which === "company" ? "building4" : "person"
        tint: ({ background: CrmColors.paleGrey, foreground: CrmColors.slate })
    }
    Column {
        x: ScreenUtil.r(64); width: parent.width - x - ScreenUtil.r(70)
        anchors.verticalCenter: parent.verticalCenter
        spacing: ScreenUtil.r(2)
        Text { textFormat: Text.PlainText; text: row.link.label || ""; font: MiniAppText.small(); color: MiniAppText.grey }
        Text { width: parent.width; elide: Text.ElideRight; maximumLineCount: 1; text: row.named ? row.link.name : "None linked"; textFormat: Text.PlainText; font: row.named ? MiniAppText.rowTitle(600) : MiniAppText.body(14); color: row.named ? MiniAppText.dark : MiniAppText.grey }
        Text { visible: (row.link.second || "").length > 0; text: row.link.second || ""; textFormat: Text.PlainText; font: MiniAppText.small(); color: MiniAppText.grey }
    }
    LoadingIndicatorWidget { visible: row.link.busy === true; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; radius: ScreenUtil.r(8); color: CrmColors.accent }
    Text { visible: row.link.busy !== true && !row.named; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: "Add"; font: MiniAppText.small(700); color: CrmColors.accent }
    AppIcon { visible: row.link.busy !== true && row.named; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "chevronRightThin"; color: MiniAppText.grey }
    Rectangle { visible: !row.last; anchors.bottom: parent.bottom; x: ScreenUtil.r(14); width: parent.width - 2 * x; height: 1; color: MiniAppText.divider }
    CrmTapArea { name: row.link.label || ""; enabled: row.link.busy !== true; onTapped: row.tapped() }
    Item {
        visible: row.link.busy !== true
        anchors.right: parent.right; width: ScreenUtil.r(56); height: parent.height
        CrmTapArea { name: (row.named ? "Change " : "Add ") + (row.link.label || "").toLowerCase(); onTapped: row.changeTapped() }
    }
}
