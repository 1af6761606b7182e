import QtQuick
import Tarvo.UiKit
Item {
    id: root
    property string title
    property int count: 0
    property string linkLabel: "See all"
    property var linkCallback: null
    implicitHeight: titleText.height + 2 * ScreenUtil.r(14) + 1
    width: parent ? parent.width : 0
    Text {
        textFormat: Text.PlainText
        id: titleText; objectName: "miniAppCardTitleText"
        Accessible.role: Accessible.Heading; Accessible.name: text + " " + String(root.count)
        x: ScreenUtil.r(14); y: ScreenUtil.r(14)
        text: root.title; font: MiniAppText.cardTitle(); color: MiniAppText.dark
    }
    Text {
        textFormat: Text.PlainText
        objectName: "miniAppCardTitleCount"
        anchors.left: titleText.right; anchors.leftMargin: ScreenUtil.r(8); anchors.baseline: titleText.baseline
        text: String(root.count); font: TextStyles.medium(Theme.fontBody); color: MiniAppText.grey
    }
    Text {
        textFormat: Text.PlainText
        objectName: "miniAppCardTitleLink"
        anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.baseline: titleText.baseline
        text: root.linkLabel; font: TextStyles.bold(Theme.fontBody); color: MiniAppText.accent
        Accessible.role: Accessible.Link; Accessible.name: text
        Accessible.onPressAction: if (root.linkCallback) root.linkCallback()
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: if (root.linkCallback) root.linkCallback() }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.border }
}
