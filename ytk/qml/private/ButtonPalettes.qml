pragma Singleton
import QtQml
import org.tavrin.ytk

// The button panels' palettes: constants, so every panel shares one set
// rather than making its own for each button.
QtObject {
    readonly property Palette flat: Palette {
        normal { common: "transparent"; crystal: "transparent" }
        hovered { common: Qt.rgba(0, 0, 0, 0.07); crystal: Qt.rgba(0, 0, 0, 0.08) }
        hoveredDark { common: Qt.rgba(1, 1, 1, 0.09); crystal: Qt.rgba(1, 1, 1, 0.15) }
        pressed { common: Qt.rgba(0, 0, 0, 0.13); crystal: Qt.rgba(0, 0, 0, 0.14) }
        pressedDark { common: Qt.rgba(1, 1, 1, 0.15); crystal: Qt.rgba(1, 1, 1, 0.22) }
        disabled { common: "transparent"; crystal: "transparent" }
    }
    readonly property Palette raisedTop: Palette {
        normal { common: "#f8f9fa"; crystal: Qt.rgba(0, 0, 0, 0.05) }
        normalDark { common: "#484b51"; crystal: Qt.rgba(1, 1, 1, 0.12) }
        hovered { common: "#ffffff"; crystal: Qt.rgba(0, 0, 0, 0.08) }
        hoveredDark { common: "#52555c"; crystal: Qt.rgba(1, 1, 1, 0.17) }
        pressed { common: "#d9dce1"; crystal: Qt.rgba(0, 0, 0, 0.14) }
        pressedDark { common: "#313338"; crystal: Qt.rgba(1, 1, 1, 0.08) }
    }
    readonly property Palette raisedBottom: Palette {
        normal { common: "#eceef1"; crystal: Qt.rgba(0, 0, 0, 0.05) }
        normalDark { common: "#3d4045"; crystal: Qt.rgba(1, 1, 1, 0.12) }
        hovered { common: "#f3f4f6"; crystal: Qt.rgba(0, 0, 0, 0.08) }
        hoveredDark { common: "#46494f"; crystal: Qt.rgba(1, 1, 1, 0.17) }
        pressed { common: "#d5d8dd"; crystal: Qt.rgba(0, 0, 0, 0.14) }
        pressedDark { common: "#2e3034"; crystal: Qt.rgba(1, 1, 1, 0.08) }
    }
    readonly property Palette raisedInside: Palette {
        normal { common: Qt.rgba(1, 1, 1, 0.9); crystal: Qt.rgba(1, 1, 1, 0.15) }
        normalDark { common: Qt.rgba(1, 1, 1, 0.07); crystal: Qt.rgba(1, 1, 1, 0.05) }
        pressed { common: Qt.rgba(0, 0, 0, 0.04) }
        pressedDark { common: Qt.rgba(0, 0, 0, 0.1) }
    }
    readonly property Palette raisedOutside: Palette {
        normal { common: Qt.rgba(0, 0, 0, 0.12); crystal: Qt.rgba(0, 0, 0, 0.08) }
        normalDark { common: Qt.rgba(0, 0, 0, 0.45); crystal: Qt.rgba(0, 0, 0, 0.3) }
    }
}
