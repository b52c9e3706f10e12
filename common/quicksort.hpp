// In-place quicksort of the inclusive range left .. right, Hoare's partition
// with the first element as pivot. One template serves both instances in use:
// unsigned 32-bit values with unsigned 32-bit indices, and signed 64-bit
// values with signed 32-bit indices.
#pragma once

// Returns p with left <= p < right such that no element of left .. p is
// greater than any element of p + 1 .. right. Needs left < right. Elements
// equal to the pivot stop both scans, so runs of equal values split evenly.
template <class value_t, class index_t>
[[nodiscard]] index_t partition(value_t* array, index_t left, index_t right) {
    const value_t pivot = array[left];
    for (;;) {
        while (array[right] > pivot) {
            --right;
        }
        while (array[left] < pivot) {
            ++left;
        }
        if (left >= right) {
            return right;
        }
        const value_t temp = array[left];
        array[left] = array[right];
        array[right] = temp;
        ++left;
        --right;
    }
}

// Sorted input splits off one element per partition, so recursing into both
// parts would nest as deep as the range is long. Recursing into the smaller
// part and looping on the larger keeps the depth below log2 of the length;
// the sorted result is the same.
//
// The scans of the inlined partition are loops of a few instructions, and
// a step of one costs twice as much when a piece of it lies across a 64-byte
// line of code; on sorted input (multiset_sorted, submatrix_sorted) the
// scans are the whole run. So the function starts on a 64-byte line, which
// fixes where each piece lies whatever the linker placed before it, and under
// GCC its branch targets start on 16-byte boundaries, which puts the pieces of
// both instances inside their lines: the signed instance's right-hand scan
// lay across a line whenever the function started on a 64-byte line without
// it (bench/README.md, the sort's placement). clang has no such attribute
// and keeps its own layout.
#if defined(__clang__)
#define SORT_PLACEMENT gnu::aligned(64)
#else
#define SORT_PLACEMENT gnu::aligned(64), gnu::optimize("align-labels=16")
#endif
template <class value_t, class index_t>
[[SORT_PLACEMENT]] void quicksort(value_t* array, index_t left, index_t right) {
    while (left < right) {
        const index_t pivot = partition(array, left, right);
        if (pivot - left < right - pivot) {
            quicksort(array, left, pivot);
            left = static_cast<index_t>(pivot + 1);
        } else {
            quicksort(array, static_cast<index_t>(pivot + 1), right);
            right = pivot;
        }
    }
}
#undef SORT_PLACEMENT
