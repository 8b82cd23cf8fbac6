// The packed dictionary file, on any bytes: packing XORs every byte with the key byte of its
// position, packing twice gives the bytes back, unpacking block by block (each block told its
// offset in the file, as the reader unpacks) gives the same bytes for every block size, and the
// file read back decodes to the text of the plain bytes.
//
// Input: a byte that picks the odd block sizes tried, then the plain bytes.

#include "fuzzsupport.h"
#include "platform/errors.h"
#include "platform/textfile.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype odd = 1 + data[0];
    const QByteArray plain(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));

    const QByteArray packed = dictionary::dictionaryfile::scrambled(plain);
    FUZZ_CHECK(packed.size() == plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i)
        FUZZ_CHECK(uchar(packed[i]) == (uchar(plain[i]) ^ dictionary::dictionaryfile::DictionaryKey[i % 31]));
    FUZZ_CHECK(dictionary::dictionaryfile::scrambled(packed) == plain);

    for (const qsizetype block : {qsizetype(1), qsizetype(5), qsizetype(31), qsizetype(32), odd, qsizetype(1987)}) {
        QByteArray pieces = packed;
        for (qsizetype at = 0; at < pieces.size(); at += block)
            dictionary::dictionaryfile::scramble(pieces.data() + at, std::min(block, pieces.size() - at), at);
        FUZZ_CHECK_DETAIL(pieces == plain, u"blocks of " + QString::number(block));
    }
    // A block that starts anywhere in the file: the key runs on from the block's offset.
    if (!plain.isEmpty()) {
        const qsizetype at = odd % plain.size();
        QByteArray tail = packed.sliced(at);
        dictionary::dictionaryfile::scramble(tail.data(), tail.size(), at);
        FUZZ_CHECK(tail == plain.sliced(at));
    }

    // The file, read as the program reads a dictionary.
    const Folder& folder = Folder::instance();
    folder.write(dictionary::DictionaryStore::kDictionaryFileName, packed);
    try {
        FUZZ_CHECK(dictionary::dictionaryfile::readText(
                       folder.filePath(dictionary::DictionaryStore::kDictionaryFileName)) == textfile::decode(plain));
        FUZZ_CHECK(!plain.isEmpty());
    } catch (const FileError&) {
        FUZZ_CHECK(plain.isEmpty());
    }
    return 0;
}
