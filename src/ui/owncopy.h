#pragma once

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <memory>

// What the program itself puts on the clipboard carries a format of its own, so that following
// the clipboard passes over it on every platform, also where the clipboard cannot tell its owner.
inline constexpr char kOwnCopyFormat[] = "application/x-bilimor-copy";

inline void copyToClipboard(std::unique_ptr<QMimeData> data)
{
    data->setData(QString::fromLatin1(kOwnCopyFormat), QByteArray("1"));
    QApplication::clipboard()->setMimeData(data.release()); // the clipboard owns it
}

inline void copyTextToClipboard(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    copyToClipboard(std::move(data));
}

inline bool isOwnCopy(const QMimeData* data)
{
    return data && data->hasFormat(QString::fromLatin1(kOwnCopyFormat));
}
