.pragma library

// Category names, shared by the main window and the item captions. Values
// follow AppItem.KYXCategories; translated in the main window's context.
const names = [
    QT_TRANSLATE_NOOP("Main", "Internet"),
    QT_TRANSLATE_NOOP("Main", "Chat"),
    QT_TRANSLATE_NOOP("Main", "Music"),
    QT_TRANSLATE_NOOP("Main", "Video"),
    QT_TRANSLATE_NOOP("Main", "Graphics"),
    QT_TRANSLATE_NOOP("Main", "Game"),
    QT_TRANSLATE_NOOP("Main", "Office"),
    QT_TRANSLATE_NOOP("Main", "Reading"),
    QT_TRANSLATE_NOOP("Main", "Development"),
    QT_TRANSLATE_NOOP("Main", "System"),
]

function categoryName(section) {
    const value = Number(section)
    if (Number.isInteger(value) && value >= 0 && value < names.length)
        return qsTranslate("Main", names[value])
    return qsTranslate("Main", "Others")
}

const categoryPrefix = "internal/category/"

// Folders made from a category carry its number instead of a name.
function caption(display) {
    const text = display === undefined || display === null ? "" : String(display)
    if (text.startsWith(categoryPrefix))
        return categoryName(text.substring(categoryPrefix.length))
    return text
}
