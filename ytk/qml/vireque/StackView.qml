import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.StackView {
    id: control

    popEnter: Transition {
        XAnimator { from: -control.width * 0.08; to: 0; duration: 220; easing.type: Easing.OutCubic }
        OpacityAnimator { from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
    }
    popExit: Transition {
        XAnimator { from: 0; to: control.width * 0.08; duration: 220; easing.type: Easing.OutCubic }
        OpacityAnimator { from: 1; to: 0; duration: 160 }
    }
    pushEnter: Transition {
        XAnimator { from: control.width * 0.08; to: 0; duration: 220; easing.type: Easing.OutCubic }
        OpacityAnimator { from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
    }
    pushExit: Transition {
        XAnimator { from: 0; to: -control.width * 0.08; duration: 220; easing.type: Easing.OutCubic }
        OpacityAnimator { from: 1; to: 0; duration: 160 }
    }
    replaceEnter: Transition {
        OpacityAnimator { from: 0; to: 1; duration: 200 }
    }
    replaceExit: Transition {
        OpacityAnimator { from: 1; to: 0; duration: 200 }
    }
}
