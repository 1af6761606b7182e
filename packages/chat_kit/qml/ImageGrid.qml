import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// Up to four tiles of a message's pictures in a fixed box; "+N" on the fourth when there are
// more. A tap opens the full-screen pages at that picture.
Item {
    id: grid
    objectName: "imageGrid"
    property var sources: []
    property string heroPrefix
    property real gridWidth: 220
    property real gridHeight: 220
    readonly property real gap: 2
    readonly property real w2: (gridWidth - gap) / 2
    readonly property real h2: (gridHeight - gap) / 2
    readonly property int n: sources.length
    width: gridWidth
    height: gridHeight
    clip: true

    function tileRect(i) {
        if (n <= 1) return Qt.rect(0, 0, gridWidth, gridHeight)
        if (n === 2) return Qt.rect(i * (w2 + gap), 0, w2, gridHeight)
        if (n === 3) return i === 0 ? Qt.rect(0, 0, w2, gridHeight) : Qt.rect(w2 + gap, (i - 1) * (h2 + gap), w2, h2)
        return Qt.rect((i % 2) * (w2 + gap), Math.floor(i / 2) * (h2 + gap), w2, h2)
    }
    // The gallery lists the pictures that have an address; each keeps the hero tag of its tile.
    function open(i) {
        const images = []
        let initial = 0
        for (let j = 0; j < n; ++j) {
            if (sources[j].length === 0) continue
            if (j < i) ++initial
            images.push({ id: heroPrefix + "_" + j, url: sources[j] })
        }
        Router.openGallery(images, initial)
    }
    Repeater {
        model: Math.min(grid.n, 4)
        delegate: Item {
            id: tile
            required property int index
            readonly property rect r: grid.tileRect(index)
            readonly property string source: grid.sources[index]
            objectName: "imageTile_" + index
            x: r.x; y: r.y; width: r.width; height: r.height
            ChatPicture {
                anchors.fill: parent
                source: tile.source
                heroTag: grid.heroPrefix + "_" + tile.index
                tapAction: () => grid.open(tile.index)
            }
            Rectangle {
                objectName: "imageMore"
                visible: tile.index === 3 && grid.n > 4
                anchors.fill: parent
                color: Theme.scrim
                Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: "+" + (grid.n - 3); color: Theme.textOnAccent; font.pixelSize: 22; font.weight: Font.DemiBold }
            }
        }
    }
}
