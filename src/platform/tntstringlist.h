#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class Collation;

// A list of UTF-16 strings that loads and saves text files and can keep itself sorted.
//
// Unsorted, it keeps its lines in the order they were added. Sorted, it orders them with the
// collation (the user's locale, case ignored); a line that compares equal to one already in
// the list is dropped, any other is put before the first line that compares greater.
//
// The lines live in a few large shared buffers, so that loading a file of a million lines
// makes one allocation rather than a million, and copying a list is cheap.
class TTntStringList
{
public:
    TTntStringList();
    explicit TTntStringList(const Collation& collation);

    qsizetype count() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }

    // Line i. Reading out of range raises a ListIndexError. The view stays valid until the
    // list is changed.
    QStringView at(qsizetype i) const
    {
        if (i < 0 || i >= m_items.size()) [[unlikely]]
            throwIndexError(i);
        return view(m_items.at(i));
    }
    QString strings(qsizetype i) const { return at(i).toString(); }

    // Adds a line. Returns its index, or -1 when the list is sorted and already holds a line
    // that compares equal.
    qsizetype append(QStringView line);
    // Adds every line of other, in its order, as append() would one by one. Returns the indexes
    // at which the lines that were added stand afterwards, in ascending order.
    QList<qsizetype> appendAll(const TTntStringList& other);
    // Adds a piece of line i of other without copying its text; the list must not be sorted.
    void appendPart(const TTntStringList& other, qsizetype i, qsizetype from, qsizetype length);

    void replace(qsizetype i, QStringView line);
    void removeAt(qsizetype i);
    void clear();
    void reserve(qsizetype lines, qsizetype codeUnits);

    bool sorted() const { return m_sorted; }
    // The indexes of the lines in the order that the comparison gives them, lines that compare
    // equal in their order here; the list itself stays as it is. Where alike is given, it gets
    // false at each place of the order whose line surely differs from the one before it in more
    // than letter case.
    std::vector<qint32> sortedOrder(std::vector<bool>* alike = nullptr) const;
    // Puts the lines of an unsorted list in the given order: the k-th line becomes the one that
    // was at order[k]. The order names each line once.
    void reorder(const std::vector<qint32>& order);
    // Switching sorting on sorts the whole list once; afterwards append() keeps it sorted.
    void setSorted(bool sorted);

    // Replaces the content with the lines of a text file (decoded by its byte-order mark). Of a
    // broken UTF-8 text, the lines that decode cleanly are kept. Raises a FileError when the file
    // cannot be opened or read.
    void loadFromFile(const QString& path);
    void loadFromBytes(QByteArrayView bytes);
    // Whether the last file or bytes loaded held more than their lines: a broken UTF-8 text,
    // text after a NUL, a last odd byte. Saving the list over that file would lose it.
    bool loadDroppedText() const { return m_loadDroppedText; }
    // Replaces the content with the lines of text.
    void loadFromText(QString text);

    // Writes the list as UTF-16LE with a byte-order mark, CR LF after every line. The old file
    // stays whole until the new one is complete. Raises a FileError when it cannot be written.
    void saveToFile(const QString& path) const;

    QStringList toStringList() const;

    // Where line i lies: the shared buffer that holds it, and its place there. Code that looks
    // through many lines at once can sweep each buffer in memory order instead.
    struct Location
    {
        int buffer;
        quint32 offset;
        quint32 length;
    };
    Location location(qsizetype i) const
    {
        at(i); // range check
        const Item& item = m_items.at(i);
        return {static_cast<int>(item.buffer), item.offset, item.length};
    }
    QStringView bufferText(int buffer) const { return m_buffers.at(buffer); }
    int bufferCount() const { return static_cast<int>(m_buffers.size()); }
    const Collation& collation() const { return *m_collation; }

private:
    struct Item
    {
        quint32 buffer;
        quint32 offset;
        quint32 length;
    };

    QStringView view(const Item& item) const
    {
        return QStringView(m_buffers.at(item.buffer).constData() + item.offset, item.length);
    }
    [[noreturn]] static void throwIndexError(qsizetype i);
    int compare(QStringView a, QStringView b) const;
    Item store(QStringView line);
    // The index at which line belongs in the sorted list, and whether an equal line is there.
    qsizetype find(QStringView line, bool* found) const;
    void sortItems();
    // Sorts items of this list's buffers; stable: equal lines keep their order.
    void sortItems(QList<Item>& items) const;
    // The order of items of this list's buffers by the comparison, stable.
    std::vector<qint32> orderOf(const QList<Item>& items, std::vector<bool>* alike = nullptr) const;

    const Collation* m_collation;
    QList<QString> m_buffers;
    qsizetype m_appendBuffer = -1; // the buffer that append() fills, when there is one
    QList<Item> m_items;
    bool m_sorted = false;
    bool m_loadDroppedText = false;
};
