import org.tavrin.ytk

// The frames' text: black over a light theme, soft white over a dark one.
Palette {
    normal {
        common: Qt.rgba(0, 0, 0, 1)
        crystal: Qt.rgba(0, 0, 0, 1)
    }
    normalDark {
        common: Qt.rgba(1, 1, 1, 0.7)
        crystal: Qt.rgba(1, 1, 1, 0.7)
    }
}
