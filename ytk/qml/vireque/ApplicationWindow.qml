import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.ApplicationWindow {
    id: window
    color: palette.window
    font: YTK.fontManager.t6
}
