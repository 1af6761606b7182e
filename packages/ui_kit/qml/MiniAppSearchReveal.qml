import QtQuick
import Tarvo.UiKit
SearchRevealWidget {
    id: reveal
    property string hint
    property var changeCallback: null
    property alias field: field
    Item {
        width: reveal.width; height: field.height + ScreenUtil.r(12)
        MiniAppSearchField {
            id: field; objectName: "miniAppRevealField"
            x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
            hint: reveal.hint; changeCallback: reveal.changeCallback; autofocus: reveal.shown
        }
    }
}
