import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit

// The focused month's name (a tap asks for another month) and the arrows to the previous and
// next month.
Item {
    id: bar
    property CalendarBaseController controller
    signal pickMonth()
    height: 48
    readonly property string title: controller ? controller.formatDay(controller.cursor, "LLLL y") : ""
    RowLayout {
        anchors { fill: parent; leftMargin: 16; rightMargin: 12 }
        Item {
            objectName: "monthBarTitle"
            Layout.fillWidth: true
            height: 40
            Accessible.role: Accessible.Button
            Accessible.name: titleText.text
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    id: titleText
                    textFormat: Text.PlainText
                    text: (bar.title.length > 0 ? bar.title.charAt(0).toUpperCase() + bar.title.slice(1) : "") + I18n.refresh
                    font: TextStyles.bold(Theme.fontTitle)
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 14; height: 14; name: "chevronDown"; color: Theme.textSecondary }
            }
            MouseArea { anchors.fill: parent; onClicked: bar.pickMonth() }
        }
        Repeater {
            model: [{ icon: "chevronUp", step: -1, key: "previous" }, { icon: "chevronDown", step: 1, key: "next" }]
            delegate: Rectangle {
                required property var modelData
                width: 36; height: 36; radius: 18
                color: Theme.surfaceMuted
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t(modelData.key) + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: parent.modelData.icon; color: Theme.textPrimary }
                MouseArea { anchors.fill: parent; onClicked: bar.controller.step(parent.modelData.step) }
            }
        }
    }
}
