import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// One entry of the stage picker's lists: a colour dot, the name (two lines at most), an optional
// hint under it and a trailing chevron or check; light grey while highlighted.
Rectangle {
    id: item
    property string name
    property color dot: CrmColors.fallback
    property bool bold: false
    property bool highlighted: false
    property bool chevron: false
    property bool check: false
    property string hint
    signal tapped()
    height: Math.max(ScreenUtil.r(44), texts.height + ScreenUtil.r(16))
    color: highlighted ? CrmColors.border : Theme.transparent
    Behavior on color { ColorAnimation { duration: 200 } }
    Rectangle { x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(8); height: width; radius: width / 2; color: item.dot }
    Column {
        id: texts
        x: ScreenUtil.r(28); width: parent.width - x - ScreenUtil.r(30)
        anchors.verticalCenter: parent.verticalCenter
        Text { width: parent.width; text: item.name; textFormat: Text.PlainText; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; font: MiniAppText.small(item.bold ? 700 : 500); color: MiniAppText.dark }
        Text { textFormat: Text.PlainText; visible: item.hint.length > 0; text: item.hint; font: MiniAppText.tiny(600); color: CrmColors.red }
    }
    AppIcon { visible: item.chevron || item.check; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(10); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: item.check ? "expandedCheckmark" : "chevronRightThin"; color: item.check ? CrmColors.accent : MiniAppText.grey }
    CrmTapArea { name: item.name; onTapped: item.tapped() }
}
