// Rectangles filed by position in square buckets, so that those near an area
// are found without looking at the rest. Each rectangle carries its place in
// the caller's own order (places grow as rectangles are added), and what is
// found comes back in that order, each rectangle once.
//
// A rectangle that spans many buckets is kept in a short list of wide ones
// that every search looks through, so that huge or far-flung rectangles cost
// no more than one entry; an area that spans more buckets than the index
// holds is not searched at all, since walking every rectangle is cheaper.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugins/include/engine_services.h"
#include "program/world/collision/flat_table.h"

namespace velquin {

// Edges belong to the rectangles: a rectangle whose right edge is another's
// left edge overlaps it.
inline bool RectsOverlap(const Rect& a, const Rect& b) {
    return a.right >= b.left && a.left <= b.right && a.top <= b.bottom && a.bottom >= b.top;
}

template <typename Item>
class RectIndex {
  public:
    struct Entry {
        Rect rect;
        uint64_t place;
        Item* item;
    };

    // Places must grow from one call to the next, until Clear.
    void Add(const Rect& rect, uint64_t place, Item* item) {
        const Span span = SpanOf(rect);
        const Entry entry{rect, place, item};
        if (span.Buckets() > kMaxBucketsPerRect) {
            wide_.push_back(entry);
            return;
        }
        for (int32_t row = span.firstRow; row <= span.lastRow; ++row) {
            for (int32_t column = span.firstColumn; column <= span.lastColumn; ++column) {
                buckets_[Key(column, row)].push_back(entry);
            }
        }
    }

    // Takes out the rectangle added with that place.
    void Remove(const Rect& rect, uint64_t place) {
        const Span span = SpanOf(rect);
        if (span.Buckets() > kMaxBucketsPerRect) {
            EraseAt(wide_, place);
            return;
        }
        for (int32_t row = span.firstRow; row <= span.lastRow; ++row) {
            for (int32_t column = span.firstColumn; column <= span.lastColumn; ++column) {
                if (std::vector<Entry>* bucket = buckets_.Find(Key(column, row))) {
                    EraseAt(*bucket, place);
                }
            }
        }
    }

    // Empty buckets keep their room for the next filling, unless most of
    // them went unused since the last time.
    void Clear() {
        size_t filled = 0;
        buckets_.ForEach([&](std::vector<Entry>& entries) {
            filled += entries.empty() ? 0 : 1;
            entries.clear();
        });
        if (buckets_.Size() > 2 * filled + kKeptEmptyBuckets) {
            buckets_.Clear();
        }
        wide_.clear();
    }

    // Replaces `found` with the entries from place `from` on whose rectangles
    // overlap the area, in place order. False, with `found` empty, when the
    // area spans more buckets than are filled: the caller walks everything.
    bool Find(const Rect& area, uint64_t from, std::vector<Entry>& found) const {
        found.clear();
        const Span span = SpanOf(area);
        if (span.Buckets() > std::max<uint64_t>(buckets_.Size(), kMaxBucketsPerRect)) {
            return false;
        }
        AppendOverlapping(wide_, area, from, nullptr, found);
        size_t lists = found.empty() ? 0 : 1;
        for (int32_t row = span.firstRow; row <= span.lastRow; ++row) {
            for (int32_t column = span.firstColumn; column <= span.lastColumn; ++column) {
                const std::vector<Entry>* bucket = buckets_.Find(Key(column, row));
                if (bucket == nullptr) {
                    continue;
                }
                const size_t before = found.size();
                const Corner corner{column, row, span};
                AppendOverlapping(*bucket, area, from, &corner, found);
                lists += found.size() != before ? 1 : 0;
            }
        }
        if (lists > 1) {
            std::sort(found.begin(), found.end(), PlaceBefore);
        }
        return true;
    }

  private:
    static constexpr int kBucketShift = 6;  // 64-pixel buckets
    static constexpr uint64_t kMaxBucketsPerRect = 16;
    static constexpr size_t kKeptEmptyBuckets = 64;

    // The buckets that a rectangle's extent touches, whichever way round its
    // edges are: an inverted rectangle still overlaps areas that span it.
    struct Span {
        int32_t firstColumn, lastColumn, firstRow, lastRow;
        uint64_t Buckets() const {
            return uint64_t(int64_t{lastColumn} - firstColumn + 1) *
                   uint64_t(int64_t{lastRow} - firstRow + 1);
        }
    };
    static Span SpanOf(const Rect& rect) {
        return {std::min(rect.left, rect.right) >> kBucketShift,
                std::max(rect.left, rect.right) >> kBucketShift,
                std::min(rect.top, rect.bottom) >> kBucketShift,
                std::max(rect.top, rect.bottom) >> kBucketShift};
    }
    static uint64_t Key(int32_t column, int32_t row) {
        return uint64_t{static_cast<uint32_t>(column)} << 32 | static_cast<uint32_t>(row);
    }
    static bool PlaceBefore(const Entry& a, const Entry& b) { return a.place < b.place; }

    // A bucket of an area's span. A rectangle in several buckets of the span
    // is taken from the first of them only: the one at the larger of its
    // first and the span's first column, and likewise for rows.
    struct Corner {
        int32_t column, row;
        const Span& span;
        bool FirstFor(const Rect& rect) const {
            const Span own = SpanOf(rect);
            return column == std::max(own.firstColumn, span.firstColumn) &&
                   row == std::max(own.firstRow, span.firstRow);
        }
    };

    // Entries are kept in place order in every list.
    static void AppendOverlapping(const std::vector<Entry>& entries, const Rect& area,
                                  uint64_t from, const Corner* corner, std::vector<Entry>& found) {
        auto entry = entries.begin();
        if (from > 0) {
            entry = std::lower_bound(
                entries.begin(), entries.end(), from,
                [](const Entry& each, uint64_t place) { return each.place < place; });
        }
        for (; entry != entries.end(); ++entry) {
            if (RectsOverlap(entry->rect, area) &&
                (corner == nullptr || corner->FirstFor(entry->rect))) {
                found.push_back(*entry);
            }
        }
    }
    static void EraseAt(std::vector<Entry>& entries, uint64_t place) {
        const auto at = std::lower_bound(
            entries.begin(), entries.end(), place,
            [](const Entry& entry, uint64_t wanted) { return entry.place < wanted; });
        if (at != entries.end() && at->place == place) {
            entries.erase(at);
        }
    }

    FlatTable<std::vector<Entry>> buckets_;
    std::vector<Entry> wide_;
};

}  // namespace velquin
