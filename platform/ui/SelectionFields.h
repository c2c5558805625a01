#pragma once
// A text box's selection as its two ends, read the way the box gives it (from
// its window while there is one), for the field tables of the boxes.

template <class Box> int SelectionStartOf(const Box& box) {
    int start = 0, end = 0;
    box.GetSelection(start, end);
    return start;
}

template <class Box> int SelectionEndOf(const Box& box) {
    int start = 0, end = 0;
    box.GetSelection(start, end);
    return end;
}
