import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.Control {
    id: control
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
}
