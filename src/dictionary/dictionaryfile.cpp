#include "dictionary/dictionaryfile.h"

#include "platform/errors.h"
#include "platform/textfile.h"

#include <cstring>

namespace dictionary {

namespace dictionaryfile {
namespace {

constexpr qint64 kKeyLength = DictionaryKey.size();

// The key repeated to a whole number of 64-bit words, so that long runs XOR a word at a time.
struct RepeatedKey
{
    static constexpr qint64 kLength = kKeyLength * 64;
    alignas(8) unsigned char bytes[kLength];

    RepeatedKey()
    {
        for (qint64 i = 0; i < kLength; ++i)
            bytes[i] = DictionaryKey[i % kKeyLength];
    }
};

} // namespace

void scramble(char* bytes, qint64 size, qint64 position)
{
    static const RepeatedKey repeated;
    auto* p = reinterpret_cast<unsigned char*>(bytes);
    qint64 phase = position % kKeyLength;
    // Byte by byte up to the next key boundary, then whole repetitions of the key.
    while (size > 0 && phase != 0) {
        *p++ ^= DictionaryKey[phase];
        phase = (phase + 1) % kKeyLength;
        --size;
    }
    while (size >= RepeatedKey::kLength) {
        for (qint64 w = 0; w < RepeatedKey::kLength; w += 8) {
            quint64 data;
            quint64 key;
            std::memcpy(&data, p + w, 8);
            std::memcpy(&key, repeated.bytes + w, 8);
            data ^= key;
            std::memcpy(p + w, &data, 8);
        }
        p += RepeatedKey::kLength;
        size -= RepeatedKey::kLength;
    }
    for (qint64 i = 0; i < size; ++i)
        p[i] ^= repeated.bytes[i];
}

QByteArray scrambled(QByteArray bytes)
{
    scramble(bytes.data(), bytes.size());
    return bytes;
}

QString readText(const QString& path)
{
    // Each block is unscrambled as it is read.
    const textfile::DecodedText read = textfile::readFile(
        path,
        [&path](qint64 size) {
            if (size >= kMaxSize)
                throw FileError(QStringLiteral("Файл \"%1\" слишком велик.").arg(path));
        },
        [](char* block, qint64 size, qint64 offset) { scramble(block, size, offset); });
    if (read.bytes == 0)
        throw FileError(QStringLiteral("Файл \"%1\" пуст.").arg(path));
    return read.text;
}

} // namespace dictionaryfile

} // namespace dictionary
