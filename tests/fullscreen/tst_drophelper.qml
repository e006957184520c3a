import QtQuick
import QtTest
import org.tavrin.startgrid 1.0

// Drop operation by position in the cell, the page-flip intent with its
// 1000 ms timer, and the 400 ms wheel limiter. The timed cases run on short
// intervals and tell "before" from "after" by other helpers' timers started
// beside them: timers fire in the order they are due, however late.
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

    function createHelper(properties) {
        const helper = createTemporaryObject(helperComponent, testCase, properties || {})
        flipSpy.clear()
        flipSpy.target = helper
        return helper
    }

    // A helper whose only use is its edge timer, entered at once: its flip marks that much time.
    function edgeClock(interval, order, label) {
        const clock = createTemporaryObject(helperComponent, testCase, { edgeFlipInterval: interval })
        clock.flipRequested.connect(function () { order.push(label) })
        clock.dragMoved(0, 1000, 600)
        return clock
    }

    function test_intervals() {
        const helper = createHelper()
        compare(helper.edgeFlipInterval, 1000)
        compare(helper.wheelFlipInterval, 400)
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
        const order = []
        const helper = createHelper({ edgeFlipInterval: 200 })
        helper.flipRequested.connect(function () { order.push("flip") })
        helper.dragMoved(50, 1000, 600)
        const entered = edgeClock(200, order, "a full interval after entering")
        const halfway = edgeClock(100, order, "half-way")
        // staying in the margin half-way neither restarts nor repeats the timer
        halfway.flipRequested.connect(function () {
            helper.dragMoved(60, 1000, 600)
            helper.dragMoved(500, 1000, 600)
        })
        flipSpy.wait()
        compare(flipSpy.signalArguments[0][0], -1)
        compare(helper.edgeFlipPending, false)
        tryVerify(function () { return order.length === 3 })
        compare(order, ["half-way", "flip", "a full interval after entering"])
        // no timer left to flip again
        helper.dragMoved(40, 1000, 600)
        compare(helper.edgeFlipPending, false)
        compare(flipSpy.count, 1)

        // into the other margin: a further flip after a full interval
        order.length = 0
        const before = edgeClock(200, order, "an interval started before")
        helper.dragMoved(950, 1000, 600)
        compare(flipSpy.count, 1)
        compare(helper.edgeFlipPending, true)
        flipSpy.wait()
        compare(flipSpy.count, 2)
        compare(flipSpy.signalArguments[1][0], 1)
        compare(order, ["an interval started before", "flip"])
    }

    function test_edgeFlipCancelled() {
        const order = []
        const helper = createHelper({ edgeFlipInterval: 200 })
        helper.dragMoved(50, 1000, 600)
        const clock = edgeClock(200, order, "an interval later")
        // the drag left the area or dropped before the page flipped
        helper.resetFlipIntent()
        compare(helper.edgeFlipPending, false)
        tryVerify(function () { return order.length === 1 })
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
        const helper = createHelper({ wheelFlipInterval: 200 })
        compare(helper.wheelFlip(Qt.point(0, -120)), 1)
        // half-way through, even the other direction flips nothing
        let halfwayAnswer = null
        const halfway = createTemporaryObject(helperComponent, testCase, { wheelFlipInterval: 100 })
        halfway.wheelLimitedChanged.connect(function () { halfwayAnswer = helper.wheelFlip(Qt.point(0, 120)) })
        halfway.wheelFlip(Qt.point(0, -120))
        // the rest of a fast turn flips nothing
        for (let i = 0; i < 5; ++i)
            compare(helper.wheelFlip(Qt.point(0, -120)), 0)
        tryVerify(function () { return halfwayAnswer !== null })
        compare(halfwayAnswer, 0)
        tryCompare(helper, "wheelLimited", false)
        compare(helper.wheelFlip(Qt.point(0, 120)), -1)
    }
}
