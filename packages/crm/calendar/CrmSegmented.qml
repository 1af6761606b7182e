import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// Equal segments on a track; the selected one white with a bold dark label.
Rectangle {
    id: seg
    property var labels: []
    property int selectedIndex: 0
    property color trackColor: CrmColors.paleGrey
    property real fontSize: 13
    signal selected(int index)
    height: ScreenUtil.r(40); radius: ScreenUtil.r(12)
    color: trackColor
    Row {
        x: ScreenUtil.r(3); y: ScreenUtil.r(3)
        Repeater {
            model: seg.labels
            Rectangle {
                required property string modelData
                required property int index
                readonly property bool on: index === seg.selectedIndex
                objectName: seg.objectName + "_" + index
                width: (seg.width - ScreenUtil.r(6)) / seg.labels.length; height: seg.height - ScreenUtil.r(6)
                radius: ScreenUtil.r(10)
                color: on ? CrmColors.white : Theme.transparent
                Behavior on color { ColorAnimation { duration: 150 } }
                Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: modelData; font.pixelSize: ScreenUtil.r(seg.fontSize); font.weight: parent.on ? Font.Bold : Font.Normal; color: parent.on ? MiniAppText.dark : MiniAppText.grey }
                CrmTapArea { name: modelData; role: Accessible.RadioButton; onTapped: seg.selected(index) }
            }
        }
    }
}
