import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.Frame {
    id: control
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 12
    background: Rectangle {
        radius: Style.control.radius
        color: "transparent"
        border.color: YTK.themeType === ApplicationHelper.DarkType ? Qt.rgba(1, 1, 1, 0.12)
                                                                     : Qt.rgba(0, 0, 0, 0.12)
    }
}
