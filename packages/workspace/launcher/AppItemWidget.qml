import QtQuick
import Tarvo.UiKit
import Tarvo.Localization

// One launcher tile as a list row: the icon square, the name and description, the badge, and at
// the end a spinner while the tile's application opens, a "set up" chip for a tile that is not
// set up, or a chevron.
Item {
    id: row
    objectName: "appItem"
    property var item: ({})
    property bool isLoading: false
    signal tap()
    readonly property bool notSetUp: item.section === 2
    width: parent ? parent.width : 0
    height: ScreenUtil.r(46) + 2 * Theme.spacingM

    Rectangle { anchors.fill: parent; color: area.pressed ? Theme.surfacePressed : Theme.transparent }

    Rectangle {
        id: square
        x: Theme.spacingL; anchors.verticalCenter: parent.verticalCenter
        width: ScreenUtil.r(46); height: width; radius: ScreenUtil.r(12)
        color: row.item.color || Theme.launcherNeutral
        AppIcon {
            anchors.centerIn: parent
            width: ScreenUtil.r(22); height: width
            name: row.item.icon || ""
            color: row.item.iconTint || Theme.transparent
        }
    }
    Column {
        anchors.left: square.right; anchors.leftMargin: Theme.spacingM
        anchors.right: trailing.left; anchors.rightMargin: Theme.spacingM
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            textFormat: Text.PlainText
            objectName: "appItemName"
            width: parent.width; elide: Text.ElideRight; maximumLineCount: 1
            text: I18n.t(row.item.name || "") + I18n.refresh
            font: TextStyles.bold(Theme.fontBodyLarge); color: Theme.textPrimary
        }
        Text {
            textFormat: Text.PlainText
            visible: (row.item.description || "").length > 0
            width: parent.width; elide: Text.ElideRight; maximumLineCount: 1
            text: I18n.t(row.item.description || "") + I18n.refresh
            font: TextStyles.regular(Theme.fontSmall); color: Theme.textTertiary
        }
    }
    Row {
        id: trailing
        anchors.right: parent.right; anchors.rightMargin: Theme.spacingL
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingS
        Rectangle {
            objectName: "appItemBadge"
            visible: (row.item.badge || 0) > 0
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(height, badgeText.implicitWidth + 12); height: 20; radius: height / 2
            color: Theme.launcherBadge
            Text { id: badgeText; textFormat: Text.PlainText; anchors.centerIn: parent; text: String(row.item.badge || 0); font: TextStyles.bold(Theme.fontCaption); color: Theme.textOnAccent }
        }
        LoadingIndicatorWidget {
            objectName: "appItemLoading"
            visible: row.isLoading
            anchors.verticalCenter: parent.verticalCenter
            radius: 9
        }
        Rectangle {
            objectName: "appItemSetUp"
            visible: !row.isLoading && row.notSetUp
            anchors.verticalCenter: parent.verticalCenter
            width: setUpText.implicitWidth + 20; height: 26; radius: height / 2
            color: Theme.surface; border.width: 1; border.color: Theme.borderChip
            Text { id: setUpText; anchors.centerIn: parent; text: I18n.t("set_up_key") + I18n.refresh; font: TextStyles.medium(Theme.fontCaption); color: Theme.textSecondary }
        }
        AppIcon {
            visible: !row.isLoading && !row.notSetUp
            anchors.verticalCenter: parent.verticalCenter
            width: 16; height: 16; name: "chevronRightThin"; color: Theme.iconMuted
        }
    }
    Rectangle { anchors.bottom: parent.bottom; x: Theme.spacingL; width: parent.width - x; height: 1; color: Theme.dividerRow }
    MouseArea { id: area; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: row.tap() }
}
