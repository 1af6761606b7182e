import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// The home tab's top bar: "home" with today's date under it, the notifications button and the
// member's avatar, which opens the settings.
Rectangle {
    id: bar
    objectName: "homeNavBar"
    property HomeController home: null
    width: parent ? parent.width : 0
    height: ScreenUtil.h(64)
    color: Theme.backgroundAlt

    Column {
        x: Theme.spacingL; anchors.verticalCenter: parent.verticalCenter
        width: parent.width - actions.width - 3 * Theme.spacingL
        Text {
            objectName: "homeTitle"
            text: I18n.t("home") + I18n.refresh
            font: TextStyles.bold(Theme.fontHeading + 4); color: Theme.textPrimary
        }
        Text {
            textFormat: Text.PlainText
            objectName: "homeDate"
            width: parent.width; elide: Text.ElideRight
            text: bar.home ? bar.home.dateLine : ""
            font: TextStyles.regular(Theme.fontSmall); color: Theme.textTertiary
        }
    }
    // The actions at the bar's right end.
    Row {
        id: actions
        objectName: "homeNavBarActions"
        anchors.right: parent.right; anchors.rightMargin: Theme.spacingL
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingS
        Rectangle {
            objectName: "homeNotifications"
            width: ScreenUtil.r(40); height: width; radius: Theme.radiusM
            color: bellArea.containsMouse ? Theme.surfacePressed : Theme.surface
            border.width: 1; border.color: Theme.border
            AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(20); height: width; name: "bellRing"; color: Theme.textSecondary }
            MouseArea { id: bellArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: if (bar.home) bar.home.openNotifications() }
        }
        Item {
            objectName: "homeUserButton"
            width: ScreenUtil.r(40); height: width
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("settings") + I18n.refresh
            UserAvatarWidget {
                anchors.fill: parent
                size: parent.width
                fontSize: 14
                name: CurrentUser.fullName.length > 0 ? CurrentUser.fullName : CurrentUser.email
                photoUrl: CurrentUser.photoUrl
            }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: if (bar.home) bar.home.openSettings() }
        }
    }
}
