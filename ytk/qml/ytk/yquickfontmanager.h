#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The toolkit's type scale: t1 is the largest, t10 the smallest; t6 is the
// body text size and follows the application font.
class YQuickFontManager : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int baseFontPixelSize READ baseFontPixelSize NOTIFY fontChanged)
    Q_PROPERTY(QFont baseFont READ baseFont NOTIFY fontChanged)
    Q_PROPERTY(QFont t1 READ t1 NOTIFY fontChanged)
    Q_PROPERTY(QFont t2 READ t2 NOTIFY fontChanged)
    Q_PROPERTY(QFont t3 READ t3 NOTIFY fontChanged)
    Q_PROPERTY(QFont t4 READ t4 NOTIFY fontChanged)
    Q_PROPERTY(QFont t5 READ t5 NOTIFY fontChanged)
    Q_PROPERTY(QFont t6 READ t6 NOTIFY fontChanged)
    Q_PROPERTY(QFont t7 READ t7 NOTIFY fontChanged)
    Q_PROPERTY(QFont t8 READ t8 NOTIFY fontChanged)
    Q_PROPERTY(QFont t9 READ t9 NOTIFY fontChanged)
    Q_PROPERTY(QFont t10 READ t10 NOTIFY fontChanged)

public:
    explicit YQuickFontManager(QObject *parent = nullptr);

    int baseFontPixelSize() const;
    QFont baseFont() const;
    QFont t1() const { return fontAt(0); }
    QFont t2() const { return fontAt(1); }
    QFont t3() const { return fontAt(2); }
    QFont t4() const { return fontAt(3); }
    QFont t5() const { return fontAt(4); }
    QFont t6() const { return fontAt(5); }
    QFont t7() const { return fontAt(6); }
    QFont t8() const { return fontAt(7); }
    QFont t9() const { return fontAt(8); }
    QFont t10() const { return fontAt(9); }

    // A font of the base family at a pixel size, optionally with a weight.
    Q_INVOKABLE QFont get(int pixelSize, int weight = -1) const;

Q_SIGNALS:
    void fontChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFont fontAt(int level) const;
};
