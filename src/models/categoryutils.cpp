/*
 * Turns the category names an application declares into one launcher category. Two hash tables do
 * the lookups: one is built from the enum's own key names, the other from the FreedesktopRows
 * array, where a key can stand for more than one category. Each is built on its first use and only
 * read afterwards. The deciding function lower-cases each name, asks the first table and then the
 * second, counts a vote for each category found and returns the one with the highest count, with
 * fixed rules for ties and for names that match nothing.
 */
#include "categoryutils.h"

#include <QHash>
#include <QMetaEnum>

#include <iterator>

namespace {

using Cat = AppItem::KYXCategories;

// One key with one category. A key that belongs to two categories takes two rows, which
// freedesktopTable() merges into one list, so a new association needs just another row.
struct Row
{
    // Points at a string literal, so it stays valid for the life of the program; it is read as
    // Latin-1 and has to equal the lower-cased input exactly.
    const char *key;
    Cat category;
};

// Keys are lower-case; the four audio/video keys appear once for Music and once for Video.
const Row FreedesktopRows[] = {
    // Internet
    {"email", AppItem::Internet},
    {"filetransfer", AppItem::Internet},
    {"internet", AppItem::Internet},
    {"network", AppItem::Internet},
    {"p2p", AppItem::Internet},
    {"videoconference", AppItem::Internet},
    {"webbrowser", AppItem::Internet},
    // Chat
    {"chat", AppItem::Chat},
    {"contactmanagement", AppItem::Chat},
    {"instantmessaging", AppItem::Chat},
    {"ircclient", AppItem::Chat},
    // Music
    {"audio", AppItem::Music},
    {"audiovideo", AppItem::Music},
    {"audiovideoediting", AppItem::Music},
    {"cd", AppItem::Music},
    {"midi", AppItem::Music},
    {"mixer", AppItem::Music},
    {"music", AppItem::Music},
    {"player", AppItem::Music},
    {"recorder", AppItem::Music},
    {"sequencer", AppItem::Music},
    {"tuner", AppItem::Music},
    {"x-alsa", AppItem::Music},
    {"x-jack", AppItem::Music},
    {"x-midi", AppItem::Music},
    {"x-multitrack", AppItem::Music},
    {"x-sequencers", AppItem::Music},
    {"x-sound", AppItem::Music},
    {"x-suse-sequencer", AppItem::Music},
    // Video
    {"audiovideo", AppItem::Video},
    {"audiovideoediting", AppItem::Video},
    {"multimedia", AppItem::Video},
    {"player", AppItem::Video},
    {"recorder", AppItem::Video},
    {"tv", AppItem::Video},
    {"video", AppItem::Video},
    // Graphics
    {"2dgraphics", AppItem::Graphics},
    {"3dgraphics", AppItem::Graphics},
    {"graphics", AppItem::Graphics},
    {"imageprocessing", AppItem::Graphics},
    {"ocr", AppItem::Graphics},
    {"photography", AppItem::Graphics},
    {"rastergraphics", AppItem::Graphics},
    {"vectorgraphics", AppItem::Graphics},
    {"viewer", AppItem::Graphics},
    {"x-geeqie", AppItem::Graphics},
    // Game
    {"actiongame", AppItem::Game},
    {"adventuregame", AppItem::Game},
    {"amusement", AppItem::Game},
    {"arcadegame", AppItem::Game},
    {"blocksgame", AppItem::Game},
    {"boardgame", AppItem::Game},
    {"cardgame", AppItem::Game},
    {"emulator", AppItem::Game},
    {"game", AppItem::Game},
    {"kidsgame", AppItem::Game},
    {"logicgame", AppItem::Game},
    {"puzzlegame", AppItem::Game},
    {"roleplaying", AppItem::Game},
    {"simulation", AppItem::Game},
    {"sportsgame", AppItem::Game},
    {"strategygame", AppItem::Game},
    {"x-debian-applications-emulators", AppItem::Game},
    {"x-suse-core-game", AppItem::Game},
    // Office
    {"art", AppItem::Office},
    {"artificialintelligence", AppItem::Office},
    {"astronomy", AppItem::Office},
    {"biology", AppItem::Office},
    {"chart", AppItem::Office},
    {"chemistry", AppItem::Office},
    {"computerscience", AppItem::Office},
    {"dictionary", AppItem::Office},
    {"documentation", AppItem::Office},
    {"education", AppItem::Office},
    {"electricity", AppItem::Office},
    {"electronics", AppItem::Office},
    {"finance", AppItem::Office},
    {"geography", AppItem::Office},
    {"geology", AppItem::Office},
    {"hamradio", AppItem::Office},
    {"literature", AppItem::Office},
    {"math", AppItem::Office},
    {"medicalsoftware", AppItem::Office},
    {"numericalanalysis", AppItem::Office},
    {"office", AppItem::Office},
    {"physics", AppItem::Office},
    {"presentation", AppItem::Office},
    {"printing", AppItem::Office},
    {"projectmanagement", AppItem::Office},
    {"publishing", AppItem::Office},
    {"robotics", AppItem::Office},
    {"scanning", AppItem::Office},
    {"science", AppItem::Office},
    {"spreadsheet", AppItem::Office},
    {"texteditor", AppItem::Office},
    {"texttools", AppItem::Office},
    {"wordprocessor", AppItem::Office},
    {"x-mandrivalinux-office-other", AppItem::Office},
    {"x-suse-core-office", AppItem::Office},
    {"x-turbolinux-office", AppItem::Office},
    // Reading
    {"news", AppItem::Reading},
    {"translation", AppItem::Reading},
    {"x-bible", AppItem::Reading},
    {"x-islamic-software", AppItem::Reading},
    {"x-kde-edu-misc", AppItem::Reading},
    {"x-quran", AppItem::Reading},
    {"x-religion", AppItem::Reading},
    // Development
    {"building", AppItem::Development},
    {"debugger", AppItem::Development},
    {"development", AppItem::Development},
    {"guidesigner", AppItem::Development},
    {"ide", AppItem::Development},
    {"profiling", AppItem::Development},
    {"revisioncontrol", AppItem::Development},
    {"transiation", AppItem::Development},
    {"webdevelopment", AppItem::Development},
    // System
    {"accessibility", AppItem::System},
    {"advancedsettings", AppItem::System},
    {"archiving", AppItem::System},
    {"calculator", AppItem::System},
    {"calendar", AppItem::System},
    {"clock", AppItem::System},
    {"compiz", AppItem::System},
    {"compression", AppItem::System},
    {"desktopsettings", AppItem::System},
    {"desktoputility", AppItem::System},
    {"dialup", AppItem::System},
    {"discburning", AppItem::System},
    {"engineering", AppItem::System},
    {"filemanager", AppItem::System},
    {"filesystem", AppItem::System},
    {"filetools", AppItem::System},
    {"gnome", AppItem::System},
    {"hardwaresettings", AppItem::System},
    {"kde", AppItem::System},
    {"monitor", AppItem::System},
    {"packagemanager", AppItem::System},
    {"panel", AppItem::System},
    {"pda", AppItem::System},
    {"remoteaccess", AppItem::System},
    {"settings", AppItem::System},
    {"security", AppItem::System},
    {"system", AppItem::System},
    {"systemsettings", AppItem::System},
    {"telephony", AppItem::System},
    {"telephonytools", AppItem::System},
    {"terminalemulator", AppItem::System},
    {"trayicon", AppItem::System},
    {"utility", AppItem::System},
    {"x-bluetooth", AppItem::System},
    {"x-digital_processing", AppItem::System},
    {"x-enlightenment", AppItem::System},
    {"x-gnome-networksettings", AppItem::System},
    {"x-gnome-personalsettings", AppItem::System},
    {"x-gnome-settings-panel", AppItem::System},
    {"x-gnome-systemsettings", AppItem::System},
    {"x-gnustep", AppItem::System},
    {"x-kde-internet", AppItem::System},
    {"x-kde-more", AppItem::System},
    {"x-kde-utilities-desktop", AppItem::System},
    {"x-kde-utilities-file", AppItem::System},
    {"x-kde-utilities-peripherals", AppItem::System},
    {"x-kde-utilities-pim", AppItem::System},
    {"x-lxde-settings", AppItem::System},
    {"x-mandrivalinux-internet-other", AppItem::System},
    {"x-mandrivalinux-system-archiving-backup", AppItem::System},
    {"x-misc", AppItem::System},
    {"x-novell-main", AppItem::System},
    {"x-red-hat-base", AppItem::System},
    {"x-red-hat-base-only", AppItem::System},
    {"x-red-hat-extra", AppItem::System},
    {"x-red-hat-serverconfig", AppItem::System},
    {"x-sun-supported", AppItem::System},
    {"x-suse-backup", AppItem::System},
    {"x-suse-controlcenter-lookandfeel", AppItem::System},
    {"x-suse-controlcenter-system", AppItem::System},
    {"x-suse-core", AppItem::System},
    {"x-suse-yast", AppItem::System},
    {"x-suse-yast-high_availability", AppItem::System},
    {"x-synthesis", AppItem::System},
    {"x-xfce", AppItem::System},
    {"x-xfce-toplevel", AppItem::System},
    {"x-xfcesettingsdialog", AppItem::System},
    {"x-ximian-main", AppItem::System},
    // Others
    {"accessories", AppItem::Others},
    {"applet", AppItem::Others},
    {"consoleonly", AppItem::Others},
    {"core", AppItem::Others},
    {"editors", AppItem::Others},
    {"favorites", AppItem::Others},
    {"geoscience", AppItem::Others},
    {"gpe", AppItem::Others},
    {"meteorology", AppItem::Others},
    {"motif", AppItem::Others},
    {"pim", AppItem::Others},
    {"playonlinux", AppItem::Others},
    {"screensaver", AppItem::Others},
    {"technical", AppItem::Others},
    {"wine", AppItem::Others},
    {"wine-programs-accessories", AppItem::Others},
    {"x-mandriva-office-publishing", AppItem::Others},
};

// Reads the names from the enum's meta-object, so an enumerator added there becomes a valid name
// without a change here. The lambda runs once, on the first call, and the language makes that
// initialisation thread-safe; callers share the returned reference.
const QHash<QString, Cat> &categoryNameTable()
{
    // The launcher's own names are its categories' keys, in lower case.
    static const QHash<QString, Cat> table = [] {
        QHash<QString, Cat> t;
        const QMetaEnum categories = QMetaEnum::fromType<Cat>();
        // i counts the enumerators and is not their value, so name and value are both fetched by
        // the same index.
        for (int i = 0; i < categories.keyCount(); ++i)
            t.insert(QString::fromLatin1(categories.key(i)).toLower(), Cat(categories.value(i)));
        return t;
    }();
    return table;
}

// Groups the rows by key into lists that keep the array's order. With the Music rows standing
// before the Video rows, "player" becomes the list Music, Video, while "midi" becomes a list of
// Music alone.
const QHash<QString, QList<Cat>> &freedesktopTable()
{
    static const QHash<QString, QList<Cat>> table = [] {
        QHash<QString, QList<Cat>> t;
        // An upper bound: repeated keys share an entry, so the table ends up with fewer entries
        // than there are rows.
        t.reserve(int(std::size(FreedesktopRows)));
        // operator[] creates an empty list for a key seen for the first time and finds the
        // existing one later; insert() would replace it and lose Music for "player".
        for (const Row &r : FreedesktopRows)
            t[QString::fromLatin1(r.key)].append(r.category);
        return t;
    }();
    return table;
}

} // namespace

namespace CategoryUtils {

// Looks the name up as given. The table holds lower-case names, so the caller lower-cases first:
// "game" is found, "Game" yields nullopt. The empty optional is distinct from Others, which is the
// real answer for the name "others".
std::optional<AppItem::KYXCategories> categoryFromName(const QString &name)
{
    const auto &table = categoryNameTable();
    const auto it = table.constFind(name);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

// Expects a lower-case key too. QHash::value() returns a default-constructed list for an unknown
// key, so the caller sees an empty list. The launcher's own names are not consulted: "others" has
// no row and gives nothing here.
QList<AppItem::KYXCategories> categoriesFromFreedesktopCategory(const QString &name)
{
    return freedesktopTable().value(name);
}

// Picks by majority. For "AudioVideo", "Audio", "Player" the votes are Music 3 and Video 2, so
// Music wins; without "Audio" it is 2 to 2 and the tie rule gives Video. A name repeated in the
// input votes each time it appears, and the order of the input makes no difference. An empty list
// gives Others.
AppItem::KYXCategories categoryFromFreedesktopCategories(const QStringList &categories)
{
    // votes is indexed by the enum's value, so Others has to stay the highest value and none may
    // be negative; a category numbered above it would write past the array.
    constexpr int Count = AppItem::Others + 1;
    int votes[Count] = {};

    for (const QString &raw : categories) {
        if (raw.isEmpty())
            continue;
        const QString name = raw.toLower();
        // A launcher name settles the vote and skips the second table. "music" is in both, so
        // without the continue it would count twice.
        if (const auto c = categoryFromName(name)) {
            ++votes[*c];
            continue;
        }
        // Both iterators come from the same static table, so they can be compared. An unknown name
        // casts no vote.
        const auto it = freedesktopTable().constFind(name);
        if (it == freedesktopTable().constEnd())
            continue;
        // A name votes once for each of its categories: "recorder" adds one to Music and one to
        // Video.
        for (const Cat c : *it)
            ++votes[c];
    }

    // Others is what is left when nothing else applies; it never wins a vote.
    votes[AppItem::Others] = 0;

    // Stays 0 when nothing voted or only Others did, as with the single name "Core". With "Core"
    // and "Game" together, Game wins with one vote.
    int best = 0;
    for (int v : votes)
        best = qMax(best, v);
    if (best == 0)
        return AppItem::Others;

    // A tie between Music and Video is a player or editor of both: show it with video.
    if (votes[AppItem::Music] == best && votes[AppItem::Video] == best)
        return AppItem::Video;

    // Remaining ties go to the lowest enum value, so renumbering the enum changes the result for
    // such applications. A three-way tie that includes both Music and Video has already been
    // answered with Video.
    for (int c = 0; c < Count; ++c) {
        if (votes[c] == best)
            return Cat(c);
    }
    // The loop finds a match before this, since best is above 0 and was taken from the same array.
    return AppItem::Others;
}

// Copies the array and not the hash, which has no fixed order and has merged the repeated keys:
// "player" comes back twice, first with Music and later with Video.
QList<QPair<QString, AppItem::KYXCategories>> freedesktopCategoryRows()
{
    QList<QPair<QString, AppItem::KYXCategories>> rows;
    rows.reserve(int(std::size(FreedesktopRows)));
    for (const Row &r : FreedesktopRows)
        rows.append({QString::fromLatin1(r.key), r.category});
    return rows;
}

} // namespace CategoryUtils
