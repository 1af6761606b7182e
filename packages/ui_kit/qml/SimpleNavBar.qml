import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// A page's navigation bar: a back pill at the left (or a custom left control), the title block in
// the middle (32 from each side with no control at all, else 140), and an optional right control.
Rectangle {
    id: bar
    objectName: "simpleNavBar"
    property string titleKey
    property bool showBack: true
    property var onPressBackButton: null
    property Component backWidget: null
    property Component rightWidget: null
    property color backgroundColorNavBar: Theme.transparent
    property color textColor: Theme.transparent
    property real navBarHeight: ScreenUtil.h(60)
    property bool showBottomLine: false
    readonly property bool hasControl: showBack || backWidget !== null || rightWidget !== null
    width: parent ? parent.width : 0
    height: navBarHeight
    color: backgroundColorNavBar.a > 0 ? backgroundColorNavBar : Theme.surfaceNavBar

    function back() { if (onPressBackButton) onPressBackButton(); else Router.pop() }

    Rectangle {
        objectName: "navBarBack"
        visible: bar.showBack
        x: 16; anchors.verticalCenter: parent.verticalCenter
        height: bar.height - 24; width: 36; radius: height / 2; color: Theme.neutral
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("back") + I18n.refresh
        Accessible.onPressAction: bar.back()
        AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "arrowBack"; color: Theme.textSecondary }
        MouseArea { anchors.fill: parent; onClicked: bar.back() }
    }
    Loader {
        visible: !bar.showBack && bar.backWidget !== null
        x: 16; anchors.verticalCenter: parent.verticalCenter
        sourceComponent: bar.showBack ? null : bar.backWidget
        MouseArea { anchors.fill: parent; onClicked: bar.back() }
    }
    Text {
        id: title
        textFormat: Text.PlainText
        objectName: "navBarTitle"
        Accessible.role: Accessible.Heading; Accessible.name: text
        visible: bar.titleKey.length > 0
        readonly property real margin: bar.hasControl ? 140 : 32
        x: margin; width: bar.width - 2 * margin
        anchors.verticalCenter: parent.verticalCenter
        text: I18n.t(bar.titleKey) + I18n.refresh
        font: TextStyles.medium(Theme.fontSubtitle)
        color: bar.textColor.a > 0 ? bar.textColor : (bar.backgroundColorNavBar.a > 0 ? Theme.textPrimary : Theme.textInk)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap; maximumLineCount: 3
        fontSizeMode: Text.Fit; minimumPixelSize: 12 * 0.8
        height: Math.min(implicitHeight, bar.height)
    }
    Loader {
        anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
        sourceComponent: bar.rightWidget
    }
    Rectangle {
        visible: bar.showBottomLine
        anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.borderField
    }
}
