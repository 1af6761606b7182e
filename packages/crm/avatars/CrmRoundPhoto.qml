import QtQuick
// A web photo cut to a circle that it covers (the middle of a picture that is not square), drawn
// through the kit's picture loader. `ready` tells whether it is shown; until then, or when the
// photo cannot be loaded, nothing is drawn and the owner shows its initials in its place.
Canvas {
    id: photo
    objectName: "crmRoundPhoto"
    property string address
    readonly property string source: address.length > 0 ? "image://netimage/" + encodeURIComponent(address) : ""
    property bool ready: false
    onSourceChanged: load()
    Component.onCompleted: load()
    function load() {
        ready = false
        if (source.length === 0) { requestPaint(); return }
        if (isImageLoaded(source)) shown()
        else loadImage(source)
    }
    function shown() {
        ready = isImageLoaded(source)
        requestPaint()
    }
    onImageLoaded: shown()
    onWidthChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        if (!ready || width <= 0) return
        const picture = ctx.createImageData(source)
        const side = Math.min(picture.width, picture.height)
        if (side <= 0) return
        ctx.save()
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI)
        ctx.closePath()
        ctx.clip()
        ctx.drawImage(source, (picture.width - side) / 2, (picture.height - side) / 2, side, side, 0, 0, width, height)
        ctx.restore()
    }
}
