import QtQuick

// A picture cut to a circle, covering it (cropped to fit). `ready` is true
// once the picture at `source` has loaded.
Canvas {
    id: canvas
    property url source
    readonly property bool ready: source.toString().length > 0 && isImageLoaded(source)

    onSourceChanged: {
        if (source.toString().length > 0)
            loadImage(source)
        requestPaint()
    }
    onImageLoaded: requestPaint()
    onWidthChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        if (!ready)
            return
        const image = ctx.createImageData(source)
        const side = Math.min(image.width, image.height)
        ctx.save()
        ctx.beginPath()
        ctx.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI)
        ctx.clip()
        ctx.drawImage(source, (image.width - side) / 2, (image.height - side) / 2, side, side, 0, 0, width, height)
        ctx.restore()
    }
}
