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
// The function starts on a 32-byte boundary: the scans of the inlined
// partition are loops of a few instructions, and a step of one costs twice as
// much when a piece of it lies across a 64-byte line of code. Where they fall
// depends otherwise on what the linker placed before the function, which
// made the sort of sorted input (where they are the whole run) take twice as
// long in one layout as in another. With this start the unsigned instance's
// scans stay inside their lines in every layout; the signed instance's do in
// one of its two (bench/README.md, the sort's placement).
template <class value_t, class index_t>
[[gnu::aligned(32)]] void quicksort(value_t* array, index_t left, index_t right) {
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
