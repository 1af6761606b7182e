import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// One labelled field of a CRM record page, drawn from its row map {kind, key, icon, label, value,
// busy, chevron, multiline, keyboard, avatar: {initials, color, photo}}: "inline" is edited in
// place, "value" and "person" open their picker on a tap, "switch" saves when flipped, "readonly"
// only shows. While busy a spinner follows the value and taps are ignored. Service texts are plain
// text.
Item {
    id: r
    property var row: ({})
    property var editor: null
    readonly property bool busy: row.busy === true
    readonly property bool tappable: (row.kind === "value" || row.kind === "person") && !busy
    readonly property string shown: row.value === undefined || row.value === null ? "" : String(row.value)
    objectName: "crmFieldRow_" + row.key
    width: parent ? parent.width : 0
    height: Math.max(ScreenUtil.r(44), holder.height + ScreenUtil.r(16))

    AppIcon { id: icon; x: 0; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(18); height: width; name: r.row.icon || ""; color: MiniAppText.grey }
    Text {
        id: label
        x: ScreenUtil.r(28); width: ScreenUtil.r(120) - ScreenUtil.r(8)
        anchors.verticalCenter: parent.verticalCenter
        text: r.row.label || ""; textFormat: Text.PlainText
        elide: Text.ElideRight; maximumLineCount: 1
        font: MiniAppText.body(14); color: MiniAppText.grey
    }
    Item {
        id: holder
        x: ScreenUtil.r(148)
        width: r.width - x - ScreenUtil.r(24)
        height: loader.item ? loader.item.height : ScreenUtil.r(20)
        anchors.verticalCenter: parent.verticalCenter
        Loader {
            id: loader
            width: parent.width
            sourceComponent: r.row.kind === "inline" ? inlineValue
                           : r.row.kind === "switch" ? switchValue
                           : r.row.kind === "person" ? personValue : textValue
        }
    }
    Component {
        id: textValue
        Text {
            objectName: "crmFieldValue_" + r.row.key
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: holder.width
            text: r.shown.trim().length > 0 ? r.shown : "…"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight
            font: r.shown.trim().length > 0 ? MiniAppText.rowTitle(500) : MiniAppText.body(14)
            color: r.shown.trim().length > 0 ? MiniAppText.dark : MiniAppText.grey
        }
    }
    Component {
        id: inlineValue
        CrmInlineText { key: r.row.key; label: r.row.label || ""; text: r.shown; multiline: r.row.multiline === true; keyboard: r.row.keyboard || "text"; editor: r.editor }
    }
    Component {
        id: switchValue
        Item {
            width: holder.width; height: ScreenUtil.r(24)
            TwoStateSwitch {
                id: sw
                objectName: "crmFieldSwitch_" + r.row.key
                anchors.verticalCenter: parent.verticalCenter
                width: ScreenUtil.r(34); height: ScreenUtil.r(20)
                scale: 0.8; transformOrigin: Item.Left
                onColor: CrmColors.accent
                checked: r.row.value === true
                enabled: !r.busy
                Accessible.name: r.row.label || ""
                onSwitched: (value) => { if (r.editor && value !== (r.row.value === true)) r.editor.flip(r.row.key, value) }
                // A flip moves the drawn switch; each new row (the change being saved, then what
                // was stored, also after a refusal that leaves the value as it was) draws its value
                // again.
                Connections { target: r; function onRowChanged() { sw.shownChecked = r.row.value === true } }
            }
        }
    }
    Component {
        id: personValue
        Row {
            spacing: ScreenUtil.r(8)
            height: ScreenUtil.r(26)
            CrmPhotoAvatar {
                objectName: "crmFieldAvatar_" + r.row.key
                visible: r.row.avatar !== undefined
                anchors.verticalCenter: parent.verticalCenter
                size: 26
                initials: r.row.avatar ? r.row.avatar.initials : ""
                backgroundColor: r.row.avatar ? r.row.avatar.color : Theme.avatar
                photoUrl: r.row.avatar ? r.row.avatar.photo || "" : ""
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, holder.width - ScreenUtil.r(34))
                text: r.shown.length > 0 ? r.shown : "…"; textFormat: Text.PlainText
                elide: Text.ElideRight; maximumLineCount: 1
                font: r.shown.length > 0 ? MiniAppText.rowTitle(700) : MiniAppText.body(14)
                color: r.shown.length > 0 ? MiniAppText.dark : MiniAppText.grey
            }
        }
    }
    LoadingIndicatorWidget { visible: r.busy; radius: ScreenUtil.r(8); color: CrmColors.accent; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
    AppIcon { visible: !r.busy && r.row.chevron === true; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "chevronDown"; color: MiniAppText.grey }
    CrmTapArea { z: -1; visible: r.tappable; enabled: r.tappable; name: r.row.label || ""; onTapped: if (r.editor) r.editor.tapField(r.row.key) }
}
