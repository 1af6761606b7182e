import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// When the member last caught up: today, yesterday, a week ago or two weeks ago. The sheet's save
// button runs onSave, which does nothing until a row is chosen.
Column {
    id: popup
    objectName: "selectDatePopup"
    property QtObject choice: null
    property int chosen: -1
    readonly property var keys: ["today", "yesterday", "contacted_week_ago", "contacted_two_weeks_ago"]
    spacing: 8

    function onSave() {
        if (popup.chosen < 0) return
        const date = new Date()
        date.setDate(date.getDate() - [0, 1, 7, 14][popup.chosen])
        if (popup.choice) popup.choice.call(popup.chosen, date)
        Router.pop()
    }

    Repeater {
        model: popup.keys
        // A press shrinks the row to 90 %.
        delegate: BouncingWidget {
            id: dateRow
            required property string modelData
            required property int index
            objectName: "dateRow" + index
            width: popup.width; height: 44
            pressedScale: 0.9
            Accessible.name: I18n.t(modelData) + I18n.refresh
            onPressed: popup.chosen = index
            Rectangle {
                width: dateRow.width; height: dateRow.height; radius: 22
                color: popup.chosen === dateRow.index ? Theme.neutral : Theme.transparent
                border.width: popup.chosen === dateRow.index ? 0 : 1
                border.color: Theme.borderSoft
                Text { textFormat: Text.PlainText; x: 20; anchors.verticalCenter: parent.verticalCenter; text: I18n.t(dateRow.modelData) + I18n.refresh; font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textInk }
            }
        }
    }
}
