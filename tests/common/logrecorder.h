#pragma once

#include <QStringList>
#include <QtGlobal>

// Every line that reaches the log while it lives, passed on as usual.
struct LogRecorder {
    static inline QStringList lines;
    static inline QtMessageHandler previous = nullptr;
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        lines.append(message);
        previous(type, context, message);
    }
    LogRecorder()
    {
        lines.clear();
        previous = qInstallMessageHandler(record);
    }
    ~LogRecorder() { qInstallMessageHandler(previous); }
};
