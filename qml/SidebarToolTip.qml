import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// A sidebar button's tip: beside the sidebar instead of below the button,
// where it would hide the buttons underneath; never down over the search field.
ToolTip {
    required property T.Control button
    required property Item searchField

    objectName: "sidebarTip"
    visible: text.length > 0 && button.hovered
    delay: 1000
    x: button.width + 6
    y: visible ? Math.min((button.height - height) / 2, searchField.mapToItem(button, 0, 0).y - height - 4) : 0
}
