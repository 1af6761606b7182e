import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The wide onboarding: the product's pitch, the terms when they still need accepting, and the
// button to sign-in, which bounces while it can be pressed.
Rectangle {
    id: view
    objectName: "desktopWelcomeView"
    property Component terms: null
    property bool canStart: false
    property var startAction: null
    color: Theme.background

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, column.height + 96)
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: Math.min(640, view.width - 48)
            x: (view.width - width) / 2
            y: Math.max(48, (view.height - height) / 2)
            spacing: Theme.spacingXl
            AppIcon { objectName: "welcomeLogo"; anchors.horizontalCenter: parent.horizontalCenter; name: "logoPlaceholder"; width: 150; height: 150; color: Theme.iconTint }
            Text { objectName: "welcomeTitle"; width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: I18n.t("app_description") + I18n.refresh; font: TextStyles.weighted(800, 40); color: Theme.textPrimary }
            Text { objectName: "welcomeSubtitle"; width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: I18n.t("welcome_desktop_subtitle") + I18n.refresh; font: TextStyles.regular(17); color: Theme.textSubtle }
            Loader { width: parent.width; sourceComponent: view.terms; visible: view.terms !== null }
            Item {
                id: bounce
                objectName: "welcomeBounce"
                width: 240; height: 52
                anchors.horizontalCenter: parent.horizontalCenter
                property real lift
                readonly property bool active: view.canStart && !reduceMotion
                readonly property bool reduceMotion: ReducedMotion.reduced
                SequentialAnimation on lift {
                    id: bouncing
                    running: bounce.active
                    loops: Animation.Infinite
                    NumberAnimation { from: 0; to: 8; duration: 400; easing.type: Easing.OutQuad }
                    NumberAnimation { from: 8; to: 0; duration: 700; easing.type: Easing.OutBounce }
                    PauseAnimation { duration: 900 }
                }
                onActiveChanged: if (!active) lift = 0
                Rectangle {
                    objectName: "welcomeStartButton"
                    y: -bounce.lift
                    width: parent.width; height: parent.height; radius: height / 2
                    color: Theme.accent
                    opacity: view.canStart ? 1 : 0.5
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("log_in") + I18n.refresh
                    Accessible.onPressAction: if (view.canStart && view.startAction) view.startAction()
                    Row {
                        anchors.centerIn: parent; spacing: Theme.spacingSm
                        Text { objectName: "welcomeStartText"; text: I18n.t("log_in") + I18n.refresh; color: Theme.textOnAccent; font: TextStyles.bold(17) }
                        Text { text: "\u2192"; color: Theme.textOnAccent; font: TextStyles.bold(17) }
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: view.canStart
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: if (view.startAction) view.startAction()
                    }
                }
            }
        }
    }
}
