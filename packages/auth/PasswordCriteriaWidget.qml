import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The three password rules, each ticked while it holds.
Column {
    id: criteria
    objectName: "passwordCriteria"
    property bool criteria1: false
    property bool criteria2: false
    property bool criteria3: false
    spacing: Theme.spacingSm
    Repeater {
        model: [["password_criteria_1", criteria.criteria1], ["password_criteria_2", criteria.criteria2], ["password_criteria_3", criteria.criteria3]]
        delegate: Row {
            objectName: "criterion_" + (index + 1)
            property bool held: modelData[1]
            spacing: Theme.spacingS
            AppIcon { name: parent.held ? "circleChecked" : "circleUnchecked"; width: 18; height: 18; anchors.verticalCenter: parent.verticalCenter }
            Text { textFormat: Text.PlainText; text: I18n.t(modelData[0]) + I18n.refresh; font: TextStyles.bold(Theme.fontBody); color: parent.held ? Theme.accent : Theme.textSecondary }
        }
    }
}
