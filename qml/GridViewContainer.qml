import QtQuick
import QtQuick.Controls
import org.tavrin.ytk

// A grid of square cells sized to fit its area, with a placeholder while empty.
FocusScope {
    id: root

    required property int columns
    // 0: unbounded, the grid scrolls vertically
    required property int rows
    property int paddingColumns: 0
    property real padding: 0
    readonly property int cellSize: {
        const byWidth = innerArea.width / (columns + 2 * paddingColumns)
        const side = rows === 0 ? byWidth : Math.min(byWidth, innerArea.height / rows)
        return Math.max(0, Math.floor(side))
    }
    readonly property real gridViewWidth: gridView.width

    property alias model: gridView.model
    property alias delegate: gridView.delegate
    property alias interactive: gridView.interactive
    property alias gridViewFocus: gridView.focus
    property bool activeGridViewFocusOnTab: false
    property Transition itemMove
    property ScrollBar vScrollBar
    property string placeholderIcon
    property int placeholderIconSize: 128
    property string placeholderText
    // the current item's frame also while the keyboard is elsewhere (the
    // first search result while typing)
    property bool showCurrent: false
    // a dark backdrop for the placeholder text over a picture
    property bool placeholderBackdrop: false
    property string accessibleName

    readonly property alias gridView: gridView
    readonly property alias count: gridView.count
    property alias currentIndex: gridView.currentIndex

    function positionViewAtBeginning() {
        gridView.positionViewAtBeginning()
    }

    function itemAt(x, y) {
        const p = root.mapToItem(gridView.contentItem, x, y)
        return gridView.itemAt(p.x, p.y)
    }

    function indexAt(x, y) {
        const p = root.mapToItem(gridView.contentItem, x, y)
        return gridView.indexAt(p.x, p.y)
    }

    Item {
        id: innerArea
        anchors.fill: parent
        anchors.margins: root.padding

        GridView {
            id: gridView

            anchors.centerIn: parent
            width: root.cellSize * root.columns
            height: root.rows === 0 ? parent.height : root.cellSize * root.rows
            cellWidth: root.cellSize
            cellHeight: root.cellSize
            clip: true
            // an empty grid must not swallow the focus of its scope
            focus: count > 0
            activeFocusOnTab: root.activeGridViewFocusOnTab && focus
            keyNavigationEnabled: true
            highlightMoveDuration: 150
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: root.vScrollBar
            Accessible.role: Accessible.List
            Accessible.name: root.accessibleName

            displaced: root.itemMove
            move: root.itemMove
            moveDisplaced: root.itemMove

            // the view's own highlight; Qt 6.4's lint sees no ids from inside it
            // qmllint disable unqualified
            highlight: Item {
                FocusBoxBorder {
                    anchors.fill: parent
                    anchors.margins: 5
                    radius: 8
                    color: gridView.palette.highlight
                    visible: gridView.activeFocus || root.showCurrent
                }
            }
            // qmllint enable unqualified

            // bring the current row to the top when the keyboard arrives
            onActiveFocusChanged: {
                if (!activeFocus)
                    return
                // a grid entered by Tab shows where the keyboard is at once
                if (currentIndex < 0 && count > 0)
                    currentIndex = 0
                if (currentIndex < 0)
                    return
                const oldSnapMode = snapMode
                const oldHighlightBegin = preferredHighlightBegin
                snapMode = GridView.SnapToRow
                preferredHighlightBegin = 0
                positionViewAtIndex(currentIndex, GridView.SnapPosition)
                preferredHighlightBegin = oldHighlightBegin
                snapMode = oldSnapMode
            }
        }
    }

    Column {
        id: placeholder
        objectName: "placeholder"
        anchors.centerIn: parent
        spacing: 10
        visible: root.placeholderText.length > 0 && gridView.count <= 0

        YciIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.placeholderIcon.length > 0
            name: root.placeholderIcon
            width: root.placeholderIconSize
            height: root.placeholderIconSize
            sourceSize.width: width
            sourceSize.height: height
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width - 2 * root.padding)
            text: root.placeholderText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: YTK.fontManager.t6
            opacity: root.placeholderBackdrop ? 1 : 0.7

            Rectangle {
                z: -1
                visible: root.placeholderBackdrop
                anchors.centerIn: parent
                width: parent.contentWidth + 20
                height: parent.contentHeight + 10
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.5)
            }
        }
    }
}
