import QtQuick
import Tarvo.UiKit
import Tarvo.Hrm
// A labelled box that opens a picker: the value (or the grey placeholder when there is none) on
// one line and a chevron. `value` undefined means none; the empty text is shown as it is.
Column {
    id: field
    property string label
    property var value: undefined
    property string placeholder
    property bool clearable: false
    signal tapped()
    signal cleared()
    readonly property bool hasValue: value !== undefined && value !== null
    width: parent ? parent.width : 300
    spacing: ScreenUtil.r(6)
    bottomPadding: ScreenUtil.r(12)
    Text { textFormat: Text.PlainText; text: field.label; font: MiniAppText.small(600); color: HrmColors.dark }
    Rectangle {
        objectName: "hrmSheetFieldBox"
        width: parent.width; height: ScreenUtil.r(46)
        // Held down, the box darkens a little: the press shows where it lands.
        radius: ScreenUtil.r(12); color: boxTap.pressed ? HrmColors.chipGrey : HrmColors.card
        Behavior on color { ColorAnimation { duration: 120 } }
        border.width: 1; border.color: HrmColors.border
        Text {
            objectName: "hrmSheetFieldValue"
            x: ScreenUtil.r(12); width: parent.width - ScreenUtil.r(48)
            anchors.verticalCenter: parent.verticalCenter
            text: field.hasValue ? field.value : field.placeholder
            textFormat: Text.PlainText
            font: MiniAppText.body(); color: field.hasValue ? HrmColors.dark : HrmColors.grey
            elide: Text.ElideRight; maximumLineCount: 1
        }
        HrmTapArea { id: boxTap; name: field.label; onTapped: field.tapped() }
        AppIcon {
            visible: !(field.clearable && field.hasValue)
            anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter
            width: ScreenUtil.r(16); height: width; name: "chevronDown"; color: HrmColors.grey
        }
        Item {
            visible: field.clearable && field.hasValue
            anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
            width: ScreenUtil.r(40); height: parent.height
            AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(14); height: width; name: "closeX"; color: HrmColors.grey }
            HrmTapArea { name: "Clear " + field.label; onTapped: field.cleared() }
        }
    }
}
