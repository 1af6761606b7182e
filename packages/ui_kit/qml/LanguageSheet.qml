import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// The language choice as a sheet: one row per offered language; tapping a row closes the sheet and,
// when it is not the current language, reports the choice.
Item {
    id: sheet
    objectName: "languageSheet"
    property string routeName
    property bool inDesktopDialog: false
    property string currentLanguageCode
    signal selected(string code)
    readonly property var languages: [["en", "english"], ["ro", "romanian"], ["ru", "russian"]]
    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        x: 16; y: 12
        width: parent.width - 32
        spacing: Theme.spacingS
        Rectangle {
            visible: !sheet.inDesktopDialog
            anchors.horizontalCenter: parent.horizontalCenter
            width: ScreenUtil.w(100); height: 5; radius: 2.5; color: Theme.borderStrong
        }
        Item {
            width: parent.width; height: 44
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("change_language") + I18n.refresh; font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
            }
            Item {
                objectName: "languageSheetClose"
                anchors.right: parent.right; width: 44; height: 44
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                Accessible.onPressAction: Router.pop()
                AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "closeThin" }
                MouseArea { anchors.fill: parent; onClicked: Router.pop() }
            }
        }
        Repeater {
            model: sheet.languages
            Rectangle {
                objectName: "languageRow_" + modelData[0]
                width: column.width; height: 52; radius: Theme.radiusM
                color: Theme.surface; border.color: Theme.divider
                Accessible.role: Accessible.RadioButton
                Accessible.name: I18n.t(modelData[1]) + I18n.refresh
                Accessible.checkable: true
                Accessible.checked: modelData[0] === sheet.currentLanguageCode
                Accessible.onPressAction: pick()
                function pick() {
                    const code = modelData[0]
                    Router.pop()
                    if (code !== sheet.currentLanguageCode) sheet.selected(code)
                }
                AppIcon {
                    objectName: "languageMark_" + modelData[0]
                    x: 14; anchors.verticalCenter: parent.verticalCenter; width: 22; height: 22
                    name: modelData[0] === sheet.currentLanguageCode ? "circleCheckedBlue" : "unselectCircle"
                    color: modelData[0] === sheet.currentLanguageCode ? Theme.accent : Theme.inactive
                }
                Text {
                    textFormat: Text.PlainText
                    x: 48; anchors.verticalCenter: parent.verticalCenter
                    text: I18n.t(modelData[1]) + I18n.refresh; font: TextStyles.medium(Theme.fontSubtitle); color: Theme.accent
                }
                MouseArea { anchors.fill: parent; onClicked: parent.pick() }
            }
        }
    }
}
