import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.Label {
    id: control

    // text colour per state, family and theme; scenes may replace it
    property Palette textColor: Palette {
        normal { common: control.palette.windowText; crystal: control.palette.windowText }
        // the palette's disabled group is faded already
        disabled { common: control.palette.windowText; crystal: control.palette.windowText }
    }

    color: control.ColorSelector.textColor
    linkColor: control.palette.link
}
