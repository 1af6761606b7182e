import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// A page's navigation bar: a bouncing back capsule at the left (or a custom left control inside
// `backWidgetPadding`), the middle row (`middleWidget`, then the title) inset 16 from each side
// when the bar has no control at all and 70 otherwise, and a right control (`rightWidget`, else
// `rightButton`). The title shrinks from its style's size down to 12, in whole steps, over at most
// three lines.
Rectangle {
    id: bar
    objectName: "simpleNavBar"
    property string titleKey
    property bool showBack: true
    property var onPressBackButton: null
    property Component backWidget: null
    property var backWidgetPadding: ({ left: 16, right: 16, top: 12, bottom: 12 })
    property Component middleWidget: null
    property var textStyle: undefined
    property color textColor: Theme.transparent
    property int titleAlign: Text.AlignHCenter
    property Component rightWidget: null
    property Component rightButton: null
    property color backgroundColorNavBar: Theme.transparent
    property real navBarHeight: ScreenUtil.h(60)
    property bool showBottomLine: false
    readonly property Component rightComponent: rightWidget !== null ? rightWidget : rightButton
    readonly property bool hasControl: showBack || backWidget !== null || rightComponent !== null
    readonly property real middleInset: hasControl ? 70 : 16
    width: parent ? parent.width : 0
    height: navBarHeight
    color: backgroundColorNavBar.a > 0 ? backgroundColorNavBar : Theme.navBar

    function back() { if (onPressBackButton) onPressBackButton(); else Router.pop() }

    BouncingWidget {
        objectName: "navBarBack"
        visible: bar.showBack
        x: 16; y: 12
        width: 36; height: bar.height - 24
        Accessible.name: I18n.t("back") + I18n.refresh
        onPressed: bar.back()
        Rectangle {
            width: 36; height: bar.height - 24; radius: height / 2; color: Theme.navBarBack
            AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "arrowBack"; color: Theme.navBarArrow }
        }
    }
    Item {
        objectName: "navBarBackWidget"
        visible: !bar.showBack && bar.backWidget !== null
        x: 0; anchors.verticalCenter: parent.verticalCenter
        width: backLoader.width + bar.backWidgetPadding.left + bar.backWidgetPadding.right
        height: backLoader.height + bar.backWidgetPadding.top + bar.backWidgetPadding.bottom
        Loader {
            id: backLoader
            x: bar.backWidgetPadding.left; y: bar.backWidgetPadding.top
            sourceComponent: bar.showBack ? null : bar.backWidget
        }
        MouseArea { anchors.fill: parent; onClicked: bar.back() }
    }
    // The middle row is only as wide as its content, centred in the space the inset leaves.
    Row {
        id: middle
        objectName: "navBarMiddle"
        readonly property real room: Math.max(0, bar.width - 2 * bar.middleInset)
        visible: bar.middleWidget !== null || bar.titleKey.length > 0
        x: bar.middleInset + (bar.titleAlign === Text.AlignLeft ? 0
           : bar.titleAlign === Text.AlignRight ? room - width : (room - width) / 2)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        Loader {
            id: middleLoader
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.middleWidget
        }
        Text {
            id: title
            textFormat: Text.PlainText
            objectName: "navBarTitle"
            Accessible.role: Accessible.Heading; Accessible.name: text
            visible: bar.titleKey.length > 0
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, middle.room - middleLoader.width)
            height: Math.min(implicitHeight, bar.height)
            text: I18n.t(bar.titleKey) + I18n.refresh
            font: bar.textStyle !== undefined ? bar.textStyle : TextStyles.medium(Theme.fontSubtitle)
            color: bar.textColor.a > 0 ? bar.textColor : (bar.backgroundColorNavBar.a > 0 ? Theme.textPrimary : Theme.textInk)
            horizontalAlignment: bar.titleAlign
            wrapMode: Text.Wrap; maximumLineCount: 3
            fontSizeMode: Text.Fit; minimumPixelSize: Math.round(TextStyles.size(12))
        }
    }
    Loader {
        anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
        sourceComponent: bar.rightComponent
    }
    Rectangle {
        visible: bar.showBottomLine
        anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.navBarLine
    }
}
