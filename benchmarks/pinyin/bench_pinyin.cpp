/*
 * Measures what turning application names into pinyin and first letters costs, relative to
 * lower-casing the same names. A list of 2,000 names is generated once as a member, and both
 * workloads walk all of it. Two tests report absolute times through Qt's benchmark loop, and the
 * third times both workloads itself and prints their ratio. Result lengths are added to a shared
 * counter so that the work has a visible effect.
 */
#include <ypinyin.h>

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

using namespace Ytk::Core;

// 2,000 application names, Chinese, Latin and mixed, built from real names so that
// phrases, polyphonic characters and plain ASCII all occur in realistic shares.
static QStringList names()
{
    static const char16_t *const chinese[] = {
        u"音乐", u"银行", u"重启", u"还原", u"长城", u"重庆", u"朝阳", u"乐器", u"行李",
        u"系统设置", u"控制中心", u"终端", u"文本编辑器", u"计算器", u"截图录屏", u"网易云音乐",
        u"微信", u"文件管理器", u"浏览器", u"邮件", u"日历", u"相册", u"视频播放器", u"看图",
        u"下载器", u"应用商店", u"备份还原", u"字体管理器", u"磁盘管理器", u"设备管理器",
        u"远程协助", u"输入法", u"录音机", u"画板", u"扫描管理器", u"打印管理器", u"语音记事本",
        u"归档管理器", u"安全中心", u"系统监视器", u"日志收集工具", u"帮助手册", u"重要提醒",
        u"长按截屏", u"行政区划", u"音乐播放器", u"银行助手", u"重新加载", u"朝阳区地图"};
    static const char16_t *const latin[] = {
        u"Visual Studio Code", u"Firefox", u"Google Chrome", u"GIMP", u"Inkscape", u"LibreOffice Writer",
        u"LibreOffice Calc", u"VLC media player", u"Thunderbird", u"Blender", u"Krita", u"OBS Studio",
        u"Steam", u"Telegram", u"Qt Creator", u"Wireshark", u"7-Zip", u"KeePassXC", u"Audacity",
        u"Transmission"};
    // The last entry begins with a character outside the basic plane, which takes two UTF-16
    // units.
    static const char16_t *const mixed[] = {
        u"QQ音乐", u"WPS文字", u"WPS表格", u"360安全浏览器", u"QQ", u"Kyx浏览器", u"Qt设计器",
        u"百度网盘 Linux版", u"搜狗输入法 3.0", u"钉钉 (DingTalk)", u"𠀀-Ext 测试"};
    QStringList out;
    out.reserve(2000);
    // Of each four names, two come from the Chinese list, one from the Latin and one from the
    // mixed: 1000, 500 and 500 in total.
    for (int i = 0; out.size() < 2000; ++i) {
        QString name;
        switch (i % 4) {
        case 0:
        case 1: name = QString::fromUtf16(chinese[i % std::size(chinese)]); break;
        case 2: name = QString::fromUtf16(latin[i % std::size(latin)]); break;
        default: name = QString::fromUtf16(mixed[i % std::size(mixed)]); break;
        }
        // The first 200 names stay plain and later ones get a number, so that repeats of a base
        // name differ. For i = 201 the base is chinese[201 % 49 = 5] and the suffix 201 % 97 = 7,
        // giving "重庆 7".
        if (i >= 200)
            name += u' ' + QString::number(i % 97);
        out.append(name);
    }
    return out;
}

class bench_Pinyin : public QObject
{
    Q_OBJECT

    QStringList m_names = names();
    qsizetype m_sink = 0;

    void baseline()
    {
        for (const QString &n : std::as_const(m_names))
            m_sink += n.toLower().size();
    }
    void transliterate()
    {
        for (const QString &n : std::as_const(m_names)) {
            // first() requires a non-empty list, so pinyin must return at least one reading per
            // name.
            m_sink += pinyin(n, TS_NoneTone).first().size();
            m_sink += firstLetters(n).size();
        }
    }
    // Returns the shortest of the rounds in nanoseconds, since interruptions can only lengthen a
    // run.
    template<typename F>
    qint64 bestOf(F f, int rounds = 30)
    {
        qint64 best = std::numeric_limits<qint64>::max();
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer t;
            t.start();
            f();
            best = std::min(best, t.nsecsElapsed());
        }
        return best;
    }

private Q_SLOTS:
    void toLowerBaseline()
    {
        QBENCHMARK { baseline(); }
    }
    void pinyinAndFirstLetters()
    {
        QBENCHMARK { transliterate(); }
    }
    // Both measured in this run, so the ratio does not depend on the machine.
    void ratio()
    {
        // One untimed pass of each keeps first-use costs out of the timed rounds, even when this
        // test is run alone.
        baseline();
        transliterate();
        const qint64 base = bestOf([this] { baseline(); });
        const qint64 work = bestOf([this] { transliterate(); });
        qInfo("2000 names: toLower %.3f ms, pinyin + firstLetters %.3f ms, ratio %.1f",
              base / 1e6, work / 1e6, double(work) / double(base));
        QVERIFY(m_sink > 0);
    }
};

QTEST_APPLESS_MAIN(bench_Pinyin)
#include "bench_pinyin.moc"
