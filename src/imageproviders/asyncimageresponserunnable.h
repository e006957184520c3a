#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QSize>
#include <QString>

// Decodes one blurhash id on a pool thread and hands the image back by `done`.
class AsyncImageResponseRunnable : public QObject, public QRunnable
{
    Q_OBJECT
public:
    AsyncImageResponseRunnable(const QString &id, const QSize &requestedSize);

    void run() override;

    // The id with the escapes of the hash alphabet's punctuation undone.
    static QString unescape(QString id);

Q_SIGNALS:
    void done(const QImage &image);

private:
    QString m_id;
    QSize m_requestedSize;
};
