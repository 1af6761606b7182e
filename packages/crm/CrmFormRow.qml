import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// One labelled row of the new-opportunity form: a 120-wide label (a red " *" when required, red
// and bold while a required value is missing) and the control, or a tappable value ("…" when
// there is none).
Item {
    id: row
    property string label
    property bool required: false
    property bool missing: false
    property string value
    property bool tappable: false
    property bool showValue: tappable
    default property alias control: holder.data
    signal tapped()
    width: parent ? parent.width : 0
    height: Math.max(ScreenUtil.r(44), holder.childrenRect.height + ScreenUtil.r(16))
    Text {
        id: labelText
        anchors.verticalCenter: parent.verticalCenter
        width: ScreenUtil.r(120) - ScreenUtil.r(8)
        elide: Text.ElideRight; maximumLineCount: 1
        textFormat: Text.StyledText
        text: (row.missing ? "<b>" : "") + row.label.replace(/&/g, "&amp;").replace(/</g, "&lt;") + (row.missing ? "</b>" : "") + (row.required ? "<font color=\"" + CrmColors.red + "\"><b> *</b></font>" : "")
        font: MiniAppText.body(14); color: row.missing ? CrmColors.red : MiniAppText.grey
    }
    Item {
        id: holder
        x: ScreenUtil.r(120); width: row.width - x
        height: childrenRect.height
        anchors.verticalCenter: parent.verticalCenter
        Text {
            visible: row.showValue
            width: parent.width
            text: row.value.length > 0 ? row.value : "…"; textFormat: Text.PlainText; elide: Text.ElideRight
            font: row.value.length > 0 ? MiniAppText.rowTitle(500) : MiniAppText.body(14)
            color: row.value.length > 0 ? MiniAppText.dark : MiniAppText.grey
        }
    }
    CrmTapArea { visible: row.tappable; name: row.label; onTapped: row.tapped() }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.divider }
}
