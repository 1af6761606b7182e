import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A small pill with the current language code in capitals; its owner decides what a tap does.
BouncingWidget {
    id: button
    objectName: "selectLanguageButton"
    property string languageCode
    signal tapped()
    onPressed: tapped()
    Accessible.name: I18n.t("change_language") + I18n.refresh
    Accessible.description: languageCode.toUpperCase()
    width: pill.width; height: pill.height
    Rectangle {
        id: pill
        width: code.implicitWidth + 24; height: code.implicitHeight + 12
        radius: height / 2; color: Theme.shadow
        Text {
            id: code
            textFormat: Text.PlainText
            objectName: "selectLanguageCode"
            anchors.centerIn: parent
            text: button.languageCode.toUpperCase(); font: TextStyles.medium(Theme.fontBody); color: Theme.textInk
        }
    }
}
