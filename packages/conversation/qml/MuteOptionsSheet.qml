import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// How long to mute a conversation: 1 hour, 8 hours, 24 hours or until turned back on. A choice
// closes the sheet first, then hands the option's name to the caller; closing it chooses nothing.
BaseViewBottomSheet {
    id: sheet
    objectName: "muteOptionsSheet"
    property var onPicked: null
    titleKey: "mute_notifications"
    showCancelButton: true
    body: Component {
        Column {
            spacing: 4
            Repeater {
                model: [
                    { option: "oneHour", labelKey: "mute_for_one_hour" },
                    { option: "eightHours", labelKey: "mute_for_eight_hours" },
                    { option: "oneDay", labelKey: "mute_for_one_day" },
                    { option: "untilTurnedOn", labelKey: "mute_until_turned_on" }
                ]
                Rectangle {
                    objectName: "muteOption_" + modelData.option
                    width: parent.width; height: 52; radius: Theme.radiusM
                    color: area.containsMouse ? Theme.surfaceAlt : Theme.transparent
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t(modelData.labelKey) + I18n.refresh
                    Accessible.onPressAction: area.pick()
                    Text {
                        textFormat: Text.PlainText
                        x: 12; anchors.verticalCenter: parent.verticalCenter
                        text: I18n.t(modelData.labelKey) + I18n.refresh
                        font: TextStyles.bold(16); color: Theme.textPrimary
                    }
                    MouseArea {
                        id: area
                        anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                        function pick() {
                            const picked = sheet.onPicked
                            const option = modelData.option
                            Router.pop()
                            if (picked) picked.call(option)
                        }
                        onClicked: pick()
                    }
                }
            }
        }
    }
}
