#pragma once
// Sorts of the page parser's match records (CenWuWeiZhiLei, start in Value4,
// end in Value5). Both are Shell sorts over an index list and are not stable:
// callers rely on the exact order they give to records with equal keys.
// Afterwards the array holds new record objects (clones) in sorted order.

class ObjectArray;

// Ascending by start.
void SortElementsByStart(ObjectArray& records);
// Descending by span (end - start + 1): the ascending order reversed, so
// records of equal span come out in the reverse of their ascending order.
void SortElementsBySpan(ObjectArray& records);
