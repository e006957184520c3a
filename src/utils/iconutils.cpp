/*
 * Resolves an icon name to an image that fits a square in device pixels, and draws the current
 * day's calendar page as an SVG file. getThemeIcon runs the whole path: iconSource sorts the name
 * into theme, data or file, themeIconImage or readIconSource loads it, fallbackIconImage replaces
 * a null result, and finishIcon scales the image and sets its ratio. For the calendar name,
 * iconSource also writes the day's file, joined from fixed template pieces and path tables, in a
 * directory that ensurePrivateDir has accepted. The tables and the mutex-guarded fallback cache
 * are shared between calls.
 */
#include "iconutils.h"
#include "iconutils_p.h"
#include "calendarglyphs.h"

#include <yicon.h>
#include <yicontheme.h>
#include <yregularfile.h>

#include <QCache>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <private/qiconloader_p.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace IconUtils {

namespace {

const QString CalendarIconName = QStringLiteral("kyx-calendar-dynamic");
const QString FallbackIcon = QStringLiteral(":/images/application-x-desktop.svg");
// Room for the fallback icon at a handful of sizes.
constexpr qsizetype FallbackCacheBytes = 8 * 1024 * 1024;
const char IconFileContext[] = "icon file not read";

// Finished SVG path elements, indexed from zero in the order of the glyph arrays, so January and
// Monday are both at 0.
struct CalendarTables
{
    QList<QByteArray> days;
    QList<QByteArray> months;
    QList<QByteArray> weekdays;
};

// QByteArray::number ignores the locale, so the decimal separator is the point that SVG requires.
QByteArray num(double v)
{
    return QByteArray::number(v, 'f', 6);
}

// SVG applies the list from right to left: the centre moves to the origin, the glyph turns there,
// and it moves back. The text tilts in place instead of swinging around the page corner.
QByteArray rotatedAbout(double cx, double cy)
{
    return "translate(" + num(cx) + ", " + num(cy) + ") rotate(-8.000000) translate("
        + num(-cx) + ", " + num(-cy) + ")";
}

// Built on first use; a function-local static is initialised exactly once
// even against concurrent first calls.
const CalendarTables &calendarTables()
{
    static const CalendarTables tables = [] {
        CalendarTables t;
        // A day path carries only an id, because it is placed among the definitions; its fill,
        // shadow and tilt come from the use elements in TemplateDay.
        for (const CalendarGlyphs::Glyph &g : CalendarGlyphs::Days)
            t.days << QByteArray("<path d=\"") + g.pathData + "\" id=\"path-5\"></path>\n";
        for (const CalendarGlyphs::Glyph &g : CalendarGlyphs::Months)
            t.months << QByteArray("<path d=\"") + g.pathData
                    + "\" fill=\"#E06164\" fill-rule=\"nonzero\" transform=\""
                    + rotatedAbout(g.centreX, g.centreY) + "\"></path>\n";
        for (const CalendarGlyphs::Glyph &g : CalendarGlyphs::Weekdays)
            t.weekdays << QByteArray("<path d=\"") + g.pathData
                    + "\" fill=\"#2D394F\" fill-rule=\"nonzero\" transform=\""
                    + rotatedAbout(g.centreX, g.centreY) + "\"></path>\n";
        return t;
    }();
    return tables;
}

const char TemplateHead[] = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg width="96px" height="96px" viewBox="0 0 96 96" version="1.1" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">
    <title>0101</title>
    <defs>
        <radialGradient cx="0.5" cy="0.5" fx="0.5" fy="0.5" r="0.6" id="radialGradient-1">
            <stop stop-color="#000000" offset="0%"></stop>
            <stop stop-color="#000000" stop-opacity="0.148" offset="100%"></stop>
        </radialGradient>
        <linearGradient x1="78%" y1="82%" x2="18%" y2="18%" id="linearGradient-2">
            <stop stop-color="#C6C6C6" offset="0%"></stop>
            <stop stop-color="#E7E7E7" offset="53%"></stop>
            <stop stop-color="#F4F4F4" offset="100%"></stop>
        </linearGradient>
        <path d="M4,27.47 Q15.51,17.58 24.7,5.5 L17.88,6.42 C10.38,7.44 4.2,14.34 4.09,21.84 Z" id="path-3"></path>
        <filter x="-50%" y="-50%" width="200%" height="200%" filterUnits="objectBoundingBox" id="filter-4">
            <feOffset dx="0" dy="1" in="SourceAlpha" result="shadowOffsetOuter1"></feOffset>
            <feGaussianBlur stdDeviation="0.5" in="shadowOffsetOuter1" result="shadowBlurOuter1"></feGaussianBlur>
            <feColorMatrix values="0 0 0 0 0   0 0 0 0 0   0 0 0 0 0  0 0 0 0.05 0" type="matrix" in="shadowBlurOuter1"></feColorMatrix>
        </filter>
)svg";

// Closes the definitions, so the day path has to be added before this piece. It also opens two
// groups: TemplateCorner closes the inner, shifted one and TemplateTail the outer one.
const char TemplateAfterDay[] = R"svg(        <filter x="-50%" y="-50%" width="200%" height="200%" filterUnits="objectBoundingBox" id="filter-6">
            <feOffset dx="0" dy="2" in="SourceAlpha" result="shadowOffsetOuter1"></feOffset>
            <feGaussianBlur stdDeviation="2" in="shadowOffsetOuter1" result="shadowBlurOuter1"></feGaussianBlur>
            <feColorMatrix values="0 0 0 0 0   0 0 0 0 0.168627451   0 0 0 0 0.309803922  0 0 0 0.2 0" type="matrix" in="shadowBlurOuter1"></feColorMatrix>
        </filter>
    </defs>
    <g stroke="none" stroke-width="1" fill="none" fill-rule="evenodd">
        <rect fill="#FFFFFF" transform="translate(48.000000, 48.000000) rotate(-8.000000) translate(-48.000000, -48.000000) " x="8" y="8" width="80" height="80" rx="14.625"></rect>
        <g transform="translate(66.782981, 56.296829)">
)svg";

const char TemplateShade[] = R"svg(            <path d="M4,27.47 L10.07,27.47 C18.15,27.47 24.7,20.93 24.7,12.85 L24.7,5.5 Z" fill="url(#radialGradient-1)" opacity="0.39" transform="translate(13.197333, 14.473976) rotate(-8.000000) translate(-13.197333, -14.473976) "></path>
)svg";

const char TemplateCorner[] = R"svg(            <g transform="translate(13.197333, 14.473976) rotate(-8.000000) translate(-13.197333, -14.473976) ">
                <use fill="black" fill-opacity="1" filter="url(#filter-4)" xlink:href="#path-3"></use>
                <use fill="url(#linearGradient-2)" fill-rule="evenodd" xlink:href="#path-3"></use>
            </g>
        </g>
)svg";

const char TemplateDay[] = R"svg(        <g fill-rule="nonzero" transform="translate(46.076101, 52.505543) rotate(-8.000000) translate(-46.076101, -52.505543) ">
            <use fill="black" fill-opacity="1" filter="url(#filter-6)" xlink:href="#path-5"></use>
            <use fill="#2D394F" xlink:href="#path-5"></use>
            <use fill="#2D394F" xlink:href="#path-5"></use>
        </g>
)svg";

const char TemplateTail[] = "    </g>\n</svg>";

const QByteArray Indent(8, ' ');

// False covers every lstat failure, not just a missing file, and st must not be read then. A link
// is reported as a link.
bool statNoFollow(const QString &path, struct stat *st)
{
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

} // namespace

// Rounds up to the next listed size: 25 gives 32 and 65 gives 96. Zero and negative sizes give 16,
// and anything above 256 is cut to 256.
int perfectIconSize(int size)
{
    static const int sizes[] = { 16, 18, 24, 32, 64, 96, 128, 256 };
    for (int s : sizes) {
        if (s >= size)
            return s;
    }
    return 256;
}

static QImage renderSvgImage(const QByteArray &document, int side)
{
    if (side <= 0)
        return QImage();
    QSvgRenderer renderer(document);
    if (!renderer.isValid())
        return QImage();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so whatever the document leaves undrawn would
    // otherwise show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, side, side));
    // The painter has to release the image before it is handed out.
    painter.end();
    return image;
}

QPixmap renderSvg(const QString &filePath, int side)
{
    // Checked here as well as in renderSvgImage, so that a useless side does not cost a file read.
    if (side <= 0)
        return QPixmap();
    return QPixmap::fromImage(renderSvgImage(
        Ytk::Core::YRegularFile::read(filePath, Ytk::Core::YRegularFile::IconLimit, nullptr, IconFileContext), side));
}

void tryUpdateIconCache()
{
    qInfo() << "Update theme cache manually.";
    // Writing the same search paths back clears the loader's theme list and
    // bumps its key, so every cached theme icon is looked up again.
    QIconLoader *loader = QIconLoader::instance();
    loader->setThemeSearchPath(loader->themeSearchPaths());
}

// The logical size is rounded up before the ratio is applied: size 20 at ratio 1.5 becomes 24 and
// then 36.
int iconSide(int size, qreal ratio)
{
    return qRound(perfectIconSize(size) * ratio);
}

// Has to agree with the branches of iconSource, or a caller would skip the file work that a name
// needs. An empty name counts as a theme name.
bool isThemeName(const QString &iconName)
{
    return iconName != CalendarIconName && !iconName.startsWith(QLatin1String("data:image/"))
        && !iconName.contains(QLatin1Char('/'));
}

IconSource iconSource(const QString &iconName)
{
    if (iconName == CalendarIconName) {
        // One reading of the date for the file name and its content, so a
        // lookup across midnight cannot file today's page under yesterday.
        const QDate today = QDate::currentDate();
        const QString path = calendarIconPath(today);
        if (createCalendarIcon(path, today))
            return { IconSource::File, path };
        // Without a usable file the calendar name is looked up in the theme like any other, and
        // getThemeIcon falls back if the theme lacks it.
        return { IconSource::Theme, iconName };
    }
    // Must come before the slash test, since a data URL contains a slash and would be taken for a
    // path.
    if (iconName.startsWith(QLatin1String("data:image/")))
        return { IconSource::Data, iconName };
    // A bare name is a theme name, never a file in whatever directory we run in.
    if (iconName.contains(QLatin1Char('/')))
        return { IconSource::File, iconName };
    return { IconSource::Theme, iconName };
}

QImage readIconSource(const IconSource &source, int side, qreal ratio)
{
    if (source.kind == IconSource::Data) {
        // Exactly one marker is accepted: "data:image/png;base64,AAAA" splits into two parts and
        // the second is decoded. A URL without the marker yields one part and a null image. The
        // decoded image keeps its own size until finishIcon scales it.
        const QStringList parts = source.name.split(QStringLiteral("base64,"), Qt::KeepEmptyParts, Qt::CaseSensitive);
        if (parts.size() != 2)
            return QImage();
        return QImage::fromData(QByteArray::fromBase64(parts.at(1).toLatin1()));
    }
    if (source.kind != IconSource::File)
        return QImage();
    // The suffix test is case-sensitive, so a name ending in ".SVG" goes to loadNxImage instead.
    if (source.name.endsWith(QLatin1String(".svg"), Qt::CaseSensitive)) {
        return renderSvgImage(Ytk::Core::YRegularFile::read(source.name, Ytk::Core::YRegularFile::IconLimit,
                                                            nullptr, IconFileContext),
                              side);
    }
    return Ytk::Gui::YIcon::loadNxImage(source.name, ratio);
}

QImage themeIconImage(const QString &name, int side)
{
    const QIcon icon = Ytk::Gui::YIconTheme::findQIcon(name);
    if (icon.isNull() || icon.name().isEmpty())
        return QImage();
    // The side is already in device pixels, hence the ratio 1.0; the real ratio would enlarge the
    // icon a second time.
    return icon.pixmap(QSize(side, side), 1.0, QIcon::Normal, QIcon::Off).toImage();
}

QImage fallbackIconImage(const QString &name, int side)
{
    qWarning() << "It fallbacks to default icon for [" << name << "].";
    // One image per size, shared by every entry that falls back to it; the
    // sizes a scene asks for are few, but any may come, so the cache is bounded.
    static QMutex mutex;
    static QCache<int, QImage> rendered(FallbackCacheBytes);
    // Held while rendering too, so threads asking for the same new size draw it once.
    const QMutexLocker locker(&mutex);
    // Copied out under the lock, because a later insert may evict and delete the cached object.
    if (const QImage *hit = rendered.object(side))
        return *hit;
    const QImage image = QIcon(FallbackIcon).pixmap(QSize(side, side), 1.0, QIcon::Normal, QIcon::Off).toImage();
    // The cost is in bytes: a 256x256 image at 4 bytes a pixel costs 262144, so 32 of them fill
    // the cache. QCache owns the copy and deletes it at once if it costs more than the limit,
    // which is why the local image is returned. The minimum of 1 covers a null image.
    rendered.insert(side, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}

QImage finishIcon(QImage image, int side, qreal ratio)
{
    // The aspect ratio is kept, so the result can be smaller than the square: 200x100 at side 64
    // becomes 64x32. A null image stays null.
    if (!image.isNull())
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return image;
}

bool getThemeIcon(QPixmap &pixmap, const QString &iconName, int size)
{
    // An empty name counts as success and leaves the caller's pixmap as it was.
    if (iconName.isEmpty())
        return true;

    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const int side = iconSide(size, ratio);
    const IconSource source = iconSource(iconName);
    QImage image = source.kind == IconSource::Theme ? themeIconImage(source.name, side)
                                                    : readIconSource(source, side, ratio);
    const bool found = !image.isNull();
    if (!found)
        image = fallbackIconImage(source.name, side);
    pixmap = QPixmap::fromImage(finishIcon(std::move(image), side, ratio));
    return found;
}

// Accepts an existing directory or creates the last component only; a missing parent makes mkdir
// fail. The type, owner and mode checks run on new and existing directories alike.
bool ensurePrivateDir(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT) {
            qWarning() << "Cannot inspect calendar icon directory" << path << std::strerror(errno);
            return false;
        }
        // mkdir never follows a link planted at the last component.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            qWarning() << "Cannot create calendar icon directory" << path << std::strerror(errno);
            return false;
        }
        // EEXIST above means that someone else created the entry in between, so its state is read
        // afresh rather than assumed to be ours.
        if (::lstat(native.constData(), &st) != 0) {
            qWarning() << "Cannot inspect calendar icon directory" << path << std::strerror(errno);
            return false;
        }
    }
    // st comes from lstat, so a link fails here even when it points to a directory.
    if (!S_ISDIR(st.st_mode)) {
        qWarning() << "Calendar icon directory is not a plain directory, refusing it:" << path;
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        qWarning() << "Calendar icon directory is owned by another user, refusing it:" << path;
        return false;
    }
    // Any group or other bit is enough: mode 0755 leaves 055 and is refused, while 0700 leaves 0.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        qWarning() << "Calendar icon directory is open to other users, refusing it:" << path;
        return false;
    }
    return true;
}

// Never the shared temporary directory itself: another user could plant a
// file or a link under tomorrow's name there.
QString calendarIconDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime) + QStringLiteral("/kyx-startgrid");
    // The user id keeps the directories of different users apart where they share a temporary
    // directory.
    return QDir::tempPath() + QStringLiteral("/kyx-startgrid-") + QString::number(::geteuid());
}

QString calendarIconPath(const QDate &date)
{
    // Year and day of the year name the file, so 1 February ends in "_32.svg". A new day gives a
    // new name, which lets createCalendarIcon keep a file that already exists.
    return calendarIconDir() + QLatin1Char('/') + QString::number(date.year()) + QLatin1Char('_')
        + QString::number(date.dayOfYear()) + QStringLiteral(".svg");
}

QString calendarIconPath()
{
    return calendarIconPath(QDate::currentDate());
}

// The date must be valid, since its parts index the tables directly: Sunday 31 March uses entries
// 30, 2 and 6. createCalendarIcon checks this first. The order of the pieces is fixed by the
// nesting of the SVG elements.
QByteArray calendarIconDocument(const QDate &date)
{
    const CalendarTables &tables = calendarTables();
    QByteArray doc;
    doc.reserve(8192);
    doc += TemplateHead;
    doc += Indent + tables.days.at(date.day() - 1);
    doc += TemplateAfterDay;
    doc += TemplateShade;
    doc += TemplateCorner;
    // TemplateCorner has closed the shifted group by now, so the month is drawn in the coordinates
    // of the page itself.
    doc += Indent + tables.months.at(date.month() - 1);
    doc += TemplateDay;
    doc += Indent + tables.weekdays.at(date.dayOfWeek() - 1);
    doc += TemplateTail;
    return doc;
}

bool createCalendarIcon(const QString &filePath, const QDate &date)
{
    if (filePath.isEmpty() || !date.isValid())
        return false;

    // The directory is checked before the file, because the file checks below mean little in a
    // directory that others can change.
    if (!ensurePrivateDir(QFileInfo(filePath).absolutePath()))
        return false;

    struct stat st;
    if (statNoFollow(filePath, &st)) {
        // An existing file is accepted by type and owner without reading its content, so repeated
        // lookups on one day write nothing.
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            return true;
        qWarning() << "Calendar icon path is not a plain file of ours, refusing it:" << filePath;
        return false;
    }

    // Written beside the target and renamed over it on success, so a reader
    // never sees half a document and a failed write leaves nothing behind.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "Cannot write calendar icon" << filePath << file.errorString();
        return false;
    }
    // The result of write needs no check of its own: QSaveFile remembers a write error and commit
    // then fails.
    file.write(calendarIconDocument(date));
    if (!file.commit()) {
        qWarning() << "Cannot write calendar icon" << filePath << file.errorString();
        return false;
    }
    return true;
}

bool createCalendarIcon(const QString &filePath)
{
    return createCalendarIcon(filePath, QDate::currentDate());
}

} // namespace IconUtils
