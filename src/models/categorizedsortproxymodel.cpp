/*
 * Orders the applications either by the letters of their transliterated names or by category. The
 * sort role is the only record of the current mode: setCategoryType() changes it, categoryType()
 * derives the mode from it, and lessThan() reads it on each comparison. In alphabetical mode the
 * upper-cased first letter forms the section, and alphabetarySections() collects those same
 * letters from the visible rows.
 */
#include "categorizedsortproxymodel.h"

#include <QSet>

#include "appitem.h"
#include "appsmodel.h"

namespace {
// Empty text gives the null character, whose code 0 puts names without a transliteration ahead of
// all sections.
QChar upperFirst(const QString &text)
{
    return text.isEmpty() ? QChar() : text.front().toUpper();
}

bool isLowerInitial(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128)
        return u >= 'a' && u <= 'z';
    return c.category() == QChar::Letter_Lowercase;
}
} // namespace

CategorizedSortProxyModel &CategorizedSortProxyModel::instance()
{
    static CategorizedSortProxyModel model(&AppsModel::instance());
    return model;
}

CategorizedSortProxyModel::CategorizedSortProxyModel(QAbstractItemModel *sourceModel, QObject *parent)
    : SearchFilterProxyModel(sourceModel, parent)
{
}

// Any role other than the transliteration counts as the category mode.
CategorizedSortProxyModel::CategoryType CategorizedSortProxyModel::categoryType() const
{
    return sortRole() == AppsModel::TransliteratedRole ? Alphabetary : KYXCategory;
}

void CategorizedSortProxyModel::setCategoryType(CategoryType type)
{
    const int previousRole = sortRole();
    switch (type) {
    case Alphabetary:
        setSortRole(AppsModel::TransliteratedRole);
        break;
    case KYXCategory:
        setSortRole(AppItem::CategoryRole);
        break;
    }
    if (sortRole() != previousRole)
        Q_EMIT categoryTypeChanged();
    // Also when nothing changed: the scene asks for a fresh order this way.
    sort(0, Qt::AscendingOrder);
}

QString CategorizedSortProxyModel::sortRoleName() const
{
    // A role without a name gives an empty string.
    return QString::fromUtf8(roleNames().value(sortRole()));
}

QStringList CategorizedSortProxyModel::alphabetarySections() const
{
    // The set keeps each letter once but in no particular order, so the result must not be taken
    // as sorted.
    QSet<QString> sections;
    for (int row = 0, rows = rowCount(); row < rows; ++row) {
        const QString t = index(row, 0).data(AppsModel::TransliteratedRole).toString();
        if (!t.isEmpty())
            sections.insert(QString(t.front().toUpper()));
    }
    return QStringList(sections.cbegin(), sections.cend());
}

bool CategorizedSortProxyModel::lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const
{
    if (sortRole() != AppsModel::TransliteratedRole) {
        // Asked in both directions to tell "greater" from "equal". Two applications of one
        // category at source rows 9 and 4 are equal here, and row 4 comes first.
        if (QSortFilterProxyModel::lessThan(sourceLeft, sourceRight))
            return true;
        if (QSortFilterProxyModel::lessThan(sourceRight, sourceLeft))
            return false;
        // A stable sort alone would keep the previous (alphabetical) order inside a
        // category; the list promises the catalogue's order.
        return sourceLeft.row() < sourceRight.row();
    }

    Texts leftScratch;
    Texts rightScratch;
    const Texts &leftTexts = cachedTexts(sourceLeft, leftScratch, Texts::Transliteration);
    const Texts &rightTexts = cachedTexts(sourceRight, rightScratch, Texts::Transliteration);
    const QString &left = leftTexts.transliteration;
    const QString &right = rightTexts.transliteration;
    const QChar l = upperFirst(left);
    const QChar r = upperFirst(right);
    if (l != r)
        return l.unicode() < r.unicode();

    // Same section: names written with the section letter itself come before
    // those that only reach it through their transliteration.
    const QChar a = upperFirst(leftTexts.name);
    // In section B, "Browser" comes before "办公" with the transliteration "bangong", although
    // "bangong" sorts before "browser".
    const QChar b = upperFirst(rightTexts.name);
    if (a == l && b != l)
        return true;
    if (b == l && a != l)
        return false;

    // The null test keeps front() from being called on empty strings. With equal initials the
    // whole strings decide; otherwise "fz" comes before "Fa", because only the case of the initial
    // counts.
    if (l.isNull() || left.front() == right.front())
        return left < right;
    // Same letter in two cases: the lower-case initial first.
    return isLowerInitial(left.front());
}
