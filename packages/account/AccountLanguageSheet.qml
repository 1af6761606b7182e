import QtQuick
import Tarvo.UiKit
import Tarvo.Account
// The language sheet of the settings page: a choice other than the current language switches the
// app (and is stored for the member).
LanguageSheet {
    objectName: "accountLanguageSheet"
    onSelected: function(code) { MainEntry.changeLanguageApp(code) }
}
