// Turns text set in a bold sans font into SVG path data fitted to the bands
// of the 96x96 calendar page, and writes the glyph table source.

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextStream>
#include <QTransform>
#include <QtMath>

namespace {

const char *const FontDir = "/usr/share/fonts/truetype/dejavu/";
// Emboldening works on flattened outlines: at this many times the final size
// the polygons stay smooth at 2x while the path data stays short.
const double UnionScale = 4.0;

struct Band
{
    double centreY;  // centre of the band on the tilted page, view box units
    double height;   // height the glyph box is scaled to
    double maxWidth; // wider texts are narrowed to this
    double tracking; // extra advance between characters, in em
    double embolden; // outline grown by this much on every side, in em
};

// The page is tilted by -8 degrees about (48, 48): put each band's centre on
// the tilted page's vertical centre line so the text sits in the middle.
QPointF onCentreLine(double y)
{
    const double a = qDegreesToRadians(8.0);
    const double along = (y - 48.0) / qCos(a);
    return QPointF(48.0 + along * qSin(a), y);
}

QString number(double v)
{
    QString s = QString::number(v, 'f', 2);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString toSvg(const QPainterPath &path)
{
    QString out;
    QTextStream ts(&out);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i > 0)
                ts << 'Z';
            ts << 'M' << number(e.x) << ' ' << number(e.y);
            break;
        case QPainterPath::LineToElement:
            ts << 'L' << number(e.x) << ' ' << number(e.y);
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            ts << 'C' << number(e.x) << ' ' << number(e.y) << ' ' << number(c2.x) << ' '
               << number(c2.y) << ' ' << number(to.x) << ' ' << number(to.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (path.elementCount() > 0)
        ts << 'Z';
    return out;
}

struct Glyph
{
    QString d;
    QPointF centre;
};

// Texts of one band share one scale and baseline, taken from a reference
// text, so round digits keep their overshoot and every label the same height.
Glyph makeGlyph(const QString &text, const QString &reference, const QFont &font, const Band &band)
{
    QPainterPath ref;
    ref.addText(QPointF(0, 0), font, reference);

    // Set character by character so tracking can be adjusted.
    QPainterPath path;
    const QFontMetricsF fm(font);
    double x = 0;
    for (const QChar ch : text) {
        path.addText(QPointF(x, 0), font, QString(ch));
        x += fm.horizontalAdvance(ch) + band.tracking * font.pixelSize();
    }
    if (band.embolden > 0) {
        // Small labels get heavier strokes than the font has, so that they
        // keep a solid shape when the icon is drawn at 32 px.
        const double k = UnionScale * band.height / ref.boundingRect().height();
        const QTransform down = QTransform::fromScale(k, k);
        QPainterPathStroker stroker;
        stroker.setWidth(2 * band.embolden * font.pixelSize() * k);
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setCapStyle(Qt::SquareCap);
        auto grow = [&](const QPainterPath &p) {
            const QPainterPath small = down.map(p);
            return down.inverted().map(small.united(stroker.createStroke(small)).simplified());
        };
        path = grow(path);
        ref = grow(ref);
    }
    const QRectF refBox = ref.boundingRect();
    const QRectF box = path.boundingRect();
    double sy = band.height / refBox.height();
    double sx = sy;
    if (box.width() * sx > band.maxWidth)
        sx = band.maxWidth / box.width();

    const QPointF centre = onCentreLine(band.centreY);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(sx, sy);
    t.translate(-box.center().x(), -refBox.center().y());
    const QPainterPath fitted = t.map(path);
    return { toSvg(fitted), fitted.boundingRect().center() };
}

QFont loadFont(const QString &file)
{
    const int id = QFontDatabase::addApplicationFont(QLatin1String(FontDir) + file);
    if (id < 0)
        qFatal("cannot load font %s", qPrintable(file));
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setBold(true);
    // Large, unhinted outlines: scaled down afterwards.
    font.setPixelSize(1000);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

void writeTable(QTextStream &ts, const char *name, const QList<Glyph> &glyphs, const QStringList &texts)
{
    ts << "const Glyph " << name << "[" << glyphs.size() << "] = {\n";
    for (int i = 0; i < glyphs.size(); ++i) {
        ts << "    // " << texts[i] << "\n";
        ts << "    { \"" << glyphs[i].d << "\", " << number(glyphs[i].centre.x()) << ", "
           << number(glyphs[i].centre.y()) << " },\n";
    }
    ts << "};\n\n";
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: calendarglyphs OUTPUT.cpp");
        return 2;
    }

    const QFont bold = loadFont(QStringLiteral("DejaVuSans-Bold.ttf"));
    const QFont condensed = loadFont(QStringLiteral("DejaVuSansCondensed-Bold.ttf"));

    // At 32 px one pixel is three view box units: the month and weekday fill
    // their bands and are emboldened and spaced so they stay words there.
    const Band monthBand { 25.0, 10.0, 34.0, 0.12, 0.03 };
    const Band dayBand { 52.0, 27.0, 50.0, -0.02, 0 };
    const Band weekdayBand { 76.0, 7.4, 32.0, 0.2, 0.045 };

    QStringList dayTexts, monthTexts, weekdayTexts;
    for (int d = 1; d <= 31; ++d)
        dayTexts << QString::number(d);
    monthTexts << "JAN"
               << "FEB"
               << "MAR"
               << "APR"
               << "MAY"
               << "JUN"
               << "JUL"
               << "AUG"
               << "SEP"
               << "OCT"
               << "NOV"
               << "DEC";
    weekdayTexts << "MON"
                 << "TUE"
                 << "WED"
                 << "THUR"
                 << "FRI"
                 << "SAT"
                 << "SUN";

    QList<Glyph> days, months, weekdays;
    for (const QString &t : dayTexts)
        days << makeGlyph(t, QStringLiteral("1"), t.size() > 1 ? condensed : bold, dayBand);
    for (const QString &t : monthTexts)
        months << makeGlyph(t, QStringLiteral("H"), bold, monthBand);
    for (const QString &t : weekdayTexts)
        weekdays << makeGlyph(t, QStringLiteral("H"), bold, weekdayBand);

    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qWarning("cannot write %s", argv[1]);
        return 1;
    }
    QTextStream ts(&out);
    ts << "// Generated by tools/calendarglyphs from DejaVu Sans Bold outlines; do not edit.\n"
          "// Path data in the 96x96 view box of the calendar icon; centre is the\n"
          "// glyph's own centre, used as its rotation point.\n\n"
          "#include \"calendarglyphs.h\"\n\n"
          "namespace CalendarGlyphs {\n\n";
    writeTable(ts, "Days", days, dayTexts);
    writeTable(ts, "Months", months, monthTexts);
    writeTable(ts, "Weekdays", weekdays, weekdayTexts);
    ts << "} // namespace CalendarGlyphs\n";
    return 0;
}
