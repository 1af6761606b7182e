import QtQuick
import Tarvo.UiKit
import Tarvo.Office

// The loading placeholder: the loaded page's shape in grey blocks, with a light band passing over
// the blocks alone.
Item {
    id: skeleton
    property real contentWidth: 600
    readonly property bool beside: OfficeKit.asideBeside(contentWidth)
    readonly property real mainWidth: beside ? contentWidth - 16 - 232 : contentWidth
    readonly property int rooms: OfficeKit.roomColumns(mainWidth)
    readonly property int officeCells: 2 * OfficeKit.officeColumns(mainWidth)
    implicitHeight: beside ? main.height : main.height + 16 + aside.height
    // The shimmer: a light band crossing from left to right, painted by the blocks it passes.
    readonly property real bandWidth: 120
    readonly property bool shines: visible && !ReducedMotion.reduced
    property real bandX: -bandWidth
    Accessible.role: Accessible.Pane
    Accessible.name: "Loading the office"

    Column {
        id: main
        width: skeleton.mainWidth
        spacing: 12
        SkeletonBlock { width: 140; height: 14; radius: 4; shimmer: skeleton }
        Row {
            spacing: 10
            Repeater {
                model: skeleton.rooms
                Rectangle {
                    required property int index
                    width: (skeleton.mainWidth - (skeleton.rooms - 1) * 10) / skeleton.rooms
                    height: 120; radius: 12; color: OfficeKit.white; border.color: OfficeKit.softLine
                    SkeletonBlock { x: 12; y: 12; width: 110; height: 12; radius: 4; shimmer: skeleton }
                    Flow {
                        x: 12; y: 36; width: parent.width - 24; spacing: 8
                        Repeater { model: parent.parent.index === 1 ? 12 : 6; SkeletonBlock { width: 30; height: 30; radius: 15; shimmer: skeleton } }
                    }
                }
            }
        }
        SkeletonBlock { width: 100; height: 14; radius: 4; shimmer: skeleton }
        Grid {
            columns: OfficeKit.officeColumns(skeleton.mainWidth)
            spacing: 10
            Repeater {
                model: skeleton.officeCells
                Rectangle {
                    width: (skeleton.mainWidth - (OfficeKit.officeColumns(skeleton.mainWidth) - 1) * 10) / OfficeKit.officeColumns(skeleton.mainWidth)
                    height: 110; radius: 12; color: OfficeKit.white; border.color: OfficeKit.softLine
                    SkeletonBlock { x: 12; y: 12; width: parent.width * 0.5; height: 12; radius: 4; shimmer: skeleton }
                    SkeletonBlock { x: 12; y: 38; width: 30; height: 30; radius: 15; shimmer: skeleton }
                    SkeletonBlock { x: 12; y: 82; width: parent.width * 0.35; height: 10; radius: 4; shimmer: skeleton }
                }
            }
        }
    }
    Column {
        id: aside
        x: skeleton.beside ? skeleton.mainWidth + 16 : 0
        y: skeleton.beside ? 0 : main.height + 16
        width: skeleton.beside ? 232 : skeleton.contentWidth
        spacing: 10
        SkeletonBlock { width: 80; height: 14; radius: 4; shimmer: skeleton }
        Repeater {
            model: 2
            Rectangle {
                width: aside.width; height: 120; radius: 12; color: OfficeKit.white; border.color: OfficeKit.softLine
                SkeletonBlock { x: 12; y: 12; width: 90; height: 12; radius: 4; shimmer: skeleton }
                Grid {
                    x: 12; y: 34; columns: 6; spacing: 6
                    Repeater { model: 12; SkeletonBlock { width: Math.min(24, (aside.width - 54) / 6); height: width; radius: 5; shimmer: skeleton } }
                }
                SkeletonBlock { x: 12; y: 98; width: 60; height: 10; radius: 4; shimmer: skeleton }
            }
        }
    }
    NumberAnimation {
        objectName: "shimmerLoop"
        target: skeleton
        property: "bandX"
        running: skeleton.shines
        from: -skeleton.bandWidth; to: skeleton.width; duration: 1400; loops: Animation.Infinite
    }
}
