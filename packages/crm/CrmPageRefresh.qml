import QtQuick
import Tarvo.UiKit
// The refresh wrapper the CRM lists give the kit's paged page: it shows the page's scroll view
// with the kit's pull-to-refresh inside it. Pulled down, it asks for `refresh`; the header stays
// open while `busy` holds.
Item {
    id: wrapper
    property int pageIndex
    property Flickable scrollView
    property bool busy: false
    signal refresh()
    anchors.fill: parent
    Component.onCompleted: if (scrollView) scrollView.parent = wrapper
    PullToRefresh {
        parent: wrapper.scrollView ? wrapper.scrollView.contentItem : wrapper
        flickable: wrapper.scrollView
        busy: wrapper.busy
        onRefresh: wrapper.refresh()
    }
}
