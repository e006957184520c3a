#pragma once

#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QSvgRenderer>

class QPainter;

namespace Ytk {
namespace Gui {

class YSvgRenderer : public QObject
{
    Q_OBJECT
public:
    explicit YSvgRenderer(QObject *parent = nullptr);
    explicit YSvgRenderer(const QString &filePath, QObject *parent = nullptr);
    ~YSvgRenderer() override;

    bool load(const QString &filePath);
    bool isValid() const;
    QSize defaultSize() const;

    // Draws the document scaled to fill the painter's device.
    void render(QPainter *painter);
    void render(QPainter *painter, const QRectF &bounds);

private:
    QSvgRenderer m_renderer;
};

} // namespace Gui
} // namespace Ytk
