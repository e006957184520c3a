#pragma once

#include <QStandardItem>
#include <QStringList>
#include <QObject>

// One application row of AppsModel. Every value lives in the item's role
// storage; the gadget exists so the scene sees the category enumeration.
class AppItem : public QStandardItem
{
    Q_GADGET
public:
    enum Roles {
        DesktopIdRole = Qt::UserRole, // 256
        CategoriesRole,               // 257
        CategoryRole,                 // 258
        IconNameRole,                 // 259
    };

    enum KYXCategories {
        Internet,
        Chat,
        Music,
        Video,
        Graphics,
        Game,
        Office,
        Reading,
        Development,
        System,
        Others,
    };
    Q_ENUM(KYXCategories)

    explicit AppItem(const QString &desktopId);
    ~AppItem() override;

    QString desktopId() const;

    QString displayName() const;
    void setDisplayName(const QString &name);

    QString iconName() const;
    void setIconName(const QString &iconName);

    QStringList categories() const;
    void setCategories(const QStringList &categories);

    KYXCategories category() const;
    void setCategory(KYXCategories category);

    // Copies display name, icon name, categories and category from other.
    void updateData(const AppItem *other);
};
