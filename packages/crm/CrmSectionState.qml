import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// What stands in place of a lazily loaded list without rows: a spinner while it loads, the
// "Couldn't load them" card with "Try again" after a failure, else the list's empty card.
Item {
    id: holder
    property string state: "loading"
    property string emptyTitle
    property string emptyText
    default property alias emptyActions: empty.actions
    signal retry()
    width: parent ? parent.width : 0
    visible: state !== "rows"
    height: !visible ? 0 : state === "loading" ? ScreenUtil.r(80) : (state === "failed" ? failed.height : empty.height)
    LoadingIndicatorWidget { visible: holder.state === "loading"; anchors.centerIn: parent }
    MiniAppEmptyCard {
        id: failed
        visible: holder.state === "failed"; width: parent.width
        title: "Couldn't load them"
        CrmFilledButton { label: "Try again"; onTapped: holder.retry() }
    }
    MiniAppEmptyCard { id: empty; visible: holder.state === "empty"; width: parent.width; title: holder.emptyTitle; subtitle: holder.emptyText }
}
