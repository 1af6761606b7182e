import QtQuick
import Tarvo.UiKit
// The language choice of the relationship settings: the kit's language cards on the language the
// app shows; the chosen code goes to the opener.
Item {
    id: page
    objectName: "networkingLanguagePage"
    property string currentLanguageCode
    property QtObject onChosen: null
    implicitHeight: cards.implicitHeight
    function onSaveLanguage() { cards.saveLanguage() }
    ChangeLanguagePage {
        id: cards
        width: page.width
        currentLanguageCode: page.currentLanguageCode
        onSave: function(code) { if (page.onChosen) page.onChosen.call(code) }
    }
}
