import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import QtQuick.Controls
// The left pane of the wide sign-in pages: the product, its promise, a still picture of the
// workspace and the legal links, on the dark brand background.
Rectangle {
    id: panel
    objectName: "desktopAuthBrandPanel"
    property var onPrivacyPolicy: null
    property var onCookies: null
    // Read when the panel is built.
    readonly property int year: new Date().getFullYear()
    color: Theme.brandPanel
    clip: true

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 96
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 48; y: 48
            width: panel.width - 96
            spacing: 28
            Row {
                spacing: Theme.spacingM
                AppIcon { name: "logoPlaceholder"; width: 36; height: 36; color: Theme.textOnAccent }
                Text { objectName: "brandName"; text: "Tarvo"; color: Theme.textOnAccent; font: TextStyles.bold(24); anchors.verticalCenter: parent.verticalCenter }
            }
            Column {
                width: Math.min(520, column.width)
                spacing: Theme.spacingSm
                Text { objectName: "brandTitle"; width: parent.width; text: I18n.t("login_brand_title") + I18n.refresh; color: Theme.textOnAccent; font: TextStyles.bold(30); wrapMode: Text.Wrap }
                Text { objectName: "brandSubtitle"; width: parent.width; text: I18n.t("login_brand_subtitle") + I18n.refresh; color: Theme.brandPanelText; font: TextStyles.regular(Theme.fontSubtitle); wrapMode: Text.Wrap }
            }
            // The picture: three overlapping cards, not interactive.
            Item {
                objectName: "brandIllustration"
                width: 560; height: 300
                scale: Math.min(1, column.width / 560)
                transformOrigin: Item.TopLeft
                Accessible.ignored: true
                Rectangle {
                    x: 0; y: 0; width: 320; height: tasks.height + 28; radius: Theme.radiusL; color: Theme.surface
                    border.color: Theme.hairline
                    Column {
                        id: tasks
                        x: 16; y: 14; width: parent.width - 32; spacing: Theme.spacingSm
                        Item {
                            width: parent.width; height: 20
                            Text { text: I18n.t("my_tasks") + I18n.refresh; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
                            Text { anchors.right: parent.right; text: I18n.t("today") + " · 5" + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSubtle }
                        }
                        Repeater {
                            model: [["Map customer fields", "Project", Theme.hueIndigo], ["Send renewal offer", "CRM", Theme.hueSky], ["Approve leave request", "HRM", Theme.hueAmber]]
                            delegate: Row {
                                spacing: Theme.spacingSm
                                Rectangle { width: 16; height: 16; radius: 8; color: Theme.transparent; border.width: 2; border.color: modelData[2]; anchors.verticalCenter: parent.verticalCenter }
                                Text { textFormat: Text.PlainText; width: 170; text: modelData[0]; font: TextStyles.bold(Theme.fontSmall); color: Theme.textPrimary; elide: Text.ElideRight; anchors.verticalCenter: parent.verticalCenter }
                                Rectangle {
                                    width: tag.implicitWidth + 14; height: 20; radius: 10; color: Qt.lighter(modelData[2], 1.75)
                                    Text { id: tag; textFormat: Text.PlainText; anchors.centerIn: parent; text: modelData[1]; font: TextStyles.medium(11); color: modelData[2] }
                                }
                            }
                        }
                    }
                }
                Rectangle {
                    x: 360; y: 20; width: 116; height: 116; radius: Theme.radiusL; color: Theme.surface; border.color: Theme.hairline
                    Grid {
                        anchors.centerIn: parent; columns: 2; spacing: Theme.spacingS
                        Repeater {
                            model: [Theme.accent, Theme.hueIndigo, Theme.hueAmber, Theme.huePink]
                            delegate: Rectangle { width: 44; height: 44; radius: Theme.radiusM; color: modelData }
                        }
                    }
                }
                Rectangle {
                    x: 200; y: 150; width: 300; height: 86; radius: Theme.radiusL; color: Theme.surface; border.color: Theme.hairline
                    Row {
                        x: 14; y: 14; spacing: Theme.spacingSm
                        Rectangle {
                            width: 36; height: 36; radius: 18; color: Theme.accent
                            Text { anchors.centerIn: parent; text: "LM"; color: Theme.textOnAccent; font: TextStyles.bold(Theme.fontSmall) }
                        }
                        Column {
                            spacing: Theme.spacingXs
                            Text { text: "<b>Lena Marsh</b> · 12:28"; textFormat: Text.StyledText; font: TextStyles.regular(Theme.fontSmall); color: Theme.textPrimary }
                            Text { width: 226; text: "The fix is in review, can you test the new build?"; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary; wrapMode: Text.Wrap }
                        }
                    }
                }
            }
            Row {
                spacing: 18
                Text { textFormat: Text.PlainText; objectName: "brandCopyright"; text: "© " + panel.year + " Tarvo"; color: Theme.brandPanelMuted; font: TextStyles.regular(Theme.fontSmall) }
                Text {
                    objectName: "brandPrivacyLink"
                    text: I18n.t("privacy_policy") + I18n.refresh; color: Theme.textOnAccent; font: TextStyles.medium(Theme.fontSmall)
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: if (panel.onPrivacyPolicy) panel.onPrivacyPolicy() }
                }
                Text {
                    objectName: "brandCookiesLink"
                    text: I18n.t("cookies_notice") + I18n.refresh; color: Theme.textOnAccent; font: TextStyles.medium(Theme.fontSmall)
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: if (panel.onCookies) panel.onCookies() }
                }
            }
        }
    }
}
