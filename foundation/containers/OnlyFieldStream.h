#pragma once
// Stream operations shared by classes whose only field is one object (the
// start-up class, for one): while the stream is good, that object loads or
// saves itself; a failed stream is left alone.

class InputStream;
class OutputStream;
class ObjectBase;

void LoadOnlyField(InputStream& in, ObjectBase& field);
void SaveOnlyField(OutputStream& out, const ObjectBase& field);
