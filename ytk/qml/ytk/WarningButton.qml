import QtQuick
import Vireque as V
import org.tavrin.ytk

// A push button for a destructive choice: its text in the warning colour.
V.Button {
    id: control
    textColor: Palette {
        normal { common: "#d93a2f"; crystal: "#d93a2f" }
        normalDark { common: "#ff6a5c"; crystal: "#ff6a5c" }
        pressed { common: "#b42c22" }
        pressedDark { common: "#ff8a7f" }
    }
}
