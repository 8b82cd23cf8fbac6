#pragma once

#include "checks.h"
#include "dictionary/dictionaryfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

// Small dictionary and user terms files for tests, written into a temporary folder.
namespace testfiles {

enum class Encoding
{
    Utf16LE,
    Utf16BE,
    Utf8,
    Utf8WithoutMark, // as the editors of this platform write it
    Ansi,
};

inline QByteArray utf16(QStringView text, bool little)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char lo = static_cast<char>(c.unicode() & 0xFF);
        const char hi = static_cast<char>(c.unicode() >> 8);
        bytes.append(little ? lo : hi);
        bytes.append(little ? hi : lo);
    }
    return bytes;
}

// The bytes of a text file in the given encoding, with its byte-order mark.
QByteArray encode(QStringView text, Encoding encoding);

// The lines joined by CR LF, with CR LF after the last.
inline QString text(const QStringList& lines)
{
    QString result;
    for (const QString& line : lines)
        result += line + u"\r\n";
    return result;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    STOP_UNLESS2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    STOP_UNLESS_EQUAL(file.write(bytes), bytes.size());
}

inline void writeDictionary(const QString& folder, const QByteArray& plainBytes)
{
    writeFile(QDir(folder).filePath(QStringLiteral("Bilimor.dic")), dictionary::dictionaryfile::scrambled(plainBytes));
}

inline void writeDictionary(const QString& folder, const QStringList& lines, Encoding encoding = Encoding::Utf8)
{
    writeDictionary(folder, encode(text(lines), encoding));
}

inline void writeUserTerms(const QString& folder, const QStringList& lines, Encoding encoding = Encoding::Utf16LE)
{
    writeFile(QDir(folder).filePath(QStringLiteral("Термины пользователя.txt")), encode(text(lines), encoding));
}

// n entries that sort after the Cyrillic words used in tests: "Юн<n>|<n>".
inline QStringList fillerEntries(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines.append(QStringLiteral("Юн%1|перевод %1").arg(i, 3, 10, QLatin1Char('0')));
    return lines;
}

} // namespace testfiles

#include <QStringEncoder>

inline QByteArray testfiles::encode(QStringView text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16LE:
        return QByteArray("\xFF\xFE") + utf16(text, true);
    case Encoding::Utf16BE:
        return QByteArray("\xFE\xFF") + utf16(text, false);
    case Encoding::Utf8:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf8WithoutMark:
        return text.toUtf8();
    case Encoding::Ansi:
        break;
    }
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}
