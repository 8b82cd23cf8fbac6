#pragma once

#include "platform/collation.h"

#include <algorithm>
#include <bit>
#include <thread>
#include <vector>

// Sorting a large number of records that each carry a Collation::PrefixKey `key`: the keys order
// most of them, and a comparison of their texts orders only those whose keys are equal.
namespace keysort {

// Sorts the records by key, and those with equal keys by tie(a, b), a strict order. The records are
// dealt into buckets by the leading bits of their keys, and each bucket is sorted on its own,
// the buckets shared between two threads: a bucket is small, so that most of its comparisons
// stay in the cache.
template <typename Record, typename Tie> void sort(std::vector<Record>& records, const Tie& tie)
{
    const auto less = [&tie](const Record& a, const Record& b) { return a.key != b.key ? a.key < b.key : tie(a, b); };
    const size_t count = records.size();
    constexpr size_t kBucketedFrom = 1 << 14;
    if (count < kBucketedFrom) {
        std::sort(records.begin(), records.end(), less);
        return;
    }

    // The bucket is the key's leading word less the least of them, shifted to at most 16 bits.
    quint64 lowest = records.front().key.high;
    quint64 highest = lowest;
    for (const Record& record : records) {
        lowest = std::min(lowest, record.key.high);
        highest = std::max(highest, record.key.high);
    }
    constexpr int kBucketBits = 16;
    const int spread = std::bit_width(highest - lowest);
    const int shift = std::max(0, spread - kBucketBits);
    const auto bucketOf = [&](const Record& record) { return size_t((record.key.high - lowest) >> shift); };

    std::vector<size_t> start((size_t(1) << kBucketBits) + 1, 0);
    for (const Record& record : records)
        ++start[bucketOf(record) + 1];
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::vector<Record> dealt(count);
    {
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (const Record& record : records)
            dealt[next[bucketOf(record)]++] = record;
    }
    records.clear();
    records.shrink_to_fit();

    const auto sortBuckets = [&](size_t first, size_t last) {
        for (size_t b = first; b < last; ++b)
            std::sort(dealt.begin() + start[b], dealt.begin() + start[b + 1], less);
    };
    const size_t buckets = start.size() - 1;
    if (std::thread::hardware_concurrency() > 1) {
        // The second thread takes the buckets after the one where half the records are reached.
        const size_t middle = size_t(std::lower_bound(start.begin(), start.end(), count / 2) - start.begin());
        const size_t split = std::min(middle, buckets);
        std::thread helper(sortBuckets, split, buckets);
        sortBuckets(0, split);
        helper.join();
    } else {
        sortBuckets(0, buckets);
    }
    records = std::move(dealt);
}

} // namespace keysort
