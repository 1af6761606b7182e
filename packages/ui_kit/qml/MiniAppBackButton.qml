import QtQuick
import Tarvo.Shared 1.0

Row {
    property var callback: null
    AppNavBarBackButton { onBack: parent.callback }
    Item { width: ScreenUtil.r(12); height: 1 }
}
