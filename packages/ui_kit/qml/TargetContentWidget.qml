import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One step of an onboarding tour drawn on its dark overlay: title, description, the restart line,
// and the previous / next (or finish) buttons.
Column {
    id: step
    property string titleKey
    property string descriptionKey
    property Component topComponent: null
    property string restartIcon: "messageQuestion"
    property var nextAction: null
    property var finishAction: null
    property var previousAction: null
    property bool showRestart: false
    width: parent ? parent.width : 300
    Loader { visible: step.topComponent !== null; sourceComponent: step.topComponent; y: 8 }
    Item { visible: step.topComponent !== null; width: 1; height: 16 }
    Text { textFormat: Text.PlainText; objectName: "targetTitle"; visible: step.titleKey.length > 0; width: parent.width; wrapMode: Text.Wrap; text: I18n.t(step.titleKey) + I18n.refresh; font: TextStyles.bold(Theme.fontHeading); color: Theme.textOnAccent }
    Item { visible: step.titleKey.length > 0 && step.descriptionKey.length > 0; width: 1; height: 10 }
    Text { textFormat: Text.PlainText; objectName: "targetDescription"; visible: step.descriptionKey.length > 0; width: parent.width; wrapMode: Text.Wrap; text: I18n.t(step.descriptionKey) + I18n.refresh; font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textOnAccent }
    Item { visible: step.showRestart && (step.titleKey.length > 0 || step.descriptionKey.length > 0); width: 1; height: 18 }
    Row {
        visible: step.showRestart; spacing: Theme.spacingXs
        AppIcon { width: 14; height: 14; name: step.restartIcon; color: Theme.textFaint; anchors.verticalCenter: parent.verticalCenter }
        Text { objectName: "targetRestart"; text: I18n.t("restart_coaching") + I18n.refresh; font: TextStyles.regular(Theme.fontBody); color: Theme.textFaint }
    }
    Item { width: 1; height: 12 }
    Row {
        spacing: Theme.spacingL
        Rectangle {
            objectName: "targetPrevious"; visible: step.previousAction !== null
            width: 40; height: 40; radius: 20; color: Theme.contrastFill
            AppIcon { anchors.centerIn: parent; width: 24; height: 24; name: "chevronLeftThin"; color: Theme.textOnAccent }
            MouseArea { anchors.fill: parent; onClicked: step.previousAction() }
        }
        Rectangle {
            objectName: "targetNext"; visible: step.nextAction !== null || step.finishAction !== null
            readonly property string glyph: step.nextAction !== null ? "nextIcon" : "simpleCheckMark"
            width: 40; height: 40; radius: 20; color: Theme.contrastFill
            AppIcon { anchors.centerIn: parent; width: 24; height: 24; name: parent.glyph; color: Theme.textOnAccent }
            // The actions given at the press: running the next one may change what the step is given.
            MouseArea { anchors.fill: parent; onClicked: { const next = step.nextAction; const finish = step.finishAction; if (next) next(); if (finish) finish() } }
        }
    }
    Item { width: 1; height: 12 }
}
