import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// One dialog or sheet route over the page: a barrier that closes it when dismissible, and the
// content as a centred dialog, a centred desktop sheet card (at most `maxWidth` wide and the
// window height − 80 high) or a bottom sheet. A focus scope: when a field inside gives up the
// focus (the keyboard hidden by a tap on empty space), the route keeps it, so Escape still closes.
FocusScope {
    id: route
    objectName: "modalRoute"
    property string routeName
    property string url
    property var properties: ({})
    property bool dismissible: true
    property color barrierColor: Theme.scrim
    property string kind: "dialog"   // "dialog", "desktopSheet", "bottomSheet"
    property real maxWidth: 460
    property Navigator navigator
    readonly property bool inDesktopDialog: kind === "desktopSheet"
    anchors.fill: parent
    focus: true

    function dismiss() { if (dismissible && navigator) navigator.pop() }
    Keys.onEscapePressed: dismiss()
    Component.onCompleted: forceActiveFocus()

    Rectangle {
        objectName: "barrier"
        anchors.fill: parent
        color: route.barrierColor
        MouseArea { anchors.fill: parent; onClicked: route.dismiss() }
    }

    // The desktop sheet's one soft shadow, 16 below the card.
    SoftShadow {
        visible: route.kind === "desktopSheet"
        target: frame
        offsetY: 16; blur: 40; strength: 0.16
    }

    Rectangle {
        id: frame
        // A dialog route given a size (a page in its dialog form) is that size, centred; other
        // dialogs fill the window and place their own card.
        readonly property bool sized: route.kind === "dialog" && route.properties.width !== undefined
                                      && route.properties.height !== undefined
        objectName: route.kind === "desktopSheet" ? "desktopSheetDialog" : (route.kind === "bottomSheet" ? "bottomSheet" : "dialogFrame")
        // A sheet is a dialog to assistive tools, known by its route.
        Accessible.role: route.kind === "dialog" ? Accessible.NoRole : Accessible.Dialog
        Accessible.name: route.kind === "dialog" ? "" : route.routeName
        color: route.kind === "dialog" ? Theme.transparent : Theme.surface
        radius: route.kind === "desktopSheet" ? 16 : (route.kind === "bottomSheet" ? 15 : 0)
        clip: route.kind !== "dialog"
        width: route.kind === "desktopSheet" ? Math.min(route.maxWidth, route.width)
             : route.kind === "bottomSheet" ? route.width
             : frame.sized ? Math.min(route.properties.width, route.width) : route.width
        height: route.kind === "desktopSheet" ? Math.min(loader.implicitHeight, route.height - 80)
              : route.kind === "bottomSheet" ? Math.min(loader.implicitHeight, route.height - ScreenUtil.h(80))
              : frame.sized ? Math.min(route.properties.height, route.height) : route.height
        x: (route.width - width) / 2
        y: route.kind === "bottomSheet" ? route.height - height : (route.height - height) / 2
        // A bottom sheet rounds its top corners only: it stands on the window's lower edge.
        Rectangle {
            objectName: "bottomSheetFoot"
            visible: route.kind === "bottomSheet"
            anchors.bottom: parent.bottom
            width: parent.width; height: Math.min(parent.radius, parent.height)
            color: parent.color
        }
        // A press inside the content never reaches the barrier behind it.
        MouseArea { anchors.fill: parent; enabled: route.kind !== "dialog" || frame.sized }
        Loader {
            id: loader
            objectName: "routeContent"
            width: parent.width
            height: route.kind === "dialog" ? parent.height : parent.height
            Component.onCompleted: setSource(route.url, Object.assign({ routeName: route.routeName, inDesktopDialog: route.inDesktopDialog }, route.properties))
        }
        // The content follows its frame when the window's width changes the sheet's form.
        Binding {
            when: loader.item !== null && loader.item.inDesktopDialog !== undefined
            target: loader.item; property: "inDesktopDialog"; value: route.inDesktopDialog
        }
    }
}
