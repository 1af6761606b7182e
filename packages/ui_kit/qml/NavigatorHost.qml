import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Desktop
// Draws a window's navigator: its pages in a stack with a fade (150 ms in, 120 ms out), dialogs and
// sheets over them (a sheet is a centred dialog card on the desktop layout, a bottom sheet
// otherwise), and one snack bar at a time on top of everything.
Item {
    id: host
    objectName: "navigatorHost"
    property Navigator navigator
    property alias stack: stack
    property Item currentBar: null
    readonly property bool desktop: width >= 900

    StackView {
        id: stack
        objectName: "navigatorStack"
        anchors.fill: parent
        pushEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic } }
        pushExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 1; duration: 150 } }
        popEnter: Transition { NumberAnimation { property: "opacity"; from: 1; to: 1; duration: 120 } }
        popExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120; easing.type: Easing.OutCubic } }
        replaceEnter: pushEnter
        replaceExit: pushExit
    }

    // Dialogs and sheets, newest last.
    Item { id: modalLayer; anchors.fill: parent; z: 10 }
    Item { id: barLayer; anchors.fill: parent; z: 20 }

    Component { id: modalComponent; ModalRoute {} }
    Component { id: barComponent; TopSnackBar {} }

    function modalNamed(name) {
        for (let i = modalLayer.children.length - 1; i >= 0; --i)
            if (modalLayer.children[i].routeName === name) return modalLayer.children[i]
        return null
    }

    // The route on top takes the keys again when the one over it goes, so Escape keeps closing
    // one route at a time.
    function focusTop(leaving) {
        for (let i = modalLayer.children.length - 1; i >= 0; --i) {
            const modal = modalLayer.children[i]
            if (modal !== leaving) { modal.forceActiveFocus(); return }
        }
        if (stack.currentItem) stack.currentItem.forceActiveFocus()
    }

    function showBar(map) {
        if (currentBar) { const old = currentBar; currentBar = null; old.destroy() }
        const bar = barComponent.createObject(barLayer, {
            title: map.title, body: map.body || "", fromTop: map.fromTop, isError: map.isError,
            onTap: map.onTap || null })
        bar.dismissed.connect(function() { if (host.currentBar === bar) host.currentBar = null; bar.destroy() })
        currentBar = bar
    }

    Connections {
        target: host.navigator
        function onPushRequested(name, url, properties, replaceAll) {
            // Only the pages that declare a routeName are told theirs: handing it to every page
            // makes each push of the others a warning.
            if (replaceAll) {
                // The navigator dropped every route, the dialogs and sheets over the pages too.
                for (let i = modalLayer.children.length - 1; i >= 0; --i) modalLayer.children[i].destroy()
                stack.replace(null, url, properties)
            } else {
                stack.push(url, properties)
            }
            const page = stack.currentItem
            if ("routeName" in page) page.routeName = name
            page.objectName = page.objectName || name
        }
        function onDialogRequested(name, url, properties, dismissible, barrier) {
            modalComponent.createObject(modalLayer, { routeName: name, url: url, properties: properties,
                dismissible: dismissible, barrierColor: barrier, kind: "dialog", navigator: host.navigator })
        }
        function onSheetRequested(name, url, properties, desktop, dismissible, barrier, maxWidth) {
            const sheet = modalComponent.createObject(modalLayer, { routeName: name, url: url, properties: properties,
                dismissible: dismissible, barrierColor: barrier, kind: desktop ? "desktopSheet" : "bottomSheet",
                maxWidth: maxWidth, navigator: host.navigator })
            // A sheet open while the window crosses the layouts' width takes the other form.
            sheet.kind = Qt.binding(function() { return host.desktop ? "desktopSheet" : "bottomSheet" })
        }
        function onPopRequested(name) {
            const modal = host.modalNamed(name)
            if (modal) { modal.destroy(); host.focusTop(modal); return }
            if (stack.depth > 1) stack.pop()
            else if (stack.depth === 1) stack.clear()
        }
        function onSnackBarRequested(bar) { host.showBar(bar) }
    }
}
