import QtQuick
import Tarvo.UiKit
Row {
    property var callback: null
    AppNavBarBackButton { onBack: parent.callback }
    Item { width: ScreenUtil.r(12); height: 1 }
}
