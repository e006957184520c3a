#pragma once

#include <optional>

#include <QList>
#include <QStringList>

#include "appitem.h"

// Maps freedesktop categories onto the launcher's eleven categories.
namespace CategoryUtils {

std::optional<AppItem::KYXCategories> categoryFromName(const QString &name);
QList<AppItem::KYXCategories> categoriesFromFreedesktopCategory(const QString &name);
AppItem::KYXCategories categoryFromFreedesktopCategories(const QStringList &categories);

} // namespace CategoryUtils
