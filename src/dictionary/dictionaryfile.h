#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace dictionary {

// The dictionary file: a text file whose every byte, the byte-order mark included, is XORed
// with a fixed 31-byte key (byte i with key byte i mod 31). XOR undoes itself, so one
// function both scrambles and unscrambles.
namespace dictionaryfile {

inline constexpr std::array<unsigned char, 31> DictionaryKey = {
    0x5B, 0xC2, 0x17, 0x8E, 0x3D, 0xA9, 0x64, 0xF0, 0x2B, 0x91, 0x4E, 0xD7, 0x08, 0x73, 0xB5, 0x1C,
    0xE6, 0x39, 0x82, 0x6F, 0xCA, 0x25, 0x9D, 0x50, 0xFB, 0x0E, 0x87, 0x6A, 0xB3, 0x44, 0xDE,
};

// The file must be smaller than this, as its size is held as a signed 32-bit count.
inline constexpr qint64 kMaxSize = qint64(1) << 31;

// XORs bytes with the key, taking the first byte as byte `position` of the file.
void scramble(char* bytes, qint64 size, qint64 position = 0);
QByteArray scrambled(QByteArray bytes);

// Reads the whole dictionary file, unscrambles and decodes it. Raises a FileError when the
// file cannot be opened or read, is empty, or is too large.
QString readText(const QString& path);

} // namespace dictionaryfile

} // namespace dictionary
