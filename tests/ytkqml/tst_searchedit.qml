import QtQuick
import QtTest
import org.tavrin.ytk
import org.tavrin.ytk.style

// The search field's hint (magnifier and placeholder) slides between the
// middle and the start only when editing starts or ends; a field that is
// being laid out moves it at once, so a new frame never shows it sliding in.
Item {
    id: root
    width: 400
    height: 100

    Component {
        id: fieldComponent
        SearchEdit {
            placeholder: "Search"
            width: 40
            height: 30
        }
    }

    TestCase {
        name: "SearchEdit"
        when: windowShown

        function hintOf(field) {
            return findChild(field, "searchHint")
        }

        function test_resizeMovesAtOnce() {
            const field = createTemporaryObject(fieldComponent, root)
            const hint = hintOf(field)
            field.width = 300
            compare(hint.x, hint.restX)
        }

        function test_editingSlides() {
            const field = createTemporaryObject(fieldComponent, root, { width: 300 })
            const hint = hintOf(field)
            const rest = hint.x
            field.forceActiveFocus()
            verify(field.editing)
            verify(hint.x > Style.edit.hPadding && hint.x <= rest, "slides from " + rest + ", at " + hint.x)
            tryCompare(hint, "x", Style.edit.hPadding)
            field.focus = false
            tryCompare(hint, "x", hint.restX)
            verify(!hint.sliding)
        }
    }
}
