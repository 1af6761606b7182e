import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// One record of a list: its avatar, title and subtitle, an optional chip and two square actions
// (green and tappable when the record has what they need, grey and inert otherwise).
Item {
    id: row
    property var entry: ({})
    signal opened()
    signal action(string name)
    objectName: "crmRecordRow_" + (entry.kind || "") + "_" + (entry.id || 0)
    height: ScreenUtil.r(64)
    CrmTapArea { name: row.entry.title || ""; onTapped: row.opened() }
    CrmPhotoAvatar {
        id: face
        x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
        size: 42
        name: row.entry.avatar ? row.entry.avatar.name : ""
        colorKey: row.entry.avatar ? row.entry.avatar.colorKey : ""
        photoUrl: row.entry.avatar ? row.entry.avatar.photo : ""
        square: row.entry.avatar ? row.entry.avatar.square === true : false
    }
    Column {
        x: face.x + face.width + ScreenUtil.r(12)
        width: actions.x - x - ScreenUtil.r(8) - (chip.visible ? chip.width + ScreenUtil.r(8) : 0)
        anchors.verticalCenter: parent.verticalCenter
        spacing: ScreenUtil.r(2)
        Text { width: parent.width; text: row.entry.title || ""; textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1; font: MiniAppText.rowTitle(600); color: MiniAppText.dark }
        Text { visible: text.length > 0; width: parent.width; text: row.entry.subtitle || ""; textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1; font: MiniAppText.small(); color: MiniAppText.grey }
    }
    // Made only for the records that have one (leads): people and companies go without.
    Loader {
        id: chip
        active: !!row.entry.chip
        visible: active
        anchors.right: actions.left; anchors.rightMargin: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter
        sourceComponent: MiniAppChip {
            label: row.entry.chip ? row.entry.chip.label : ""
            tint: row.entry.chip ? ({ background: row.entry.chip.background, foreground: row.entry.chip.foreground }) : ({ background: CrmColors.paleGrey, foreground: CrmColors.slate })
        }
    }
    // A record has two actions (call and WhatsApp, or call and e-mail): two plain buttons, not a
    // repeater over the list, which would cost a long list about as much as the rest of its rows.
    component ActionButton: Rectangle {
        property var entry: ({})
        property string action
        signal tapped()
        readonly property bool enabledAction: action === "email" ? (entry.email || "").length > 0 : (entry.phone || "").length > 0
        visible: action.length > 0
        width: ScreenUtil.r(34); height: width; radius: ScreenUtil.r(10)
        color: Theme.surface; border.width: 1; border.color: CrmColors.border
        AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(16); height: width; name: parent.action === "call" ? "phoneIcon" : (parent.action === "whatsapp" ? "message" : "mailIcon"); color: parent.enabledAction ? CrmColors.accent : CrmColors.fallback }
        CrmTapArea { enabled: parent.enabledAction; name: (parent.action === "call" ? "Call" : (parent.action === "whatsapp" ? "WhatsApp" : "E-mail")) + " " + (parent.entry.title || ""); onTapped: parent.tapped() }
    }
    Row {
        id: actions
        anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter
        spacing: ScreenUtil.r(6)
        ActionButton { entry: row.entry; action: (row.entry.actions || [])[0] || ""; onTapped: row.action(action) }
        ActionButton { entry: row.entry; action: (row.entry.actions || [])[1] || ""; onTapped: row.action(action) }
    }
    Rectangle { anchors.bottom: parent.bottom; x: ScreenUtil.r(14); width: parent.width - x; height: 1; color: MiniAppText.divider }
}
