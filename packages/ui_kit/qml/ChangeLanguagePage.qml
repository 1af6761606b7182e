import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// Three selectable language cards in a two-column grid; the choice is confirmed by the owner's save
// button through `saveLanguage()`, which reports the selected code (or the current one when none
// is selected) and closes the owner's sheet.
Item {
    id: page
    objectName: "changeLanguagePage"
    property string routeName
    property bool inDesktopDialog: false
    property string currentLanguageCode
    signal save(string code)
    property var languages: [
        { code: "en", name: "english", flag: "en" },
        { code: "ro", name: "romanian", flag: "ro" },
        { code: "ru", name: "russian", flag: "ru" }
    ]
    property string selectedCode: languages.some(function(l) { return l.code === currentLanguageCode }) ? currentLanguageCode : ""
    implicitHeight: grid.height + 32

    function saveLanguage() {
        save(selectedCode.length > 0 ? selectedCode : currentLanguageCode)
        Router.pop()
    }

    Grid {
        id: grid
        x: 16; y: 16
        columns: 2; spacing: Theme.spacingM
        readonly property real tile: (page.width - 32 - spacing) / 2
        Repeater {
            model: page.languages
            BouncingWidget {
                objectName: "languageCard_" + modelData.code
                width: grid.tile; height: grid.tile
                onPressed: page.selectedCode = modelData.code
                Accessible.role: Accessible.RadioButton
                Accessible.name: I18n.t(modelData.name) + I18n.refresh
                Accessible.checkable: true
                Accessible.checked: page.selectedCode === modelData.code
                Rectangle {
                    width: grid.tile; height: grid.tile; radius: Theme.radiusL
                    readonly property bool selected: page.selectedCode === modelData.code
                    color: Theme.accentMist
                    border.color: selected ? Theme.accent : Theme.transparent; border.width: 1.5
                    AppIcon {
                        objectName: "languageCheck_" + modelData.code
                        anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 10
                        width: 22; height: 22
                        name: parent.selected ? "circleChecked" : "circleUncheckedIcon"
                        color: parent.selected ? Theme.accent : Theme.inactive
                    }
                    Column {
                        anchors.centerIn: parent; spacing: Theme.spacingSm
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 80; height: 80; radius: 40; clip: true; color: Theme.transparent
                            AppIcon { anchors.fill: parent; flag: true; round: true; name: modelData.flag }
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: I18n.t(modelData.name) + I18n.refresh; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary
                        }
                    }
                }
            }
        }
    }
}
