import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A record's tag chips ({label, background, foreground}) and a "+ Tag" box; a tap on either asks
// to pick the tags. While a tag save runs a spinner stands in for the box and nothing reacts.
Flow {
    id: editor
    objectName: "crmTagsEditor"
    property var tags: []
    property bool busy: false
    signal pick()
    width: parent ? parent.width : 0
    spacing: ScreenUtil.r(6)
    Repeater {
        model: editor.tags || []
        delegate: MiniAppChip {
            required property var modelData
            label: modelData.label; tint: ({ background: modelData.background, foreground: modelData.foreground })
            CrmTapArea { enabled: !editor.busy; name: modelData.label; onTapped: editor.pick() }
        }
    }
    LoadingIndicatorWidget { visible: editor.busy; radius: ScreenUtil.r(7); color: CrmColors.accent }
    MiniAppDashedBox {
        visible: !editor.busy
        width: tagText.width + ScreenUtil.r(20); height: ScreenUtil.r(24)
        Text { id: tagText; anchors.centerIn: parent; text: "+ Tag"; font: MiniAppText.tiny(700); color: CrmColors.accent }
        CrmTapArea { name: "Add tag"; onTapped: editor.pick() }
    }
}
