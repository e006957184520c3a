/*
 * Checks how the category names in a desktop entry lead to one launcher category. Single keys are
 * looked up first, then the table behind them is checked for size, case and doubled keys, then the
 * launcher's own names, and last the vote over a whole list. The expected values are written out
 * here, so a change to the table needs the matching key list and the counts in tableShape()
 * changed with it. The test slots share no state, so each can run alone.
 */
#include <QTest>

#include "categoryutils.h"

using Cat = AppItem::KYXCategories;
// Lets the enum be stored in the QTest data columns and fetched back by type.
Q_DECLARE_METATYPE(AppItem::KYXCategories)

class TestCategoryUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest pairs a slot with its "_data" slot by name and runs the test once per row, so the two
    // must be renamed together.
    void freedesktopKeys_data();
    void freedesktopKeys();
    void tableShape();
    void launcherNames();
    void vote_data();
    void vote();
};

// The freedesktop keys that vote for each launcher category, space separated.
void TestCategoryUtils::freedesktopKeys_data()
{
    QTest::addColumn<Cat>("category");
    QTest::addColumn<QString>("keys");
    QTest::newRow("Internet") << AppItem::Internet << QStringLiteral(
        "email filetransfer internet network p2p videoconference webbrowser");
    QTest::newRow("Chat") << AppItem::Chat << QStringLiteral(
        "chat contactmanagement instantmessaging ircclient");
    QTest::newRow("Music") << AppItem::Music << QStringLiteral(
        "audio audiovideo audiovideoediting cd midi mixer music player recorder "
        "sequencer tuner x-alsa x-jack x-midi x-multitrack x-sequencers x-sound "
        "x-suse-sequencer");
    // "audiovideo", "audiovideoediting", "player" and "recorder" stand under Music as well;
    // freedesktopKeys() accepts two categories for a key only with this pair.
    QTest::newRow("Video") << AppItem::Video << QStringLiteral(
        "audiovideo audiovideoediting multimedia player recorder tv video");
    QTest::newRow("Graphics") << AppItem::Graphics << QStringLiteral(
        "2dgraphics 3dgraphics graphics imageprocessing ocr photography rastergraphics "
        "vectorgraphics viewer x-geeqie");
    QTest::newRow("Game") << AppItem::Game << QStringLiteral(
        "actiongame adventuregame amusement arcadegame blocksgame boardgame cardgame "
        "emulator game kidsgame logicgame puzzlegame roleplaying simulation sportsgame "
        "strategygame x-debian-applications-emulators x-suse-core-game");
    QTest::newRow("Office") << AppItem::Office << QStringLiteral(
        "art artificialintelligence astronomy biology chart chemistry computerscience "
        "dictionary documentation education electricity electronics finance geography "
        "geology hamradio literature math medicalsoftware numericalanalysis office "
        "physics presentation printing projectmanagement publishing robotics scanning "
        "science spreadsheet texteditor texttools wordprocessor "
        "x-mandrivalinux-office-other x-suse-core-office x-turbolinux-office");
    QTest::newRow("Reading") << AppItem::Reading << QStringLiteral(
        "news translation x-bible x-islamic-software x-kde-edu-misc x-quran x-religion");
    // "transiation" and "translation" are separate keys, one letter apart: this one votes for
    // Development, the other for Reading. The vote rows below hold both to that.
    QTest::newRow("Development") << AppItem::Development << QStringLiteral(
        "building debugger development guidesigner ide profiling revisioncontrol "
        "transiation webdevelopment");
    QTest::newRow("System") << AppItem::System << QStringLiteral(
        "accessibility advancedsettings archiving calculator calendar clock compiz "
        "compression desktopsettings desktoputility dialup discburning engineering "
        "filemanager filesystem filetools gnome hardwaresettings kde monitor "
        "packagemanager panel pda remoteaccess settings security system systemsettings "
        "telephony telephonytools terminalemulator trayicon utility x-bluetooth "
        "x-digital_processing x-enlightenment x-gnome-networksettings "
        "x-gnome-personalsettings x-gnome-settings-panel x-gnome-systemsettings "
        "x-gnustep x-kde-internet x-kde-more x-kde-utilities-desktop "
        "x-kde-utilities-file x-kde-utilities-peripherals x-kde-utilities-pim "
        "x-lxde-settings x-mandrivalinux-internet-other "
        "x-mandrivalinux-system-archiving-backup x-misc x-novell-main x-red-hat-base "
        "x-red-hat-base-only x-red-hat-extra x-red-hat-serverconfig x-sun-supported "
        "x-suse-backup x-suse-controlcenter-lookandfeel x-suse-controlcenter-system "
        "x-suse-core x-suse-yast x-suse-yast-high_availability x-synthesis x-xfce "
        "x-xfce-toplevel x-xfcesettingsdialog x-ximian-main");
    QTest::newRow("Others") << AppItem::Others << QStringLiteral(
        "accessories applet consoleonly core editors favorites geoscience gpe "
        "meteorology motif pim playonlinux screensaver technical wine "
        "wine-programs-accessories x-mandriva-office-publishing");
}

// Looks up each key of the row by itself. The key is the failure message, since one row covers
// many keys.
void TestCategoryUtils::freedesktopKeys()
{
    QFETCH(Cat, category);
    QFETCH(QString, keys);
    for (const QString &key : keys.split(QLatin1Char(' '))) {
        const QList<Cat> found = CategoryUtils::categoriesFromFreedesktopCategory(key);
        QVERIFY2(found.contains(category), qPrintable(key));
        // Containing the expected category is not enough: a key that also led to, say, Office
        // would pass that check and then skew votes. So a second category is allowed only when the
        // two are Music and Video.
        const bool twoWay = found.size() == 2 && found.contains(AppItem::Music) && found.contains(AppItem::Video);
        QVERIFY2(found.size() == 1 || twoWay, qPrintable(key));
    }
}

void TestCategoryUtils::tableShape()
{
    const auto rows = CategoryUtils::freedesktopCategoryRows();
    // The lists in freedesktopKeys_data() hold 201 pairs of key and category as well, so a row
    // added to the table without a place in those lists fails here.
    QCOMPARE(rows.size(), 201);

    // A multi-hash, because a key may have a row for each of two categories. What may not repeat
    // is the pair, which would give one name two votes for the same category.
    QMultiHash<QString, Cat> byKey;
    for (const auto &row : rows) {
        QCOMPARE(row.first, row.first.toLower());
        QVERIFY2(!byKey.contains(row.first, row.second), qPrintable(row.first));
        byKey.insert(row.first, row.second);
    }
    // 201 rows less the second rows of the four doubled keys leave 197 distinct keys.
    QCOMPARE(byKey.uniqueKeys().size(), 197);

    QStringList doubled;
    for (const QString &key : byKey.uniqueKeys()) {
        if (byKey.count(key) > 1)
            doubled.append(key);
    }
    // The hash returns its keys in no fixed order, so they are sorted before the comparison.
    doubled.sort();
    QCOMPARE(doubled, QStringList({"audiovideo", "audiovideoediting", "player", "recorder"}));

    QCOMPARE(CategoryUtils::categoriesFromFreedesktopCategory("audiovideo"),
             QList<Cat>({AppItem::Music, AppItem::Video}));
    // The lookup takes keys in lower case as they stand; folding the case is left to the vote.
    // "reading" is a launcher name but not a table key, so it finds nothing here.
    QVERIFY(CategoryUtils::categoriesFromFreedesktopCategory("AudioVideo").isEmpty());
    QVERIFY(CategoryUtils::categoriesFromFreedesktopCategory("reading").isEmpty());
    QVERIFY(CategoryUtils::categoriesFromFreedesktopCategory(QString()).isEmpty());
}

void TestCategoryUtils::launcherNames()
{
    // The order is part of the test: the position of a name must equal the enum value of its
    // category, from "internet" at 0 to "others" at 10.
    const QStringList names = {"internet", "chat", "music", "video", "graphics", "game",
                               "office", "reading", "development", "system", "others"};
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(CategoryUtils::categoryFromName(names.at(i)), std::optional<Cat>(Cat(i)));
        // Names shared with the freedesktop table agree with it.
        const QList<Cat> fd = CategoryUtils::categoriesFromFreedesktopCategory(names.at(i));
        QVERIFY(fd.isEmpty() || fd == QList<Cat>({Cat(i)}));
    }
    // Only the exact lower case launcher names match. "audio" is a freedesktop key for Music, but
    // not a launcher name.
    QCOMPARE(CategoryUtils::categoryFromName("Music"), std::nullopt);
    QCOMPARE(CategoryUtils::categoryFromName("audio"), std::nullopt);
    QCOMPARE(CategoryUtils::categoryFromName(QString()), std::nullopt);
}

// categories: the entry's list as split at ";" (empty parts kept).
void TestCategoryUtils::vote_data()
{
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<Cat>("expected");

    QTest::newRow("empty list") << QStringList() << AppItem::Others;
    QTest::newRow("one empty element") << QStringList({""}) << AppItem::Others;
    QTest::newRow("unknown names") << QStringList({"Frobnicate", "X-Nothing"}) << AppItem::Others;
    // "AudioVideo" and "Player" vote for both Music and Video, "Audio" for Music alone: 3 to 2.
    // The empty last part, left by a closing ";", casts no vote.
    QTest::newRow("music 3 video 2") << QStringList({"AudioVideo", "Audio", "Player", ""}) << AppItem::Music;
    QTest::newRow("music 2 video 3") << QStringList({"AudioVideo", "Video", "Player"}) << AppItem::Video;
    // One vote each, and Video wins although Music has the lower value.
    QTest::newRow("audiovideo alone") << QStringList({"AudioVideo"}) << AppItem::Video;
    // Chat, Music and Video have one vote each. Chat has the lowest value of the three, yet the
    // tie between Music and Video decides for Video.
    QTest::newRow("music video tie beats chat") << QStringList({"Chat", "AudioVideo"}) << AppItem::Video;
    // System and Office have one vote each; Office wins with value 6 against 9.
    QTest::newRow("tie to lower value") << QStringList({"Utility", "TextEditor"}) << AppItem::Office;
    QTest::newRow("others dropped") << QStringList({"Others", "Utility"}) << AppItem::System;
    QTest::newRow("others alone") << QStringList({"Others"}) << AppItem::Others;
    QTest::newRow("others table key dropped") << QStringList({"Accessories", "Game"}) << AppItem::Game;
    QTest::newRow("two internet votes") << QStringList({"Network", "WebBrowser"}) << AppItem::Internet;
    // Music gets 2 votes to 1. Were the repeated name counted once, the tie would go to Video.
    QTest::newRow("repeated name votes again") << QStringList({"Audio", "Audio", "Video"}) << AppItem::Music;
    // Internet has the lowest value, 0, but one vote against two for System.
    QTest::newRow("more votes beat lower value") << QStringList({"Network", "System", "Settings"}) << AppItem::System;
    QTest::newRow("camel case") << QStringList({"WebBrowser"}) << AppItem::Internet;
    QTest::newRow("upper case") << QStringList({"WEBBROWSER"}) << AppItem::Internet;
    // Only the case is folded. A hyphen stays in the name, so this is not the key "webbrowser";
    // nor is the space in " Game" below trimmed.
    QTest::newRow("hyphenated") << QStringList({"Web-Browser"}) << AppItem::Others;
    // Not a table key, so this result has to come from the launcher names, after the case is
    // folded.
    QTest::newRow("launcher name") << QStringList({"READING"}) << AppItem::Reading;
    QTest::newRow("transiation") << QStringList({"Transiation"}) << AppItem::Development;
    QTest::newRow("translation") << QStringList({"Translation"}) << AppItem::Reading;
    QTest::newRow("vendor key") << QStringList({"X-KDE-Utilities-File", ""}) << AppItem::System;
    QTest::newRow("surrounding space") << QStringList({" Game"}) << AppItem::Others;
}

void TestCategoryUtils::vote()
{
    QFETCH(QStringList, categories);
    QFETCH(Cat, expected);
    QCOMPARE(CategoryUtils::categoryFromFreedesktopCategories(categories), expected);
}

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestCategoryUtils)
#include "tst_categoryutils.moc"
