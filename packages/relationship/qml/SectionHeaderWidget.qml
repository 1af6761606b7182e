import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A section's title row with its view-all button (hidden when `empty`); the button is filled when
// `filledStyle` and there is no value text. With `showAddMore` a round button with the two-people icon
// follows it, running `onAddMore`. `sideInset` is the room on either side. `icon` (tinted
// `iconColor`, `iconSize` square) leads the view-all button's label.
Item {
    id: header
    objectName: "sectionHeader"
    property string titleText
    property string valueText
    property bool empty: false
    property bool filledStyle: false
    property var onViewAll: null
    property bool showAddMore: false
    property var onAddMore: null
    property string addMoreNameKey: "groups"
    property string icon
    property color iconColor: Theme.iconMuted
    property real iconSize: 16
    property real sideInset: ScreenUtil.w(20)
    implicitHeight: ScreenUtil.h(48)
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        x: header.sideInset
        text: header.titleText
        font: TextStyles.bold(Theme.fontHeading); color: Theme.textInk
    }
    BouncingWidget {
        id: addMoreButton
        objectName: header.objectName + "AddMore"
        visible: header.showAddMore
        width: 32; height: 32
        anchors.right: parent.right; anchors.rightMargin: header.sideInset
        anchors.verticalCenter: parent.verticalCenter
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t(header.addMoreNameKey) + I18n.refresh
        Accessible.onPressAction: if (header.onAddMore) header.onAddMore()
        onPressed: if (header.onAddMore) header.onAddMore()
        Rectangle {
            anchors.fill: parent; radius: height / 2; color: Theme.accentStrong
            AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "twoPeople"; color: Theme.textOnAccent }
        }
    }
    ButtonWidget {
        objectName: header.objectName + "ViewAll"
        visible: !header.empty
        anchors.right: header.showAddMore ? addMoreButton.left : parent.right
        anchors.rightMargin: header.showAddMore ? ScreenUtil.w(8) : header.sideInset
        anchors.verticalCenter: parent.verticalCenter
        mainAxisSize: "min"; buttonHeight: 32; fontSize: 14
        textFont: TextStyles.medium(Theme.fontBody)
        labelPadding: header.icon.length > 0
        leading: header.icon.length > 0 ? headerIcon : null
        text: header.valueText.length > 0 ? header.valueText : "view_all"
        backgroundColor: header.filledStyle && header.valueText.length === 0 ? Theme.accentStrong : Theme.transparent
        borderColor: header.filledStyle && header.valueText.length === 0 ? Theme.transparent : Theme.borderChip
        textColor: header.filledStyle && header.valueText.length === 0 ? Theme.textOnAccent : Theme.textInk
        onPressed: if (header.onViewAll) header.onViewAll()
    }
    Component {
        id: headerIcon
        AppIcon { objectName: header.objectName + "Icon"; name: header.icon; width: header.iconSize; height: header.iconSize; color: header.iconColor }
    }
}
