/*
 * Checks how YConfig finds a key among JSON files in the user's and the system's configuration
 * directories. initTestCase() points the XDG variables at a temporary tree, init() empties that
 * tree before each row, and place() writes the files a row describes. The tests then build a
 * YConfig and compare the value, the search order or the string list it returns. Warnings are part
 * of the result: each one that is not announced beforehand fails the test.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTemporaryDir>
#include <QTest>

#include <yconfig.h>

using Ytk::Core::YConfig;

namespace {
const QString kName = QStringLiteral("org.tavrin.test.schema");
}

// Files are given per place as "home", "dirA", "dirB" (the two XDG_CONFIG_DIRS
// entries, in that order): JSON text, "" for no file, "<dir>" for something
// that cannot be read as a file.
class tst_YConfig : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void lookup_data();
    void lookup();
    void searchFilesInOrder();
    void stringList_data();
    void stringList();

private:
    void place(const QString &root, const QString &subpath, const QString &content);
    QString m_home;
    QString m_dirA;
    QString m_dirB;
    QTemporaryDir m_tmp;
};

void tst_YConfig::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_home = m_tmp.path() + QStringLiteral("/home-config");
    m_dirA = m_tmp.path() + QStringLiteral("/xdg-a");
    m_dirB = m_tmp.path() + QStringLiteral("/xdg-b");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home));
    // A colon separates the entries, and the earlier one has precedence, so dirA is searched
    // before dirB.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dirA + ':' + m_dirB));
}

void tst_YConfig::init()
{
    for (const QString &d : { m_home, m_dirA, m_dirB })
        QDir(d).removeRecursively();
    // Holds only for the test about to run, which is why it is repeated here. Messages announced
    // with ignoreMessage() are exempt.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

// Writes content to the schema's file below root; empty content creates nothing, so the file is
// absent.
void tst_YConfig::place(const QString &root, const QString &subpath, const QString &content)
{
    if (content.isEmpty())
        return;
    // With root m_home and subpath "sub/dir" the file becomes
    // m_home/ytk/configs/sub/dir/org.tavrin.test.schema.json; an empty subpath adds no second
    // slash.
    const QString dir = root + QStringLiteral("/ytk/configs/") + (subpath.isEmpty() ? QString() : subpath + '/');
    const QString file = dir + kName + QStringLiteral(".json");
    if (content == QLatin1String("<dir>")) {
        // A directory under the file's name cannot be opened for reading even by root, whom file
        // permissions would not stop.
        QVERIFY(QDir().mkpath(file));
        return;
    }
    QVERIFY(QDir().mkpath(dir));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content.toUtf8());
}

void tst_YConfig::lookup_data()
{
    QTest::addColumn<QString>("subpath");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dirA");
    QTest::addColumn<QString>("dirB");
    QTest::addColumn<QString>("expected"); // JSON value, or "fallback"
    QTest::addColumn<QString>("warning");

    QTest::newRow("no files") << "" << "" << "" << "" << "fallback" << "";
    QTest::newRow("user file wins") << "" << R"({"k": 1})" << R"({"k": 2})" << R"({"k": 3})" << "1" << "";
    QTest::newRow("first system dir before second") << "" << "" << R"({"k": 2})" << R"({"k": 3})" << "2" << "";
    // The search goes on per key: the user file exists but lacks "k", so the value comes from
    // dirB.
    QTest::newRow("first file holding the key wins") << "" << R"({"other": 1})" << "" << R"({"k": "b"})" << "\"b\"" << "";
    QTest::newRow("key nowhere") << "" << R"({"a": 1})" << R"({"b": 1})" << "" << "fallback" << "";
    QTest::newRow("list value") << "" << "" << R"({"k": ["x.desktop", "y.desktop"]})" << "" << R"(["x.desktop","y.desktop"])" << "";
    // An empty list counts as found and ends the search; the ["z"] further down is not used.
    QTest::newRow("empty list is a value") << "" << R"({"k": []})" << R"({"k": ["z"]})" << "" << "[]" << "";
    QTest::newRow("invalid JSON skipped") << "" << R"({"k": 1,)" << R"({"k": 2})" << "" << "2" << "config file invalid";
    // This is valid JSON, yet it is reported like a broken file because keys can only be looked up
    // in an object.
    QTest::newRow("top level not an object") << "" << R"(["k"])" << "" << "" << "fallback" << "config file invalid";
    QTest::newRow("binary garbage") << "" << "\x01\x02\xc3\x28" << "" << R"({"k": true})" << "true" << "config file invalid";
    // A warning about one file does not end the search: the value 5 still comes from dirA.
    QTest::newRow("unreadable skipped") << "" << "<dir>" << R"({"k": 5})" << "" << "5" << "config file unreadable";
    QTest::newRow("subpath") << "sub/dir" << R"({"k": 7})" << "" << "" << "7" << "";
}

void tst_YConfig::lookup()
{
    QFETCH(QString, subpath);
    QFETCH(QString, home);
    QFETCH(QString, dirA);
    QFETCH(QString, dirB);
    QFETCH(QString, expected);
    QFETCH(QString, warning);

    place(m_home, subpath, home);
    place(m_dirA, subpath, dirA);
    place(m_dirB, subpath, dirB);
    // A schema without the sub-path must not see these files.
    if (!subpath.isEmpty())
        QCOMPARE(YConfig(kName).value("k", "fallback").toString(), QStringLiteral("fallback"));

    // Must be announced before the config is built and read. It also works the other way round:
    // the test fails if the warning never comes.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    YConfig config(kName, subpath);
    const QVariant v = config.value(QStringLiteral("k"), QStringLiteral("fallback"));
    if (expected == QLatin1String("fallback")) {
        QCOMPARE(v, QVariant(QStringLiteral("fallback")));
    } else {
        // Wrapped in brackets because a JSON document needs an array or object at its top: 2
        // becomes [2], and at(0) takes the 2 out again.
        const QJsonValue want = QJsonDocument::fromJson("[" + expected.toUtf8() + "]").array().at(0);
        // Both sides are compared as JSON values, so the variant's exact C++ type does not matter.
        QCOMPARE(QJsonValue::fromVariant(v), want);
    }
}

void tst_YConfig::searchFilesInOrder()
{
    const QString rel = QStringLiteral("/ytk/configs/s/") + kName + QStringLiteral(".json");
    // The slashes around "s" must not be doubled in the paths. init() has removed the directories,
    // so the list names the candidates whether or not they exist.
    QCOMPARE(YConfig(kName, QStringLiteral("/s/")).searchFiles(),
             QStringList({ m_home + rel, m_dirA + rel, m_dirB + rel }));
}

void tst_YConfig::stringList_data()
{
    QTest::addColumn<QString>("value"); // JSON of key "k", "" for no key
    QTest::addColumn<QString>("expected"); // space-separated, or "fallback"

    QTest::newRow("no key") << "" << "fallback";
    QTest::newRow("list of strings") << R"(["a.desktop", "b.desktop"])" << "a.desktop b.desktop";
    QTest::newRow("empty list") << "[]" << "";
    // A single string is not turned into a list of one; it counts as a wrong type.
    QTest::newRow("string") << R"("a.desktop")" << "fallback";
    QTest::newRow("empty string") << R"("")" << "fallback";
    QTest::newRow("number") << "3" << "fallback";
    QTest::newRow("boolean") << "true" << "fallback";
    QTest::newRow("null") << "null" << "fallback";
    QTest::newRow("object") << R"({"a.desktop": true})" << "fallback";
    // One element of another type rejects the whole list, including the valid "a.desktop".
    QTest::newRow("list holding a number") << R"(["a.desktop", 1])" << "fallback";
    QTest::newRow("list of lists") << R"([["a.desktop"]])" << "fallback";
}

void tst_YConfig::stringList()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // For "no key" a file with another key is written, so the key is missing from a file that
    // exists. Otherwise the value is put in as it stands: [] gives {"k": []}.
    place(m_home, QString(), value.isEmpty() ? R"({"other": 1})" : QStringLiteral(R"({"k": %1})").arg(value));

    const QStringList fallback = { QStringLiteral("fallback") };
    // Wrong types are said once; init() fails the test on any other warning.
    if (expected == QLatin1String("fallback") && !value.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, "config key k of " + kName.toUtf8() + " is not a list of strings, using the default");
    const QStringList list = YConfig(kName).stringList(QStringLiteral("k"), fallback);
    // SkipEmptyParts turns the expected "" into an empty list; a plain split would give a list
    // holding one empty string.
    QCOMPARE(list, expected == QLatin1String("fallback") ? fallback : expected.split(' ', Qt::SkipEmptyParts));
}

QTEST_GUILESS_MAIN(tst_YConfig)
#include "tst_yconfig.moc"
