import QtQuick
import Tarvo.UiKit
// The mini-app's top bar: app icon square, the title, the actions and the close button.
Rectangle {
    id: bar
    objectName: "miniAppNavBar"
    property string appIcon
    property color iconSquareColor: Theme.accentMiniApp
    property string title
    property color barColor: Theme.surface
    property var closeCallback: null
    property bool dark: false
    property real topInset: 0
    default property alias actions: actionRow.data
    width: parent ? parent.width : 0
    height: topInset + ScreenUtil.r(56)
    color: barColor
    Row {
        x: ScreenUtil.r(16); y: bar.topInset; height: ScreenUtil.r(56); width: bar.width - 2 * ScreenUtil.r(16)
        spacing: ScreenUtil.r(8)
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: ScreenUtil.r(26); height: width; radius: ScreenUtil.r(8); color: bar.iconSquareColor
            AppIcon { anchors.centerIn: parent; width: parent.width * 0.6; height: width; name: bar.appIcon }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "miniAppNavBarTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - actionRow.width - close.width - 2 * parent.spacing
            text: bar.title; elide: Text.ElideRight; maximumLineCount: 1
            font: TextStyles.bold(17); color: bar.dark ? Theme.textOnAccent : MiniAppText.dark
        }
        Row { id: actionRow; anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(8) }
        MiniAppCloseButton { id: close; anchors.verticalCenter: parent.verticalCenter; dark: bar.dark; callback: bar.closeCallback }
    }
}
