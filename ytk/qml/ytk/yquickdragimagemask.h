#pragma once

#include <QObject>

// Without a compositor the platform's drag image window shows its transparent
// pixels as black; Qt leaves that window unshaped on X11. While nothing
// composites, the window is cut to the opaque part of the drag's pixmap.
class YQuickDragImageMask : public QObject
{
    Q_OBJECT

public:
    static YQuickDragImageMask *instance();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    YQuickDragImageMask();
};
