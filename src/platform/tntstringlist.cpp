#include "platform/tntstringlist.h"

#include "platform/collation.h"
#include "platform/errors.h"
#include "platform/fileerrors.h"
#include "platform/keysort.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr qsizetype kMaxBufferUnits = std::numeric_limits<quint32>::max();

} // namespace

TTntStringList::TTntStringList() : TTntStringList(Collation::system())
{}

TTntStringList::TTntStringList(const Collation& collation) : m_collation(&collation)
{}

void TTntStringList::throwIndexError(qsizetype i)
{
    throw ListIndexError(QStringLiteral("Индекс списка вне границ (%1)").arg(i));
}

int TTntStringList::compare(QStringView a, QStringView b) const
{
    return m_collation->compare(a, b);
}

TTntStringList::Item TTntStringList::store(QStringView line)
{
    if (line.size() > kMaxBufferUnits)
        throw PlatformError(QStringLiteral("Строка слишком длинна."));
    const bool usable = m_appendBuffer >= 0 && m_buffers.at(m_appendBuffer).isDetached() &&
                        m_buffers.at(m_appendBuffer).size() + line.size() <= kMaxBufferUnits;
    if (!usable) {
        m_buffers.append(QString());
        m_appendBuffer = m_buffers.size() - 1;
    }
    QString& buffer = m_buffers[m_appendBuffer];
    const auto offset = static_cast<quint32>(buffer.size());
    buffer.append(line);
    return {static_cast<quint32>(m_appendBuffer), offset, static_cast<quint32>(line.size())};
}

qsizetype TTntStringList::find(QStringView line, bool* found) const
{
    // The first line that does not compare less; an equal line, if any, is met on the way.
    *found = false;
    qsizetype low = 0;
    qsizetype high = m_items.size() - 1;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        const int c = compare(view(m_items.at(middle)), line);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0)
                *found = true;
        }
    }
    return low;
}

qsizetype TTntStringList::append(QStringView line)
{
    if (!m_sorted) {
        m_items.append(store(line));
        return m_items.size() - 1;
    }
    bool found = false;
    const qsizetype index = find(line, &found);
    if (found)
        return -1;
    m_items.insert(index, store(line));
    return index;
}

QList<qsizetype> TTntStringList::appendAll(const TTntStringList& other)
{
    QList<qsizetype> added;
    // The other list's buffers are shared, not copied.
    const qsizetype firstAdopted = m_buffers.size();
    m_buffers.append(other.m_buffers);
    auto adopt = [firstAdopted](Item item) {
        item.buffer += static_cast<quint32>(firstAdopted);
        return item;
    };

    if (!m_sorted) {
        m_items.reserve(m_items.size() + other.m_items.size());
        for (const Item& item : other.m_items) {
            added.append(m_items.size());
            m_items.append(adopt(item));
        }
        return added;
    }

    // Sorted: the other list's lines are sorted among themselves, keeping the first of each run
    // of equal lines (the one met first when adding them one by one), then merged in one pass,
    // which drops each one that equals a line of this list. The result is the one that adding
    // them one by one would give, without moving the whole list for each line.
    QList<Item> accepted;
    accepted.reserve(other.m_items.size());
    for (const Item& item : other.m_items)
        accepted.append(adopt(item));
    sortItems(accepted);
    const auto firstOfRun = std::unique(accepted.begin(), accepted.end(), [this](const Item& a, const Item& b) {
        return compare(view(a), view(b)) == 0;
    });
    accepted.erase(firstOfRun, accepted.end());

    QList<Item> merged;
    merged.reserve(m_items.size() + accepted.size());
    qsizetype next = 0;
    const qsizetype count = m_items.size();
    for (const Item& item : accepted) {
        const QStringView line = view(item);
        int c = -1;
        while (next < count && (c = compare(view(m_items.at(next)), line)) < 0)
            merged.append(m_items.at(next++));
        if (next < count && c == 0)
            continue; // this list holds it
        added.append(merged.size());
        merged.append(item);
    }
    if (added.isEmpty())
        return added;
    while (next < count)
        merged.append(m_items.at(next++));
    m_items = std::move(merged);
    return added;
}

void TTntStringList::appendPart(const TTntStringList& other, qsizetype i, qsizetype from, qsizetype length)
{
    Q_ASSERT(!m_sorted);
    const QStringView source = other.at(i);
    Q_ASSERT(from >= 0 && length >= 0 && from + length <= source.size());
    Item item = other.m_items.at(i);
    const QString& buffer = other.m_buffers.at(item.buffer);
    // Reuse the buffer when it is already one of ours: the usual case is many parts of a few lines.
    qsizetype mine = -1;
    for (qsizetype b = m_buffers.size() - 1; b >= 0; --b) {
        if (m_buffers.at(b).constData() == buffer.constData() && b != m_appendBuffer) {
            mine = b;
            break;
        }
    }
    if (mine < 0) {
        m_buffers.append(buffer);
        mine = m_buffers.size() - 1;
    }
    item.buffer = static_cast<quint32>(mine);
    item.offset += static_cast<quint32>(from);
    item.length = static_cast<quint32>(length);
    m_items.append(item);
}

void TTntStringList::replace(qsizetype i, QStringView line)
{
    at(i); // range check
    if (m_sorted)
        throw PlatformError(QStringLiteral("Операция недопустима для сортированного списка"));
    m_items[i] = store(line);
}

void TTntStringList::removeAt(qsizetype i)
{
    at(i); // range check
    m_items.removeAt(i);
}

void TTntStringList::clear()
{
    m_items.clear();
    m_buffers.clear();
    m_appendBuffer = -1;
}

void TTntStringList::reserve(qsizetype lines, qsizetype codeUnits)
{
    m_items.reserve(m_items.size() + lines);
    if (m_appendBuffer < 0 || !m_buffers.at(m_appendBuffer).isDetached()) {
        m_buffers.append(QString());
        m_appendBuffer = m_buffers.size() - 1;
    }
    QString& buffer = m_buffers[m_appendBuffer];
    buffer.reserve(buffer.size() + std::min(codeUnits, kMaxBufferUnits));
}

void TTntStringList::setSorted(bool sorted)
{
    if (sorted && !m_sorted)
        sortItems();
    m_sorted = sorted;
}

void TTntStringList::sortItems()
{
    sortItems(m_items);
}

void TTntStringList::sortItems(QList<Item>& list) const
{
    const std::vector<qint32> order = orderOf(list);
    const QList<Item> unsorted = list;
    for (size_t i = 0; i < order.size(); ++i)
        list[qsizetype(i)] = unsorted.at(order[i]);
}

std::vector<qint32> TTntStringList::sortedOrder(std::vector<bool>* alike) const
{
    return orderOf(m_items, alike);
}

void TTntStringList::reorder(const std::vector<qint32>& order)
{
    Q_ASSERT(!m_sorted && qsizetype(order.size()) == m_items.size());
    QList<Item> reordered(m_items.size());
    for (size_t k = 0; k < order.size(); ++k)
        reordered[qsizetype(k)] = m_items.at(order[k]);
    m_items = std::move(reordered);
}

std::vector<qint32> TTntStringList::orderOf(const QList<Item>& list, std::vector<bool>* alike) const
{
    // Each line gets its first units as a number, by their ranks in the collation; most
    // comparisons are settled by those numbers, and only lines whose numbers agree are compared in
    // full. The few lines without such a number (a rare sign among their first units) are sorted
    // on their own and merged in.
    struct Record
    {
        Collation::PrefixKey key;
        qint32 index;
        bool keyed;
    };
    const Item* items = list.constData();
    const auto byText = [this, items](const Record& a, const Record& b) {
        const int order = compare(view(items[a.index]), view(items[b.index]));
        return order != 0 ? order < 0 : a.index < b.index; // equal lines keep their order
    };
    // The keys of a large list are made in two halves on two threads.
    const qsizetype count = list.size();
    std::vector<Record> keyed(static_cast<size_t>(count));
    const auto makeKeys = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const std::optional<Collation::PrefixKey> key = m_collation->prefixKey(view(items[i]));
            keyed[size_t(i)] = {key.value_or(Collation::PrefixKey{}), static_cast<qint32>(i), key.has_value()};
        }
    };
    constexpr qsizetype kParallelFrom = 1 << 15;
    if (count >= kParallelFrom && std::thread::hardware_concurrency() > 1) {
        std::thread helper(makeKeys, count / 2, count);
        makeKeys(0, count / 2);
        helper.join();
    } else {
        makeKeys(0, count);
    }
    std::vector<Record> unkeyed;
    for (const Record& record : keyed) {
        if (!record.keyed)
            unkeyed.push_back(record);
    }
    if (!unkeyed.empty())
        std::erase_if(keyed, [](const Record& record) { return !record.keyed; });
    keysort::sort(keyed, byText);

    std::vector<Record> records;
    if (unkeyed.empty()) {
        records = std::move(keyed);
    } else {
        std::sort(unkeyed.begin(), unkeyed.end(), byText);
        records.resize(keyed.size() + unkeyed.size());
        std::merge(keyed.begin(), keyed.end(), unkeyed.begin(), unkeyed.end(), records.begin(),
                   [&](const Record& a, const Record& b) { return byText(a, b); });
    }

    std::vector<qint32> order(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        order[i] = records[i].index;
    if (alike) {
        // Lines whose prefix keys differ differ in a letter; case is no part of the keys.
        alike->assign(records.size(), true);
        for (size_t i = 1; i < records.size(); ++i) {
            const Record& a = records[i - 1];
            const Record& b = records[i];
            (*alike)[i] = !(a.keyed && b.keyed && a.key != b.key);
        }
        if (!records.empty())
            (*alike)[0] = false;
    }
    return order;
}

void TTntStringList::loadFromFile(const QString& path)
{
    textfile::DecodedText read = textfile::readFile(path, {}, {}, textfile::BrokenUtf8::CleanLines);
    loadFromText(std::move(read.text));
    m_loadDroppedText = read.dropped;
}

void TTntStringList::loadFromBytes(QByteArrayView bytes)
{
    textfile::DecodedText decoded = textfile::decodeWhole(bytes, textfile::BrokenUtf8::CleanLines);
    loadFromText(std::move(decoded.text));
    m_loadDroppedText = decoded.dropped;
}

void TTntStringList::loadFromText(QString text)
{
    if (text.size() > kMaxBufferUnits)
        throw PlatformError(QStringLiteral("Текст слишком велик."));
    const std::vector<textfile::LineSpan> lines = textfile::splitLines(text);
    clear();
    m_loadDroppedText = false;
    m_buffers.append(std::move(text));
    m_items.reserve(static_cast<qsizetype>(lines.size()));
    for (const textfile::LineSpan& line : lines)
        m_items.append({0, line.offset, line.length});
    if (m_sorted) {
        // Loading into a sorted list adds line by line: equal lines after the first are dropped.
        QList<Item> loaded = std::exchange(m_items, {});
        for (const Item& item : std::as_const(loaded)) {
            bool found = false;
            const qsizetype index = find(view(item), &found);
            if (!found)
                m_items.insert(index, item);
        }
    }
}

void TTntStringList::saveToFile(const QString& path) const
{
    QSaveFile file(path);
    // Before it makes the new file, Qt looks at the old one twice (is it there, may it be
    // written); should another program remove it in between, the open fails as if the folder
    // were not there. The folder being there, the open is tried again.
    for (int attempt = 1;; ++attempt) {
        try {
            fileerrors::openOrRaise(file, QIODevice::WriteOnly, QStringLiteral("Не удаётся создать файл \"%1\"."));
            break;
        } catch (const FileError& error) {
            if (error.code() != ENOENT || attempt == 100 || !QFileInfo(QFileInfo(path).path()).isDir())
                throw;
        }
    }

    // errno is cleared before each call that may fail, and read at once after it.
    auto fail = [&file, &path]() {
        const int code = errno;
        const QString reason = fileerrors::reason(file, code);
        const int failure = fileerrors::failureCode(file, code);
        file.cancelWriting();
        return FileError(QStringLiteral("Ошибка записи файла \"%1\".\n%2").arg(path, reason), failure);
    };
    QByteArray chunk;
    chunk.reserve(1 << 16);
    chunk.append("\xFF\xFE", 2);
    auto putUnit = [&chunk](char16_t unit) {
        chunk.append(static_cast<char>(unit & 0xFF));
        chunk.append(static_cast<char>(unit >> 8));
    };
    for (const Item& item : m_items) {
        for (const QChar c : view(item))
            putUnit(c.unicode());
        putUnit(u'\r');
        putUnit(u'\n');
        if (chunk.size() >= (1 << 16)) {
            errno = 0;
            if (file.write(chunk) != chunk.size())
                throw fail();
            chunk.clear();
        }
    }
    errno = 0;
    if (file.write(chunk) != chunk.size())
        throw fail();
    // QSaveFile's commit() does not notice a flush that fails (a full disk, say), and would put
    // a cut-off file in place of the old one: flush first, and give up when that fails.
    errno = 0;
    if (!file.flush())
        throw fail();
    errno = 0;
    if (!file.commit())
        throw fail();
}

QStringList TTntStringList::toStringList() const
{
    QStringList result;
    result.reserve(m_items.size());
    for (const Item& item : m_items)
        result.append(view(item).toString());
    return result;
}
