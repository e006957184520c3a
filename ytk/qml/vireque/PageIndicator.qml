import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.PageIndicator {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 6
    spacing: Style.pageIndicator.spacing

    // Each dot reads the indicator and its context properties index and
    // pressed; Qt 6.4's tooling sees neither from inside the component.
    // qmllint disable unqualified
    delegate: Rectangle {
        implicitWidth: Style.pageIndicator.width
        implicitHeight: Style.pageIndicator.height
        radius: width / 2
        antialiasing: true
        color: control.palette.windowText
        opacity: index === control.currentIndex ? 0.9 : pressed ? 0.6 : 0.3
        Behavior on opacity { OpacityAnimator { duration: 100 } }
    }
    // qmllint enable unqualified

    contentItem: Row {
        spacing: control.spacing
        Repeater {
            model: control.count
            delegate: control.delegate
        }
    }
}
