import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// The header row of bottom sheets: an optional left control, a back button, a right control and a
// close (or, with `onMore`, a more) button around a centred title. Back runs `onBack` and then
// goes back; close goes back; more runs `onMore` and stays.
Item {
    id: bar
    objectName: "toolbar"
    property Component leftWidget: null
    property bool showBackButton: false
    property string titleKey
    property Component rightWidget: null
    property bool showCloseButton: false
    property var onMore: null
    property var onBack: null
    // The pictures of the back and close buttons, for a sheet that draws them otherwise.
    property string backIcon: "arrowBack"
    property string closeIcon: "closeSquareOption"
    // Everything at the end when there is nothing at the start (a lone close button included).
    readonly property bool alignEnd: (rightWidget !== null || showCloseButton) && leftWidget === null && !showBackButton
    width: parent ? parent.width : 360
    height: Math.max(40, row.height)

    function back() { if (onBack) onBack(); Router.pop() }
    function pressRight() { if (onMore) onMore(); else Router.pop() }

    Text {
        textFormat: Text.PlainText
        objectName: "toolbarTitle"
        visible: bar.titleKey.length > 0
        x: 80; width: bar.width - 160
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: I18n.t(bar.titleKey) + I18n.refresh
        font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary; elide: Text.ElideRight
    }
    Row {
        id: row
        x: 20; width: bar.width - 40
        anchors.verticalCenter: parent.verticalCenter
        layoutDirection: Qt.LeftToRight
        readonly property real used: (left.active ? left.width : 0) + (backButton.visible ? backButton.width : 0)
                                     + (rightSlot.active ? rightSlot.width : 0) + (closeButton.visible ? closeButton.width : 0)
        readonly property int count: (left.active ? 1 : 0) + (backButton.visible ? 1 : 0) + (rightSlot.active ? 1 : 0) + (closeButton.visible ? 1 : 0)
        spacing: bar.alignEnd || count < 2 ? 8 : (width - used) / (count - 1)
        Item { width: bar.alignEnd ? row.width - row.used - row.count * 8 : 0; height: 1; visible: bar.alignEnd }
        Loader { id: left; active: bar.leftWidget !== null; sourceComponent: bar.leftWidget; anchors.verticalCenter: parent.verticalCenter }
        BouncingWidget {
            id: backButton
            objectName: "toolbarBack"
            visible: bar.showBackButton
            width: 24; height: 24
            anchors.verticalCenter: parent.verticalCenter
            onPressed: bar.back()
            Accessible.name: I18n.t("back") + I18n.refresh
            Rectangle { width: 24; height: 24; radius: Theme.radiusS; color: Theme.transparent; border.width: 1; border.color: Theme.textHint
                AppIcon { x: 3; y: 3; width: 18; height: 18; name: bar.backIcon; color: Theme.textHint } }
        }
        Loader { id: rightSlot; active: bar.rightWidget !== null; sourceComponent: bar.rightWidget; anchors.verticalCenter: parent.verticalCenter }
        BouncingWidget {
            id: closeButton
            objectName: "toolbarClose"
            visible: bar.showCloseButton
            width: 24; height: 24
            anchors.verticalCenter: parent.verticalCenter
            onPressed: bar.pressRight()
            Accessible.name: I18n.t(bar.onMore ? "more" : "close") + I18n.refresh
            AppIcon { objectName: "toolbarCloseIcon"; width: 24; height: 24; name: bar.onMore ? "moreSquare" : bar.closeIcon }
        }
    }
}
