import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

// Page transitions are property animations, not animators: several animators
// on one item in a transition write back only part of their end state, which
// left pushed pages at opacity 0, and animators only advance while the window
// renders. Every transition sets both ends, so an item never keeps the values
// of an earlier or interrupted transition.
T.StackView {
    id: control

    readonly property real shift: control.width * 0.08

    popEnter: Transition {
        NumberAnimation { property: "x"; from: -control.shift; to: 0; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
    }
    popExit: Transition {
        NumberAnimation { property: "x"; from: 0; to: control.shift; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 160 }
    }
    pushEnter: Transition {
        NumberAnimation { property: "x"; from: control.shift; to: 0; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
    }
    pushExit: Transition {
        NumberAnimation { property: "x"; from: 0; to: -control.shift; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 160 }
    }
    replaceEnter: Transition {
        PropertyAction { property: "x"; value: 0 }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }
    replaceExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 }
    }
}
