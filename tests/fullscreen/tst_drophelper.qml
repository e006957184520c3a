import QtQuick
import QtTest
import org.tavrin.startgrid 1.0

// Drop operation by position in the cell, the page-flip intent with its
// 1000 ms timer, and the 400 ms wheel limiter.
TestCase {
    id: testCase
    name: "DropHelper"

    Component {
        id: helperComponent
        FullscreenDropHelper {}
    }

    SignalSpy {
        id: flipSpy
        signalName: "flipRequested"
    }

    function createHelper() {
        const helper = createTemporaryObject(helperComponent, testCase)
        flipSpy.clear()
        flipSpy.target = helper
        return helper
    }

    function test_dropOperation_data() {
        // cell 100 wide: quarters at 25 and 75, both inside the middle half
        return [
            { tag: "left edge", x: 0, op: MultipageProxyModel.DndPrepend },
            { tag: "left quarter", x: 24.9, op: MultipageProxyModel.DndPrepend },
            { tag: "first quarter line", x: 25, op: MultipageProxyModel.DndJoin },
            { tag: "centre", x: 50, op: MultipageProxyModel.DndJoin },
            { tag: "last quarter line", x: 75, op: MultipageProxyModel.DndJoin },
            { tag: "right quarter", x: 75.1, op: MultipageProxyModel.DndAppend },
            { tag: "right edge", x: 100, op: MultipageProxyModel.DndAppend },
        ]
    }

    function test_dropOperation(data) {
        const helper = createHelper()
        compare(helper.dropOperation(data.x, 100), data.op)
        // the rule scales with the cell
        compare(helper.dropOperation(data.x * 2.11, 211), data.op)
    }

    function test_steppedIndex_data() {
        return [
            { tag: "next", current: 1, direction: 1, count: 3, index: 2 },
            { tag: "previous", current: 1, direction: -1, count: 3, index: 0 },
            { tag: "no wrap at the end", current: 2, direction: 1, count: 3, index: 2 },
            { tag: "no wrap at the start", current: 0, direction: -1, count: 3, index: 0 },
            { tag: "no pages", current: 0, direction: 1, count: 0, index: 0 },
        ]
    }

    function test_steppedIndex(data) {
        compare(createHelper().steppedIndex(data.current, data.direction, data.count), data.index)
    }

    function test_flipIntent_data() {
        // area 1000 wide around a grid of 600: margins below 200 and above 800
        return [
            { tag: "left margin", moves: [100], intent: -1 },
            { tag: "right margin", moves: [900], intent: 1 },
            { tag: "between the margins", moves: [500], intent: 0 },
            { tag: "on the margin lines", moves: [200, 800], intent: 0 },
            { tag: "left then between", moves: [100, 500], intent: -1 },
            { tag: "right then left", moves: [900, 150], intent: -1 },
        ]
    }

    function test_flipIntent(data) {
        const helper = createHelper()
        for (const x of data.moves)
            helper.dragMoved(x, 1000, 600)
        compare(helper.flipIntent, data.intent)
        compare(helper.edgeFlipPending, data.intent !== 0)
        helper.resetFlipIntent()
        compare(helper.flipIntent, 0)
        compare(helper.edgeFlipPending, false)
    }

    function test_edgeFlipOncePerEntry() {
        const helper = createHelper()
        helper.dragMoved(50, 1000, 600)
        // staying in the margin neither restarts nor repeats the timer
        wait(500)
        helper.dragMoved(60, 1000, 600)
        helper.dragMoved(500, 1000, 600)
        flipSpy.wait(1000)
        compare(flipSpy.signalArguments[0][0], -1)
        compare(helper.edgeFlipPending, false)
        wait(1100)
        compare(flipSpy.count, 1)

        // into the other margin: a further flip after a full interval
        helper.dragMoved(950, 1000, 600)
        wait(700)
        compare(flipSpy.count, 1)
        tryCompare(flipSpy, "count", 2, 1000)
        compare(flipSpy.signalArguments[1][0], 1)
    }

    function test_edgeFlipCancelled() {
        const helper = createHelper()
        helper.dragMoved(50, 1000, 600)
        wait(600)
        // the drag left the area or dropped before the page flipped
        helper.resetFlipIntent()
        wait(600)
        compare(flipSpy.count, 0)
    }

    function test_wheelDirection_data() {
        return [
            { tag: "wheel down", dx: 0, dy: -120, direction: 1 },
            { tag: "wheel up", dx: 0, dy: 120, direction: -1 },
            { tag: "swipe right", dx: 120, dy: 0, direction: 1 },
            { tag: "swipe left", dx: -120, dy: 0, direction: -1 },
            { tag: "vertical decides first", dx: -120, dy: -15, direction: 1 },
            { tag: "fine touchpad step", dx: 0, dy: -4, direction: 1 },
            { tag: "no delta", dx: 0, dy: 0, direction: 0 },
        ]
    }

    function test_wheelDirection(data) {
        const helper = createHelper()
        compare(helper.wheelFlip(Qt.point(data.dx, data.dy)), data.direction)
        compare(helper.wheelLimited, data.direction !== 0)
    }

    function test_wheelLimiter() {
        const helper = createHelper()
        compare(helper.wheelFlip(Qt.point(0, -120)), 1)
        // the rest of a fast turn flips nothing
        for (let i = 0; i < 5; ++i)
            compare(helper.wheelFlip(Qt.point(0, -120)), 0)
        wait(200)
        compare(helper.wheelFlip(Qt.point(0, 120)), 0)
        tryCompare(helper, "wheelLimited", false, 400)
        compare(helper.wheelFlip(Qt.point(0, 120)), -1)
    }
}
