/*
 * Checks the conversion of Chinese names to pinyin and to their initials against fixed
 * expectations. Table rows feed names to pinyin and firstLetters, and the main test compares whole
 * lists, so a missing, extra or misplaced reading fails. Where characters have more than one
 * reading, the expected order is part of the check: the best one comes first. Other tests cover
 * the tone styles, text without Chinese characters, the ok flag and the limits on how many
 * readings are returned. The tests share no state.
 */
#include <ypinyin.h>

#include <QTest>

using namespace Ytk::Core;

// Lists are written "a|b|c", best reading first.
static QStringList list(const QString &s)
{
    // Splitting an empty string gives one empty entry, so an empty column expects a list holding
    // one empty string, not an empty list.
    return s.split(u'|');
}

class tst_Pinyin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void words_data();
    void words();
    void toneStyles_data();
    void toneStyles();
    void passesNonHanUnchanged_data();
    void passesNonHanUnchanged();
    void okFlag_data();
    void okFlag();
    void readingsAreCapped();
};

void tst_Pinyin::words_data()
{
    // Lists as "a|b|c"; "-" where the row checks only the other column.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QString>("initials");

    // words the phrase dictionary reads differently from their characters' usual readings
    QTest::newRow("音乐") << u"音乐"_qs << "yinyue" << "yy";
    // 行 is read hang in this word, although xing comes first when it stands alone, as its own row
    // below expects.
    QTest::newRow("银行") << u"银行"_qs << "yinhang" << "yh";
    QTest::newRow("重启") << u"重启"_qs << "chongqi" << "cq";
    QTest::newRow("还原") << u"还原"_qs << "huanyuan" << "-";
    QTest::newRow("长城") << u"长城"_qs << "changcheng" << "-";
    QTest::newRow("重庆") << u"重庆"_qs << "chongqing" << "-";
    QTest::newRow("乐器") << u"乐器"_qs << "yueqi" << "-";
    QTest::newRow("行李") << u"行李"_qs << "xingli" << "-";
    // a word the dictionary reads two ways: the more weighted first
    QTest::newRow("朝阳") << u"朝阳"_qs << "chaoyang|zhaoyang" << "cy|zy";
    // single polyphonic characters: most frequent reading first
    QTest::newRow("乐") << u"乐"_qs << "le|yue" << "-";
    QTest::newRow("行") << u"行"_qs << "xing|hang" << "-";
    QTest::newRow("重") << u"重"_qs << "zhong|chong" << "-";
    // application names
    QTest::newRow("系统设置") << u"系统设置"_qs << "xitongshezhi" << "xtsz";
    QTest::newRow("控制中心") << u"控制中心"_qs << "kongzhizhongxin" << "-";
    QTest::newRow("终端") << u"终端"_qs << "zhongduan" << "-";
    QTest::newRow("文本编辑器") << u"文本编辑器"_qs << "wenbenbianjiqi" << "-";
    QTest::newRow("计算器") << u"计算器"_qs << "jisuanqi" << "-";
    QTest::newRow("截图录屏") << u"截图录屏"_qs << "jietuluping" << "jtlp";
    QTest::newRow("网易云音乐") << u"网易云音乐"_qs << "wangyiyunyinyue" << "wyyyy";
    QTest::newRow("微信") << u"微信"_qs << "weixin" << "-";
    QTest::newRow("重庆银行") << u"重庆银行"_qs << "chongqingyinhang" << "-";
    QTest::newRow("音乐播放器") << u"音乐播放器"_qs << "yinyuebofangqi" << "yybfq";
    QTest::newRow("系统监视器") << u"系统监视器"_qs << "xitongjianshiqi" << "-";
    QTest::newRow("设备管理器") << u"设备管理器"_qs << "shebeiguanliqi" << "-";
    QTest::newRow("打印管理器") << u"打印管理器"_qs << "dayinguanliqi" << "-";
    QTest::newRow("文件管理器") << u"文件管理器"_qs << "wenjianguanliqi" << "-";
    QTest::newRow("应用商店") << u"应用商店"_qs << "yingyongshangdian" << "-";
    QTest::newRow("日历") << u"日历"_qs << "rili" << "-";
    QTest::newRow("看图") << u"看图"_qs << "kantu" << "-";
    QTest::newRow("相册") << u"相册"_qs << "xiangce" << "-";
    QTest::newRow("影院") << u"影院"_qs << "yingyuan" << "-";
    QTest::newRow("邮箱") << u"邮箱"_qs << "youxiang" << "-";
    QTest::newRow("浏览器") << u"浏览器"_qs << "liulanqi" << "-";
    QTest::newRow("备份还原") << u"备份还原"_qs << "beifenhuanyuan" << "-";
    QTest::newRow("重新启动") << u"重新启动"_qs << "chongxinqidong" << "-";
    QTest::newRow("调试器") << u"调试器"_qs << "tiaoshiqi" << "-";
    QTest::newRow("长按") << u"长按"_qs << "changan|zhangan" << "-";
    // mixed with Latin letters, digits and spaces
    QTest::newRow("QQ音乐") << u"QQ音乐"_qs << "QQyinyue" << "Qyy";
    QTest::newRow("WPS文字") << u"WPS文字"_qs << "WPSwenzi" << "Wwz";
    // The number counts as one unit and is taken whole, then each character gives a letter: 360,
    // a, q, l, l, q.
    QTest::newRow("360安全浏览器") << u"360安全浏览器"_qs << "360anquanliulanqi" << "360aqllq";
    QTest::newRow("Chrome 浏览器") << u"Google Chrome 浏览器"_qs << "Google Chrome liulanqi" << "-";
    // ü is written v
    QTest::newRow("绿色") << u"绿色"_qs << "lvse" << "-";
    QTest::newRow("略") << u"略"_qs << "lve" << "-";
    // outside the basic plane and compatibility ideographs
    QTest::newRow("Ext B") << u"𠀀"_qs << "he" << "-";
    QTest::newRow("Ext G") << u"𰻝𰻝面"_qs << "biangbiangmian" << "-";
    QTest::newRow("Ext B in text") << u"a𠀀b"_qs << "aheb" << "-";
    // Written by its number because Unicode normalisation would turn this compatibility character
    // into the ordinary ideograph, and the row would no longer test it.
    QTest::newRow("compatibility") << QString(QChar(0xFA18)) << "li" << "-";
    // initials only
    QTest::newRow("行业") << u"行业"_qs << "-" << "hy";
    // readings that share their initial give it once (还 hai/huan)
    QTest::newRow("还") << u"还"_qs << "-" << "h";
    QTest::newRow("长") << u"长"_qs << "-" << "c|z";
    // one changed character at a time first, then two, then three
    QTest::newRow("three polyphonic") << u"乐 行 长"_qs << "-" << "lxc|yxc|lhc|lxz|yhc|yxz|lhz|yhz";
    // words: first letter as written, camel case splits, numbers whole
    QTest::newRow("words") << u"Visual Studio Code"_qs << "-" << "VSC";
    // A capital after a small letter begins a new word, so We and Chat give W and C; GNU in the
    // next row has no such change and gives just G.
    QTest::newRow("camel case") << u"WeChat"_qs << "-" << "WC";
    QTest::newRow("acronym") << u"GNU Image Manipulation Program"_qs << "-" << "GIMP";
    QTest::newRow("letters then digits") << u"Qt5 Designer"_qs << "-" << "Q5D";
    QTest::newRow("punctuation splits") << u"7-Zip File-Manager"_qs << "-" << "7ZFM";
    QTest::newRow("cyrillic") << u"Привет мир"_qs << "-" << u"Пм"_qs;
    QTest::newRow("Ext B in a word") << u"𠀀计算"_qs << "-" << "hjs";
    QTest::newRow("emoji, symbols") << u"😀 — !"_qs << "-" << "";
    QTest::newRow("empty") << QString() << "-" << "";
}

void tst_Pinyin::words()
{
    QFETCH(QString, name);
    QFETCH(QString, readings);
    QFETCH(QString, initials);
    // The whole list is compared, so order and number of readings count. The dash is a skip mark
    // for this column.
    if (readings != u"-")
        QCOMPARE(pinyin(name, TS_NoneTone), list(readings));
    if (initials != u"-")
        QCOMPARE(Ytk::Core::firstLetters(name), list(initials));
}

void tst_Pinyin::toneStyles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("best");

    QTest::newRow("marks") << u"音乐"_qs << int(TS_Tone) << u"yīnyuè"_qs;
    QTest::newRow("digits") << u"音乐"_qs << int(TS_ToneNum) << u"yin1yue4"_qs;
    QTest::newRow("marks ü") << u"绿色"_qs << int(TS_Tone) << u"lǜsè"_qs;
    QTest::newRow("digits ü") << u"绿色"_qs << int(TS_ToneNum) << u"lv4se4"_qs;
    QTest::newRow("marks in phrase") << u"银行"_qs << int(TS_Tone) << u"yínháng"_qs;
    QTest::newRow("marks mixed") << u"WPS文字"_qs << int(TS_Tone) << u"WPSwénzì"_qs;
    // The neutral tone gets no digit at all, not a 0 or 5.
    QTest::newRow("digits neutral") << u"吗"_qs << int(TS_ToneNum) << u"ma"_qs;
    QTest::newRow("digits Ext B") << u"𠀀"_qs << int(TS_ToneNum) << u"he1"_qs;
    QTest::newRow("none") << u"计算器"_qs << int(TS_NoneTone) << u"jisuanqi"_qs;
}

void tst_Pinyin::toneStyles()
{
    QFETCH(QString, name);
    QFETCH(int, style);
    QFETCH(QString, best);
    const QStringList result = pinyin(name, ToneStyle(style));
    // Has to stop the test before first() is called on an empty list. Readings after the best one
    // are not compared.
    QVERIFY(!result.isEmpty());
    QCOMPARE(result.first(), best);
}

void tst_Pinyin::passesNonHanUnchanged_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("latin") << u"Visual Studio Code"_qs;
    QTest::newRow("digits, punctuation") << u"7-Zip 2.0 (x86_64), 100%!"_qs;
    QTest::newRow("cyrillic") << u"Привет мир"_qs;
    QTest::newRow("greek") << u"Ελληνικά"_qs;
    QTest::newRow("kana") << u"カメラ"_qs;
    QTest::newRow("hangul") << u"한글"_qs;
    QTest::newRow("full width") << u"ＡＢＣ１２３，"_qs;
    QTest::newRow("emoji") << u"😀 🎵"_qs;
    // Half a surrogate pair is not valid text and cannot be typed in a literal, so it is put
    // together from QChar. It must come back as it went in.
    QTest::newRow("lone high surrogate") << u"a"_qs + QChar(0xD840) + u"b"_qs;
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) + u"x"_qs;
    QTest::newRow("CJK punctuation") << u"「」。、"_qs;
}

void tst_Pinyin::passesNonHanUnchanged()
{
    QFETCH(QString, text);
    // The tone style makes no difference without Chinese characters: the result is one entry equal
    // to the input, also for empty text.
    for (ToneStyle ts : {TS_NoneTone, TS_Tone, TS_ToneNum})
        QCOMPARE(pinyin(text, ts), QStringList{text});
}

void tst_Pinyin::okFlag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");

    QTest::newRow("han") << u"音乐"_qs << true;
    QTest::newRow("mixed") << u"QQ音乐"_qs << true;
    QTest::newRow("Ext B") << u"𠀀"_qs << true;
    QTest::newRow("latin") << u"QQ"_qs << false;
    QTest::newRow("empty") << QString() << false;
    // Kana are passed through like Latin letters, so they do not set the flag; one Chinese
    // character among other text is enough, as in the Ext B row.
    QTest::newRow("kana") << u"カメラ"_qs << false;
}

void tst_Pinyin::okFlag()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    // Starts as the opposite of the expected value, so the test fails if pinyin leaves the flag
    // untouched.
    bool flag = !ok;
    pinyin(text, TS_NoneTone, &flag);
    QCOMPARE(flag, ok);
}

void tst_Pinyin::readingsAreCapped()
{
    // 2^12 combinations of c/z: the cap keeps the best and the single changes first
    const QString name = u"长 "_qs.repeated(12);
    const QStringList initials = Ytk::Core::firstLetters(name);
    QCOMPARE(initials.size(), FirstLettersMaxReadings);
    QCOMPARE(initials.first(), u"c"_qs.repeated(12));
    // Entry 0 is all c. Entry i changes the character at i - 1 alone: entry 1 begins with z, entry
    // 12 ends with it. The order after entry 12 is left open.
    for (int i = 1; i <= 12; ++i) {
        QString one = u"c"_qs.repeated(12);
        one[i - 1] = u'z';
        QCOMPARE(initials.at(i), one);
    }
    // A set drops duplicates, so equal sizes mean that no combination was returned twice.
    QCOMPARE(QSet<QString>(initials.cbegin(), initials.cend()).size(), initials.size());

    const QStringList readings = pinyin(name, TS_NoneTone);
    QCOMPARE(readings.size(), PinyinMaxReadings);
    // pinyin keeps the spaces between the characters, whereas firstLetters leaves them out.
    QCOMPARE(readings.first(), u"chang "_qs.repeated(12));

    // a very long name stays bounded
    const QString longName = u"重行长乐还朝"_qs.repeated(200);
    // 1200 characters give far too many combinations to list first and cut afterwards, so the
    // limit has to hold while they are built.
    QCOMPARE(Ytk::Core::firstLetters(longName).size(), FirstLettersMaxReadings);
    QVERIFY(pinyin(longName, TS_Tone).size() <= PinyinMaxReadings);
}

QTEST_APPLESS_MAIN(tst_Pinyin)
#include "tst_pinyin.moc"
