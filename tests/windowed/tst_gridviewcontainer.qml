import QtQuick
import QtTest
import org.tavrin.startgrid 1.0

TestCase {
    id: testCase
    name: "GridViewContainer"
    width: 1000
    height: 800
    visible: true
    when: windowShown

    Component {
        id: containerComponent
        GridViewContainer {
            columns: 7
            rows: 4
            delegate: Rectangle {
                width: 10
                height: 10
            }
        }
    }

    function createContainer(props) {
        const c = createTemporaryObject(containerComponent, testCase, props)
        verify(c)
        return c
    }

    function test_cellSize_data() {
        return [
            // smaller of 680 / 7 and 400 / 4, truncated
            { tag: "rows bound by width", width: 700, height: 420, padding: 10, columns: 7, rows: 4,
              paddingColumns: 0, cell: 97, gridWidth: 679, gridHeight: 388 },
            { tag: "unbounded rows", width: 300, height: 200, padding: 0, columns: 4, rows: 0,
              paddingColumns: 0, cell: 75, gridWidth: 300, gridHeight: 200 },
            { tag: "padding columns", width: 900, height: 2000, padding: 0, columns: 7, rows: 4,
              paddingColumns: 1, cell: 100, gridWidth: 700, gridHeight: 400 },
            { tag: "bound by height", width: 700, height: 210, padding: 5, columns: 7, rows: 4,
              paddingColumns: 0, cell: 50, gridWidth: 350, gridHeight: 200 },
        ]
    }

    function test_cellSize(data) {
        const c = createContainer({ width: data.width, height: data.height, padding: data.padding,
                                    columns: data.columns, rows: data.rows,
                                    paddingColumns: data.paddingColumns })
        compare(c.cellSize, data.cell)
        compare(c.gridViewWidth, data.gridWidth)
        compare(c.gridView.height, data.gridHeight)
        compare(c.gridView.cellWidth, data.cell)
        compare(c.gridView.cellHeight, data.cell)
        // centred in the inner area
        const p = c.gridView.mapToItem(c, 0, 0)
        // anchors put it on whole pixels
        fuzzyCompare(p.x, (data.width - data.gridWidth) / 2, 0.5)
        fuzzyCompare(p.y, (data.height - data.gridHeight) / 2, 0.5)
    }

    function test_unboundedRowsScroll() {
        const c = createContainer({ width: 300, height: 150, columns: 4, rows: 0, model: 20 })
        compare(c.cellSize, 75)
        waitForItemPolished(c.gridView)
        // 5 rows of 75 in a view of 150
        compare(c.gridView.contentHeight, 375)
        verify(c.gridView.interactive)
        c.gridView.contentY = 100
        compare(c.gridView.contentY, 100)
        compare(c.indexAt(10, 10), 4)
    }

    function test_placeholder_data() {
        return [
            { tag: "empty with text", model: 0, text: "Nothing", placeholder: true, focus: false },
            { tag: "empty without text", model: 0, text: "", placeholder: false, focus: false },
            { tag: "filled with text", model: 3, text: "Nothing", placeholder: false, focus: true },
        ]
    }

    function test_placeholder(data) {
        const c = createContainer({ width: 700, height: 420, model: data.model,
                                    placeholderText: data.text })
        const placeholder = findChild(c, "placeholder")
        compare(placeholder.visible, data.placeholder)
        compare(c.gridView.focus, data.focus)
        c.forceActiveFocus()
        compare(c.gridView.activeFocus, data.focus)
    }

    // the keyboard arriving in a grid without a current item shows where it is
    function test_focusGivesCurrentItem() {
        const c = createContainer({ width: 700, height: 420, model: 5 })
        c.gridView.currentIndex = -1
        c.forceActiveFocus()
        compare(c.gridView.currentIndex, 0)
        verify(c.gridView.highlightItem && c.gridView.highlightItem.children[0].visible)
        // and the frame may show the current item while the keyboard is elsewhere
        c.focus = false
        verify(!c.gridView.highlightItem.children[0].visible)
        c.showCurrent = true
        verify(c.gridView.highlightItem.children[0].visible)
    }

    function test_itemAtMapsFromContainer() {
        const c = createContainer({ width: 700, height: 420, padding: 10, model: 28 })
        waitForItemPolished(c.gridView)
        // the grid sits at (10, 16), centred; the second cell of row 2 is index 8
        const item = c.itemAt(10 + 97 + 5, 16 + 97 + 5)
        verify(item)
        compare(c.indexAt(10 + 97 + 5, 16 + 97 + 5), 8)
        compare(c.indexAt(2, 2), -1)
    }
}
