#pragma once
// Stream form of an object array: the count (4 bytes) then every element in
// its own stream form.

class InputStream;
class OutputStream;
class ObjectArray;
class ObjectBase;

// Null slots are written as default instances of the prototype's class.
void SaveObjectArray(OutputStream& out, const ObjectArray& items, const ObjectBase& prototype);
// Replaces the items with count new instances of the prototype's class, each
// loaded from the stream. A negative or oversized count sets the status to -3
// and leaves the array empty; nothing is read from a failed stream.
void LoadObjectArray(InputStream& in, ObjectArray& items, const ObjectBase& prototype);
