.pragma library

// Where the windowed frame goes next to the dock. The dock reports device
// pixels; the window is placed in device-independent ones, so the dock
// rectangle is divided by the ratio, its spacing is not. A negative top or
// left means the dock hides off the screen edge: measure from the far edge.
function windowedFramePosition(dock, dockPosition, spacing, screenWidth, screenHeight, ratio,
                               frameWidth, frameHeight) {
    const r = descaled(dock, ratio)
    if (!(r.width > 0 && r.height > 0))
        return { x: 0, y: 0 }
    const right = r.x + r.width
    const bottom = r.y + r.height
    switch (dockPosition) {
    case Qt.DownArrow:
        return { x: r.x, y: (r.y >= 0 ? r.y : screenHeight - r.height) - frameHeight - spacing }
    case Qt.LeftArrow:
        return { x: right + spacing, y: r.y >= 0 ? r.y : 0 }
    case Qt.UpArrow:
        return { x: r.x, y: bottom + spacing }
    case Qt.RightArrow:
        return { x: (r.x >= 0 ? r.x : screenWidth - r.width) - frameWidth - spacing, y: r.y }
    }
    return { x: 0, y: 0 }
}

function descaled(rect, ratio) {
    return Qt.rect(rect.x / ratio, rect.y / ratio, rect.width / ratio, rect.height / ratio)
}
