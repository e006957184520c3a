#pragma once

#include <QColor>
#include <QIcon>
#include <QQuickItem>
#include <QSize>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QSvgRenderer;

// An icon by name: a built-in YCI icon from ":/ytk/built-in-icons/<name>.yci"
// first, then the icon theme; an absolute path or file URL loads that file.
// YCI icons are SVG documents drawn as a single-colour mask in `color` unless
// their root element says ytk-color-mode="full"; theme icons named
// "*-symbolic" are recoloured the same way. Painted as vectors at the
// window's device pixel ratio, so they stay sharp. The drawing goes straight
// into the scene's texture and is not kept: a painted item would hold one
// copy besides the texture, and the software renderer two.
class YQuickCiIcon : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(YciIcon)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString fallbackName READ fallbackName WRITE setFallbackName NOTIFY fallbackNameChanged)
    Q_PROPERTY(QSize sourceSize READ sourceSize WRITE setSourceSize NOTIFY sourceSizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY colorChanged)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString resolvedSource READ resolvedSource NOTIFY statusChanged)
    Q_PROPERTY(bool symbolic READ isSymbolic NOTIFY statusChanged)

public:
    enum Mode { NormalMode,
                DisabledMode,
                ActiveMode,
                SelectedMode };
    Q_ENUM(Mode)
    enum Status { Null,
                  Ready,
                  Error };
    Q_ENUM(Status)

    explicit YQuickCiIcon(QQuickItem *parent = nullptr);
    ~YQuickCiIcon() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString fallbackName() const { return m_fallbackName; }
    void setFallbackName(const QString &name);
    QSize sourceSize() const { return m_sourceSize; }
    void setSourceSize(const QSize &size);
    QColor color() const;
    void setColor(const QColor &color);
    void resetColor();
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    Status status() const { return m_status; }
    QString resolvedSource() const { return m_resolvedSource; }
    bool isSymbolic() const { return m_symbolic; }

    // Resource path of the built-in icon of that name, empty when there is none.
    static QString builtInPath(const QString &name);

Q_SIGNALS:
    void nameChanged();
    void fallbackNameChanged();
    void sourceSizeChanged();
    void colorChanged();
    void modeChanged();
    void statusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QImage render(QRectF *target) const;
    void reload();
    bool loadName(const QString &name);
    void updateImplicitSize();

    QString m_name;
    QString m_fallbackName;
    QSize m_sourceSize;
    QColor m_color;
    Mode m_mode = NormalMode;
    Status m_status = Null;
    QString m_resolvedSource;
    bool m_symbolic = false;
    std::unique_ptr<QSvgRenderer> m_svg;
    QIcon m_icon;
    QImage m_image;
};
