import QtQuick
import Tarvo.UiKit
Rectangle {
    id: bar
    property string title
    property var backCallback: null
    property real topInset: 0
    width: parent ? parent.width : 0
    height: topInset + ScreenUtil.r(56)
    color: Theme.surface
    AppNavBarBackButton { id: back; x: ScreenUtil.r(16); y: bar.topInset + (ScreenUtil.r(56) - height) / 2; onBack: bar.backCallback }
    Text {
        textFormat: Text.PlainText
        objectName: "miniAppDetailTitle"
        anchors.left: back.right; anchors.leftMargin: ScreenUtil.r(12); anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(16)
        y: bar.topInset + (ScreenUtil.r(56) - height) / 2
        text: bar.title; elide: Text.ElideRight; maximumLineCount: 1
        font: TextStyles.bold(Theme.fontTitle); color: MiniAppText.detailTitle
    }
}
