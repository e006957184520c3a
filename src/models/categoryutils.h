#pragma once

#include <optional>

#include <QList>
#include <QPair>
#include <QStringList>

#include "appitem.h"

// Maps freedesktop categories onto the launcher's eleven categories.
namespace CategoryUtils {

std::optional<AppItem::KYXCategories> categoryFromName(const QString &name);
QList<AppItem::KYXCategories> categoriesFromFreedesktopCategory(const QString &name);
AppItem::KYXCategories categoryFromFreedesktopCategories(const QStringList &categories);

// Every row of the freedesktop table, in table order (for inspection).
QList<QPair<QString, AppItem::KYXCategories>> freedesktopCategoryRows();

} // namespace CategoryUtils
