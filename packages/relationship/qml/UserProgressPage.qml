import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// The progress of the member's network: relationships by how often they are reminded, reminders
// completed this week, relationships losing touch, and the week's reminders and interactions.
BasePage {
    id: page
    objectName: "userProgressPage"
    property ProgressController controller: ProgressController {}
    backgroundColor: Theme.backgroundMiniApp

    appBar: Component {
        MiniAppNavBarWidget {
            appIcon: "tileNetworking"
            title: I18n.t("your_progress_key") + I18n.refresh
            barColor: Theme.textInk
            dark: true
            closeCallback: function() { Router.pop() }
        }
    }

    builder: Component {
        Flickable {
            contentHeight: column.height + 32
            clip: true
            Column {
                id: column
                x: 16; y: 16
                width: parent.width - 32
                spacing: 16
                Rectangle {
                    objectName: "relationshipsCard"
                    width: column.width; height: rows.height + 32
                    radius: Theme.radiusL; color: Theme.surface
                    Column {
                        id: rows
                        x: 16; y: 16; width: parent.width - 32; spacing: 8
                        Repeater {
                            model: page.controller.relationships
                            delegate: Item {
                                required property var modelData
                                width: rows.width; height: 28
                                Rectangle { width: 12; height: 12; radius: 6; anchors.verticalCenter: parent.verticalCenter; color: modelData.color ? modelData.color : Theme.neutral }
                                Text { x: 20; anchors.verticalCenter: parent.verticalCenter; text: I18n.t(modelData.labelKey) + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk }
                                Text { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: modelData.value; font: TextStyles.bold(Theme.fontBody); color: Theme.textInk }
                            }
                        }
                    }
                }
                Row {
                    spacing: 12
                    Repeater {
                        model: [{ key: "completed_reminders", value: page.controller.completedThisWeek },
                                { key: "losing_touch", value: page.controller.losingTouch }]
                        delegate: Rectangle {
                            required property var modelData
                            width: (column.width - 12) / 2; height: 88; radius: Theme.radiusL; color: Theme.surface
                            Text { x: 16; y: 14; text: modelData.value; font: TextStyles.bold(Theme.fontHeading); color: Theme.textInk }
                            Text { x: 16; anchors.bottom: parent.bottom; anchors.bottomMargin: 14; text: I18n.t(modelData.key) + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: Theme.textSecondary }
                        }
                    }
                }
                Repeater {
                    model: [page.controller.reminders, page.controller.interactions]
                    delegate: Rectangle {
                        id: chart
                        required property var modelData
                        readonly property real maxValue: modelData.maxValue || 0
                        objectName: "weeklyChart"
                        width: column.width; height: 200; radius: Theme.radiusL; color: Theme.surface
                        Text { x: 16; y: 14; text: I18n.t(modelData.key || "") + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textInk }
                        Text { anchors.right: parent.right; anchors.rightMargin: 16; y: 16; text: modelData.weekLabel || ""; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
                        Row {
                            x: 16; anchors.bottom: parent.bottom; anchors.bottomMargin: 16
                            height: 130; spacing: 8
                            Repeater {
                                model: modelData.points || []
                                delegate: Column {
                                    required property var modelData
                                    anchors.bottom: parent.bottom
                                    spacing: 4
                                    Rectangle {
                                        width: 28; radius: 4; color: Theme.accentStrong
                                        height: Math.max(2, 100 * modelData.value / Math.max(1, chart.maxValue))
                                    }
                                    Text { width: 28; horizontalAlignment: Text.AlignHCenter; elide: Text.ElideRight; text: I18n.t(modelData.labelKey) + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
