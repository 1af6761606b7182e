import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A small bordered square with a chevron that steps the opportunity one stage; grey and inert
// without an action.
Rectangle {
    id: arrow
    property string name
    property string icon
    property bool active: false
    signal tapped()
    width: ScreenUtil.r(40); height: ScreenUtil.r(40); radius: ScreenUtil.r(10)
    color: Theme.surface; border.width: 1; border.color: CrmColors.border
    AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(14); height: width; name: arrow.icon; color: arrow.active ? CrmColors.dark : CrmColors.fallback }
    CrmTapArea { name: arrow.name; enabled: arrow.active; onTapped: arrow.tapped() }
}
