#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

// The heights of a sequence of items, with the sum of the heights before any item, the item at
// a given distance from the start, and a change of one height each in O(log n) (a Fenwick tree).
class HeightTree
{
public:
    int count() const { return int(m_heights.size()); }
    int height(int item) const { return m_heights[size_t(item)]; }
    qint64 total() const { return m_total; }

    void clear()
    {
        m_heights = {};
        m_tree = {};
        m_total = 0;
    }

    // Keeps the first items only.
    void truncate(int count)
    {
        for (int item = count; item < this->count(); ++item)
            m_total -= m_heights[size_t(item)];
        m_heights.resize(size_t(count));
        m_tree.resize(size_t(count));
    }

    void append(int height)
    {
        // The new node sums the items that its index covers, which are all there already.
        const int index = count() + 1;
        const int covered = index & -index;
        qint64 sum = height;
        for (int child = index - 1; child > index - covered; child -= child & -child)
            sum += m_tree[size_t(child) - 1];
        m_heights.push_back(height);
        m_tree.push_back(sum);
        m_total += height;
    }

    // Appends many items at once: when they are many beside those there already, the tree is
    // built again in one sweep, which costs a few nanoseconds an item.
    void append(const std::vector<int>& heights)
    {
        if (heights.size() < 64 || heights.size() * 8 < m_heights.size()) {
            for (const int height : heights)
                append(height);
            return;
        }
        m_heights.insert(m_heights.end(), heights.begin(), heights.end());
        m_tree.assign(m_heights.begin(), m_heights.end());
        const size_t count = m_tree.size();
        for (size_t index = 1; index <= count; ++index) {
            const size_t parent = index + (index & (~index + 1));
            if (parent <= count)
                m_tree[parent - 1] += m_tree[index - 1];
        }
        for (const int height : heights)
            m_total += height;
    }

    void set(int item, int height)
    {
        const qint64 delta = qint64(height) - m_heights[size_t(item)];
        if (delta == 0)
            return;
        m_heights[size_t(item)] = height;
        m_total += delta;
        for (int index = item + 1; index <= count(); index += index & -index)
            m_tree[size_t(index) - 1] += delta;
    }

    // The sum of the heights of the items before item.
    qint64 before(int item) const
    {
        qint64 sum = 0;
        for (int index = item; index > 0; index -= index & -index)
            sum += m_tree[size_t(index) - 1];
        return sum;
    }

    // The item that covers distance y from the start (the last one for y past the end).
    int itemAt(qint64 y) const
    {
        int index = 0;
        int step = 1;
        while (step * 2 <= count())
            step *= 2;
        for (; step > 0; step /= 2) {
            if (index + step <= count() && m_tree[size_t(index + step) - 1] <= y) {
                index += step;
                y -= m_tree[size_t(index) - 1];
            }
        }
        return std::min(index, count() - 1);
    }

private:
    std::vector<int> m_heights;
    std::vector<qint64> m_tree;
    qint64 m_total = 0;
};
