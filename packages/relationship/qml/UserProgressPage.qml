import QtQuick
import QtCharts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// The progress of the member's network: a ring of relationships by how often they are reminded
// with the total in its centre, people losing touch and reminders completed this week, and the
// week's reminders and interactions as line charts. It reads the summary the home last loaded.
BasePage {
    id: page
    objectName: "userProgressPage"
    property ProgressController controller: ProgressController {}
    backgroundColor: Theme.backgroundMiniApp
    bodyColor: Theme.backgroundMiniApp

    appBar: Component {
        MiniAppNavBarWidget {
            appIcon: "tileNetworking"
            title: I18n.t("your_progress_key") + I18n.refresh
            barColor: Theme.navBarDark
            dark: true
            closeCallback: function() { Router.pop() }
        }
    }

    builder: Component {
        Flickable {
            objectName: "progressScroll"
            contentHeight: column.height + 32
            clip: true
            Column {
                id: column
                x: 16; y: 16
                width: parent.width - 32
                spacing: 16

                // The ring: one section per frequency, the total in its centre, the legend beside.
                Rectangle {
                    id: ringCard
                    objectName: "progressRing"
                    width: column.width; height: ring.height + 16
                    radius: Theme.radiusL; color: Theme.surface
                    ChartView {
                        id: ring
                        x: 8; y: 8
                        width: Math.min(260, column.width / 2); height: width
                        legend.visible: false
                        antialiasing: true
                        backgroundColor: Theme.transparent
                        margins { left: 0; right: 0; top: 0; bottom: 0 }
                        PieSeries {
                            id: pie
                            holeSize: 0.72
                            size: 0.95
                        }
                        Column {
                            anchors.centerIn: parent
                            Text {
                                textFormat: Text.PlainText
                                objectName: "progressRingTotal"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: page.controller.relationships.length > 0 ? Math.round(page.controller.relationships[0].value) : ""
                                font: TextStyles.bold(Theme.fontHeading); color: Theme.textInk
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: I18n.t("relationships") + I18n.refresh
                                font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
                            }
                        }
                    }
                    Column {
                        anchors.left: ring.right; anchors.leftMargin: 16
                        anchors.verticalCenter: ring.verticalCenter
                        spacing: 10
                        Repeater {
                            model: page.controller.relationships.slice(1)
                            delegate: Row {
                                required property var modelData
                                required property int index
                                objectName: "progressLegend" + index
                                spacing: 8
                                Rectangle { width: 10; height: 10; radius: 5; anchors.verticalCenter: parent.verticalCenter; color: modelData.color }
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "progressLegendText"
                                    text: I18n.t(modelData.labelKey) + " (" + Math.round(modelData.value) + ")" + I18n.refresh
                                    font: TextStyles.medium(Theme.fontBody); color: Theme.textInk
                                }
                            }
                        }
                    }
                    function fill() {
                        pie.clear()
                        const rows = page.controller.relationships
                        for (let i = 1; i < rows.length; ++i) {
                            const slice = pie.append(I18n.t(rows[i].labelKey), rows[i].value)
                            slice.color = rows[i].color
                            slice.borderColor = Theme.surface
                        }
                    }
                    Component.onCompleted: fill()
                    Connections { target: page.controller; function onChanged() { ringCard.fill() } }
                }

                // People losing touch and reminders done this week.
                Rectangle {
                    objectName: "progressHeadlines"
                    visible: page.controller.hasItems
                    width: column.width; height: 88
                    radius: Theme.radiusL; color: Theme.surface
                    Rectangle { anchors.centerIn: parent; width: 1; height: parent.height - 24; color: Theme.divider }
                    Repeater {
                        model: [{ icon: "timerIcon", label: "people_key", value: page.controller.losingTouch, caption: "loosing_touch" },
                                { icon: "editSmsIcon", label: "reminders_key", value: page.controller.completedThisWeek, caption: "complete_reminders" }]
                        delegate: Column {
                            required property var modelData
                            required property int index
                            x: index * column.width / 2 + 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            Row {
                                spacing: 6
                                AppIcon { width: 18; height: 18; name: modelData.icon; color: Theme.accentStrong }
                                Text { textFormat: Text.PlainText; text: I18n.pluralOf(modelData.label, modelData.value) + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textInk }
                            }
                            Text { textFormat: Text.PlainText; text: I18n.t(modelData.caption) + I18n.refresh; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
                        }
                    }
                }

                Repeater {
                    model: page.controller.hasItems ? [page.controller.reminders, page.controller.interactions] : []
                    delegate: Rectangle {
                        id: card
                        required property var modelData
                        required property int index
                        readonly property real maxValue: modelData.maxValue || 0
                        objectName: "weeklyChart" + index
                        width: column.width; height: title.height + period.height + chart.height + 40
                        radius: Theme.radiusL; color: Theme.surface
                        Text { id: title; textFormat: Text.PlainText; x: 16; y: 14; text: I18n.t(card.modelData.key || "") + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textInk }
                        Text { id: period; textFormat: Text.PlainText; x: 16; anchors.top: title.bottom; anchors.topMargin: 2; text: card.modelData.weekLabel || ""; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
                        ChartView {
                            id: chart
                            anchors.top: period.bottom; anchors.topMargin: 8
                            x: 4; width: parent.width - 8; height: width / 1.3
                            legend.visible: false
                            antialiasing: true
                            backgroundColor: Theme.transparent
                            animationOptions: ChartView.SeriesAnimations
                            animationDuration: 150
                            CategoryAxis {
                                id: days
                                min: 0; max: 14
                                labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
                                gridVisible: false
                                lineVisible: true
                                color: Theme.borderStrong
                                labelsColor: Theme.textSecondary
                                CategoryRange { label: "MO"; endValue: 1 }
                                CategoryRange { label: "TU"; endValue: 3 }
                                CategoryRange { label: "WE"; endValue: 5 }
                                CategoryRange { label: "TH"; endValue: 7 }
                                CategoryRange { label: "FR"; endValue: 9 }
                                CategoryRange { label: "SA"; endValue: 11 }
                                CategoryRange { label: "SU"; endValue: 13 }
                            }
                            // The scale reaches at least 1 so that an empty week still draws; its
                            // labels are drawn beside the plot, "0" at the foot and the week's
                            // highest count at the top. (The value axis under its second name: Qt
                            // 6.4's type information keeps only that one.)
                            ValuesAxis {
                                id: values
                                min: 0; max: Math.max(card.maxValue, 1)
                                tickCount: 2
                                labelsVisible: false
                                gridVisible: false
                                color: Theme.borderStrong
                                labelsColor: Theme.textSecondary
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "chartAxisFoot"
                                x: chart.plotArea.x - width - 6
                                y: chart.plotArea.y + chart.plotArea.height - height / 2
                                text: "0"
                                font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "chartAxisTop"
                                visible: card.maxValue > 0
                                x: chart.plotArea.x - width - 6
                                y: chart.plotArea.y - height / 2
                                text: String(Math.round(card.maxValue))
                                font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                            }
                            AreaSeries {
                                id: area
                                axisX: days
                                axisY: values
                                color: Theme.accentTint
                                borderColor: Theme.accentStrong
                                borderWidth: 2
                                upperSeries: LineSeries {
                                    id: line
                                    Component.onCompleted: {
                                        const points = card.modelData.points || []
                                        for (let i = 0; i < points.length; ++i) line.append(points[i].x, points[i].y)
                                    }
                                }
                            }
                            // Touched (pressed, or under the pointer), the chart tells the value of
                            // the point nearest across, over it, on no background, at most 120 wide.
                            MouseArea {
                                id: touch
                                objectName: "chartTouch"
                                x: chart.plotArea.x; y: chart.plotArea.y
                                width: chart.plotArea.width; height: chart.plotArea.height
                                hoverEnabled: true
                                property int touched: -1
                                function pick(mouseX) {
                                    if (line.count === 0) { touched = -1; return }
                                    const at = chart.mapToValue(Qt.point(x + mouseX, y), area).x
                                    let best = 0
                                    for (let i = 1; i < line.count; ++i)
                                        if (Math.abs(line.at(i).x - at) < Math.abs(line.at(best).x - at)) best = i
                                    touched = best
                                }
                                onPressed: function(mouse) { pick(mouse.x) }
                                onPositionChanged: function(mouse) { pick(mouse.x) }
                                onExited: touched = -1
                                onReleased: if (!containsMouse) touched = -1
                            }
                            Text {
                                id: tip
                                objectName: "chartTooltip"
                                textFormat: Text.PlainText
                                readonly property point spot: touch.touched >= 0 && touch.touched < line.count
                                                              ? chart.mapToPosition(line.at(touch.touched), area) : Qt.point(0, 0)
                                visible: touch.touched >= 0 && (touch.pressed || touch.containsMouse)
                                width: Math.min(implicitWidth, 120)
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignHCenter
                                x: Math.max(0, Math.min(chart.width - width, spot.x - width / 2))
                                y: Math.max(0, spot.y - height - 6)
                                text: touch.touched >= 0 && touch.touched < line.count ? String(Math.round(line.at(touch.touched).y * 100) / 100) : ""
                                font: TextStyles.bold(Theme.fontCaption); color: Theme.accentStrong
                            }
                        }
                    }
                }
            }
        }
    }
}
