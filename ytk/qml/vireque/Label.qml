import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.Label {
    id: control
    color: control.palette.windowText
    linkColor: control.palette.link
}
