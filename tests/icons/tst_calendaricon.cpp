/*
 * Tests the calendar icon of a date: its path, its SVG text, the file and directory that hold it,
 * and its use through the icon lookup. Before each test init() points XDG_RUNTIME_DIR at a fresh
 * temporary directory, and cleanup() puts the saved value back, so the icon's directory is absent
 * until the code under test or the test itself creates it. Qt Test runs a test once per row of the
 * _data function of the same name, with init() and cleanup() around every row. Expected glyphs
 * come from the CalendarGlyphs tables, whose path data the document must quote.
 */
#include "calendarglyphs.h"
#include "iconutils.h"
#include "iconutils_p.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class TestCalendarIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fileName_data();
    void fileName();
    void privateDirOutsideRuntime();
    void glyphs_data();
    void glyphs();
    void oneWritePerDay();
    void lookupOfToday();
    void unsafeLocation_data();
    void unsafeLocation();

private:
    // Built from the temporary directory on each call, so it may only be used between init() and
    // cleanup().
    QString privateDir() const { return m_runtime->path() + QStringLiteral("/kyx-startgrid"); }
    static QByteArray readAll(const QString &path);
    static bool writeAll(const QString &path, const QByteArray &bytes);

    // Owns the directory on disk: resetting the pointer deletes the whole tree.
    QScopedPointer<QTemporaryDir> m_runtime;
    QByteArray m_savedRuntime;
};

// A file that cannot be opened reads as empty, so callers compare with content that is not empty.
QByteArray TestCalendarIcon::readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so an existing file ends up with exactly these bytes.
bool TestCalendarIcon::writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// lstat() reports on a link itself, not on its target. The mask drops the file type and keeps the
// permission bits; a missing path gives 0, which differs from the 0700 the tests expect.
static mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Every test gets a runtime directory of its own.
void TestCalendarIcon::init()
{
    m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    m_runtime.reset(new QTemporaryDir);
    QVERIFY(m_runtime->isValid());
    // Mode 0700 is what the XDG base directory rules ask of a runtime directory.
    QVERIFY(QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
}

void TestCalendarIcon::cleanup()
{
    // Restore modes so the temporary tree can be removed.
    QDirIterator it(m_runtime->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // chmod() follows links, so without this test the mode of a link's target would be changed
        // instead.
        if (!QFileInfo(p).isSymLink())
            ::chmod(QFile::encodeName(p).constData(), 0700);
    }
    m_runtime.reset();
    qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
}

void TestCalendarIcon::fileName_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    // The number in the name is the day of the year without padding: 14 February is 31 + 14 = 45,
    // and a leap year ends at 366.
    QTest::newRow("1 January") << QDate(2024, 1, 1) << "2024_1.svg";
    QTest::newRow("14 February") << QDate(2024, 2, 14) << "2024_45.svg";
    QTest::newRow("31 December, leap year") << QDate(2024, 12, 31) << "2024_366.svg";
    QTest::newRow("31 December, common year") << QDate(2023, 12, 31) << "2023_365.svg";
}

void TestCalendarIcon::fileName()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QCOMPARE(IconUtils::calendarIconPath(date), privateDir() + '/' + name);
    QCOMPARE(IconUtils::calendarIconPath(), IconUtils::calendarIconPath(QDate::currentDate()));
}

void TestCalendarIcon::privateDirOutsideRuntime()
{
    // Without a runtime directory the icon goes to the temporary directory, under a name that
    // carries the effective user id. cleanup() sets the variable again.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString dir = QDir::tempPath() + "/kyx-startgrid-" + QString::number(::geteuid());
    const QString path = IconUtils::calendarIconPath(QDate(2024, 3, 1));
    QCOMPARE(path, dir + "/2024_61.svg");
    // A directory left by an earlier run would keep its mode and perhaps the icon, and the checks
    // below would then say nothing about this call.
    QDir(dir).removeRecursively();
    QVERIFY(IconUtils::createCalendarIcon(path, QDate(2024, 3, 1)));
    QCOMPARE(modeOf(dir), mode_t(0700));
    QVERIFY(QDir(dir).removeRecursively());
}

void TestCalendarIcon::glyphs_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("weekday");
    // Weekdays count from 1 for Monday to 7 for Sunday. This row takes the last entry of all three
    // glyph tables, and 1 January below takes the first of each.
    QTest::newRow("Sunday 31 December") << QDate(2023, 12, 31) << 31 << 12 << 7;
    QTest::newRow("Thursday 29 February") << QDate(2024, 2, 29) << 29 << 2 << 4;
    QTest::newRow("Monday 1 January") << QDate(2024, 1, 1) << 1 << 1 << 1;
}

void TestCalendarIcon::glyphs()
{
    QFETCH(QDate, date);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, weekday);
    const QByteArray doc = IconUtils::calendarIconDocument(date);

    // Matches the whole attribute with its closing quote, so path data that merely begins like
    // another glyph's is not counted.
    auto uses = [&doc](const CalendarGlyphs::Glyph &g) { return doc.contains(QByteArray("d=\"") + g.pathData + '"'); };
    // The right glyph must be present and all others absent: for 29 February only index 28 may
    // match.
    for (int i = 0; i < 31; ++i)
        QVERIFY2(uses(CalendarGlyphs::Days[i]) == (i == day - 1), qPrintable(QString("day glyph %1").arg(i + 1)));
    for (int i = 0; i < 12; ++i)
        QVERIFY2(uses(CalendarGlyphs::Months[i]) == (i == month - 1), qPrintable(QString("month glyph %1").arg(i + 1)));
    for (int i = 0; i < 7; ++i)
        QVERIFY2(uses(CalendarGlyphs::Weekdays[i]) == (i == weekday - 1), qPrintable(QString("weekday glyph %1").arg(i + 1)));

    // The day is a definition drawn by reference; month and weekday are drawn
    // in place, in that order around it.
    const qsizetype dayAt = doc.indexOf(CalendarGlyphs::Days[day - 1].pathData);
    const qsizetype monthAt = doc.indexOf(CalendarGlyphs::Months[month - 1].pathData);
    const qsizetype weekdayAt = doc.indexOf(CalendarGlyphs::Weekdays[weekday - 1].pathData);
    const qsizetype dayUse = doc.indexOf("xlink:href=\"#path-5\"");
    // indexOf() gives -1 for text that is absent, which would pass as "before"; the loops above
    // have already shown that the three glyphs occur.
    QVERIFY(dayAt < doc.indexOf("</defs>"));
    QVERIFY(doc.indexOf("</defs>") < monthAt);
    QVERIFY(monthAt < dayUse);
    QVERIFY(dayUse < weekdayAt);
    QVERIFY(doc.endsWith("\n    </g>\n</svg>"));

    QXmlStreamReader xml(doc);
    // atEnd() also turns true on a parse error, so the loop ends for malformed text too and
    // hasError() tells the two cases apart.
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QSvgRenderer renderer(doc);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 96, 96));
}

void TestCalendarIcon::oneWritePerDay()
{
    const QDate day(2024, 5, 6);
    const QString path = IconUtils::calendarIconPath(day);
    QVERIFY(!QFile::exists(path));
    QVERIFY(IconUtils::createCalendarIcon(path, day));
    QCOMPARE(readAll(path), IconUtils::calendarIconDocument(day));
    QCOMPARE(modeOf(privateDir()), mode_t(0700));

    // Later calls that day leave the file alone.
    QVERIFY(writeAll(path, "kept"));
    // The word "kept" is no calendar document, so a second write would show in the comparison
    // below.
    QVERIFY(IconUtils::createCalendarIcon(path, day));
    QCOMPARE(readAll(path), QByteArray("kept"));

    // The next day gets a file of its own; nothing else is left behind.
    const QDate next = day.addDays(1);
    QVERIFY(IconUtils::createCalendarIcon(IconUtils::calendarIconPath(next), next));
    // Hidden and system entries are listed as well, so a leftover temporary file would show up. 6
    // May 2024 is day 31 + 29 + 31 + 30 + 6 = 127.
    QCOMPARE(QDir(privateDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList({ "2024_127.svg", "2024_128.svg" }));
}

void TestCalendarIcon::lookupOfToday()
{
    QPixmap pixmap;
    QVERIFY(IconUtils::getThemeIcon(pixmap, "kyx-calendar-dynamic", 96));
    QCOMPARE(pixmap.size(), QSize(96, 96));
    const QString path = IconUtils::calendarIconPath();
    QCOMPARE(readAll(path), IconUtils::calendarIconDocument(QDate::currentDate()));
    // Drawing the stored file directly must give the same pixels as the lookup did.
    QCOMPARE(pixmap.toImage(), IconUtils::renderSvg(path, 96).toImage());

    // An existing file of today is what gets drawn, at the asked size.
    QVERIFY(writeAll(path, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">)"
                           R"(<rect width="4" height="4" fill="#008000"/></svg>)"));
    QVERIFY(IconUtils::getThemeIcon(pixmap, "kyx-calendar-dynamic", 30));
    // A request for 30 is raised to the next icon size, 32.
    QCOMPARE(pixmap.size(), QSize(32, 32));
    QCOMPARE(pixmap.toImage().pixelColor(16, 16), QColor(0, 128, 0));

    // The name is matched exactly.
    QTest::ignoreMessage(QtWarningMsg, "It fallbacks to default icon for [ \"KYX-calendar-dynamic\" ].");
    QVERIFY(!IconUtils::getThemeIcon(pixmap, "KYX-calendar-dynamic", 96));
}

void TestCalendarIcon::unsafeLocation_data()
{
    // The first column names the arrangement that unsafeLocation() builds, the second a part of
    // the warning it must cause.
    QTest::addColumn<QString>("plant");
    QTest::addColumn<QString>("message");
    QTest::newRow("directory is a link") << "dir-link" << "not a plain directory";
    QTest::newRow("directory is a file") << "dir-file" << "not a plain directory";
    QTest::newRow("directory open to the group") << "dir-0750" << "open to other users";
    QTest::newRow("directory open to others") << "dir-0703" << "open to other users";
    QTest::newRow("directory of another user") << "dir-owner" << "owned by another user";
    QTest::newRow("file is a link") << "file-link" << "not a plain file";
    QTest::newRow("file is a directory") << "file-dir" << "not a plain file";
    QTest::newRow("directory not writable") << "dir-0500" << "Cannot write calendar icon";
}

// Nothing is written through a planted link or into a directory that is not
// the user's private one; the lookup then treats the name as a plain icon
// name.
void TestCalendarIcon::unsafeLocation()
{
    QFETCH(QString, plant);
    QFETCH(QString, message);

    const QString dir = privateDir();
    const QString path = IconUtils::calendarIconPath();
    const QString elsewhere = m_runtime->filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    // The icon's file name inside the other directory: a write that followed the directory link
    // would land here.
    const QString victim = elsewhere + '/' + QFileInfo(path).fileName();

    const bool root = ::geteuid() == 0;
    if (plant == "dir-link") {
        QVERIFY(QFile::link(elsewhere, dir));
    } else if (plant == "dir-file") {
        QVERIFY(writeAll(dir, "x"));
    } else if (plant.startsWith("dir-0")) {
        if (plant == "dir-0500" && root)
            QSKIP("permissions do not bind the superuser");
        QVERIFY(QDir().mkdir(dir));
        // mid(4) removes "dir-" and base 8 reads the rest, so "dir-0750" gives mode 0750. The mode
        // is set separately because the one mkdir() leaves depends on the umask.
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), plant.mid(4).toUInt(nullptr, 8)) == 0);
    } else if (plant == "dir-owner") {
        if (!root)
            QSKIP("handing a directory to another user needs the superuser");
        QVERIFY(QDir().mkdir(dir));
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0700) == 0);
        // The mode is already 0700, so only the owner is left to cause the warning.
        QVERIFY(::chown(QFile::encodeName(dir).constData(), 65534, 65534) == 0);
    } else if (plant == "file-link") {
        QVERIFY(QDir().mkdir(dir));
        // With a private directory the first checks pass, and the link at the icon's path is what
        // gets refused.
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0700) == 0);
        QVERIFY(writeAll(victim, "victim"));
        QVERIFY(QFile::link(victim, path));
    } else if (plant == "file-dir") {
        // Creates the private directory and, inside it, a directory at the icon's own path.
        QVERIFY(QDir().mkpath(path));
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0700) == 0);
    }

    const QRegularExpression warning(QRegularExpression::escape(message));
    // One registration covers one message and fails the test if that message never comes, so the
    // lookup further down needs its own.
    QTest::ignoreMessage(QtWarningMsg, warning);
    QVERIFY(!IconUtils::createCalendarIcon(path));

    QTest::ignoreMessage(QtWarningMsg, warning);
    QTest::ignoreMessage(QtWarningMsg, "It fallbacks to default icon for [ \"kyx-calendar-dynamic\" ].");
    QPixmap pixmap;
    QVERIFY(!IconUtils::getThemeIcon(pixmap, "kyx-calendar-dynamic", 32));

    // In the link case the target exists beforehand and must keep its content; in the other cases
    // nothing may have appeared there.
    if (plant == "file-link")
        QCOMPARE(readAll(victim), QByteArray("victim"));
    else
        QVERIFY(!QFile::exists(victim));
    if (plant == "file-dir")
        QVERIFY(QFileInfo(path).isDir());
}

QTEST_MAIN(TestCalendarIcon)
#include "tst_calendaricon.moc"
