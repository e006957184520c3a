#pragma once

// Shared by the fuzz targets: the libFuzzer entry points, a check that ends
// the run like a crash, and quiet, deterministic surroundings.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);

// A broken property is a finding: abort, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                    \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (0)

namespace Fuzzing {

// The application object the code under test needs, made once and never
// destroyed: it would outlive statics it needs at exit.
template<typename Application>
void startApplication(const char *name)
{
    static int argc = 1;
    static QByteArray program(name);
    static char *argv[] = { program.data(), nullptr };
    // held here, so that the leak checker still sees it reachable
    static Application *app = new Application(argc, argv);
    Q_UNUSED(app);
}

// The code under test logs every oddity it meets, which would cost more than
// the parsing; fatal messages still end the run.
inline void silenceLog()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
            std::abort();
        }
    });
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Arbitrary UTF-16, lone surrogates and all: two bytes per code unit.
inline QString utf16(const uint8_t *data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return text;
}

// Overwrites a file with the input and gives it a modification time of its
// own: the settings store re-reads a file only when its size or time changed.
bool writeInput(const QString &path, const QByteArray &content);

// Reads the input's leading bytes as small numbers.
class Reader
{
public:
    Reader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    uint8_t byte()
    {
        if (!m_size)
            return 0;
        --m_size;
        return *m_data++;
    }
    const uint8_t *rest() const { return m_data; }
    size_t restSize() const { return m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
};

} // namespace Fuzzing
