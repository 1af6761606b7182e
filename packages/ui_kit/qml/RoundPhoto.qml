import QtQuick
// A photo cut to a circle (or, with a smaller `radius`, a rounded square) that it covers: the
// middle of a picture that is not square. Outside pictures come through the kit's picture loader,
// as in CustomNetworkImage. `ready` tells whether it is shown; until then, or when the photo
// cannot be loaded (`failed`), nothing is drawn and the owner shows its initials in its place. A Canvas and
// not a clipping item: Qt clips an item to its bounding square, whatever its radius.
Canvas {
    id: photo
    objectName: "roundPhoto"
    property string address
    property real radius: Math.min(width, height) / 2
    readonly property bool isAsset: address.length > 0 && address.indexOf("http") < 0 && !address.startsWith("/")
    readonly property string source: address.length === 0 ? ""
                                   : isAsset ? "qrc:/" + address
                                   : "image://netimage/" + encodeURIComponent(address)
    property bool ready: false
    property bool failed: false
    onSourceChanged: load()
    Component.onCompleted: load()
    function load() {
        ready = false
        failed = false
        if (source.length > 0 && !isImageLoaded(source)) loadImage(source)
        // A picture already in the cache is loaded at once, without a signal.
        shown()
    }
    function shown() {
        ready = source.length > 0 && isImageLoaded(source)
        failed = source.length > 0 && isImageError(source)
        requestPaint()
    }
    onImageLoaded: shown()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onRadiusChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        if (!ready || width <= 0 || height <= 0) return
        const picture = ctx.createImageData(source)
        const side = Math.min(picture.width, picture.height)
        if (side <= 0) return
        const corner = Math.min(radius, width / 2, height / 2)
        ctx.save()
        ctx.beginPath()
        ctx.roundedRect(0, 0, width, height, corner, corner)
        ctx.closePath()
        ctx.clip()
        ctx.drawImage(source, (picture.width - side) / 2, (picture.height - side) / 2, side, side, 0, 0, width, height)
        ctx.restore()
    }
}
