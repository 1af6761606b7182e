import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// A goal of this week: the label in capitals, the value in bold with the target and a note, a
// thin progress bar, and a chevron.
HomeRow {
    id: goalRow
    required property var goal
    Item {
        width: parent.width
        height: texts.height
        Column {
            id: texts
            anchors { left: parent.left; right: chevron.left; rightMargin: Theme.spacingS }
            spacing: 6
            Text {
                textFormat: Text.PlainText
                text: (I18n.t(goalRow.goal.labelKey) + I18n.refresh).toUpperCase()
                font: TextStyles.bold(Theme.fontCaption); color: Theme.textTertiary
            }
            Text {
                width: parent.width
                textFormat: Text.StyledText
                text: "<b>" + RichText.escaped(goalRow.goal.value) + "</b> " + RichText.escaped(goalRow.goal.target) + " · " + I18n.t(goalRow.goal.noteKey) + I18n.refresh
                font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
                elide: Text.ElideRight
            }
            Rectangle {
                width: parent.width; height: 4; radius: 2
                color: Theme.surfaceMuted
                Rectangle { objectName: "goalProgress"; width: parent.width * goalRow.goal.percent / 100; height: parent.height; radius: 2; color: Theme.accent }
            }
        }
        AppIcon { id: chevron; anchors { right: parent.right; verticalCenter: parent.verticalCenter } width: 16; height: 16; name: "chevronRightThin" }
    }
}
