import QtQuick
import Tarvo
import Tarvo.Shared 1.0
import Tarvo.Account 1.0

// The language sheet of the settings page: a choice other than the current language switches the
// app (and is stored for the member).
LanguageSheet {
    objectName: "accountLanguageSheet"
    onSelected: function(code) { MainEntry.changeLanguageApp(code) }
}
