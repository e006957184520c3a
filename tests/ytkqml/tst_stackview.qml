import QtQuick
import QtQuick.Controls
import QtTest

// The style's page transitions end with the new page shown in full and the
// old ones hidden: in a window on screen, and in one that is not shown (where
// nothing renders, so animations that wait for frames never end).
Item {
    id: root
    width: 300
    height: 200

    Component {
        id: pageComponent
        Rectangle { width: 300; height: 200 }
    }
    Component {
        id: shownStack
        StackView { width: 300; height: 200 }
    }
    Component {
        id: hiddenWindow
        Window {
            width: 300
            height: 200
            property alias stack: stack
            StackView { id: stack; anchors.fill: parent }
        }
    }

    TestCase {
        name: "StackView"
        when: windowShown

        // Steps from a stack holding page a: "push b", "pop", "replace b"; a
        // "!" after the operation runs the step without transition, "|" waits until the
        // stack is idle. Steps not separated by "|" interrupt each other.
        function test_transitionEnds_data() {
            const rows = [
                { steps: "push b", current: "b" },
                { steps: "push b | pop", current: "a" },
                { steps: "replace b", current: "b" },
                { steps: "push b | replace c", current: "c" },
                { steps: "push b push c", current: "c" },
                { steps: "push b pop", current: "a" },
                { steps: "push b | push c | pop pop", current: "a" },
                // the windowed frame goes back without transition
                { steps: "push b | pop!", current: "a" },
                { steps: "push! b | pop", current: "a" },
                { steps: "push b | replace! c | pop", current: "a" },
            ]
            const data = []
            for (const shown of [true, false]) {
                for (const r of rows)
                    data.push({ tag: (shown ? "shown: " : "hidden: ") + r.steps, shown: shown,
                                steps: r.steps, current: r.current })
            }
            return data
        }

        function test_transitionEnds(data) {
            let stack
            if (data.shown) {
                stack = createTemporaryObject(shownStack, root)
            } else {
                const w = createTemporaryObject(hiddenWindow, root)
                verify(!w.visible)
                stack = w.stack
            }
            const colours = { a: "#ff0000", b: "#00ff00", c: "#0000ff" }
            const pages = {}
            for (const n in colours)
                pages[n] = createTemporaryObject(pageComponent, null, { color: colours[n], objectName: n })
            stack.push(pages.a, {}, StackView.Immediate)

            const words = data.steps.split(" ")
            for (let i = 0; i < words.length; ++i) {
                const w = words[i]
                if (w === "|") {
                    tryCompare(stack, "busy", false, 2000)
                    continue
                }
                const immediate = w.endsWith("!")
                const op = immediate ? w.slice(0, -1) : w
                const operation = immediate ? StackView.Immediate : StackView.Transition
                if (op === "pop")
                    stack.pop(operation)
                else
                    stack[op](pages[words[++i]], {}, operation)
            }
            tryCompare(stack, "busy", false, 2000)

            const current = stack.currentItem
            compare(current.objectName, data.current)
            compare(current.visible, true)
            compare(current.opacity, 1)
            compare(current.x, 0)
            compare(current.y, 0)
            for (let i = 0; i < stack.depth - 1; ++i)
                compare(stack.get(i).visible, false, "page " + stack.get(i).objectName + " below")

            if (data.shown) {
                // the software renderer can keep the frame of the last animation
                // step but one, a shade off the final colour
                const image = grabImage(stack)
                const expected = Qt.color(colours[data.current])
                for (const p of [image.pixel(stack.width / 2, stack.height / 2), image.pixel(2, 2)]) {
                    verify(Math.abs(p.r - expected.r) < 0.02 && Math.abs(p.g - expected.g) < 0.02
                           && Math.abs(p.b - expected.b) < 0.02, p + " is not " + expected)
                }
            }
        }
    }
}
