#pragma once
// The program's resources by number and picture decoding.
//
// Resources are files named "<number>.<ext>" in the resources/ folder of the
// source tree (built into the program) or beside the executable; a type
// sub-folder ("RCDATA/532.svg") is looked at first. Tests may register bytes.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"
#include "platform/ui/BitmapObject.h"

class AppInstance {
public:
    // The bytes of resource id of the type ("RCDATA", "BITMAP", "PNG"...; empty
    // = any). False and an empty block when there is none.
    static bool ReadResourceBytes(int id, const Text& type, ByteBlock& out);
    // A bitmap decoded from image bytes (any readable format); empty on failure.
    static BitmapObject PictureFromBytes(const ByteBlock& bytes);
    // The image resource id as a bitmap; empty when missing.
    static BitmapObject LoadBitmapResource(int id);
    // Makes id read as these bytes (tests, generated resources).
    static void RegisterResource(int id, const ByteBlock& bytes);
    static void UnregisterResource(int id);
};

// A bitmap as BMP file bytes (24 bits; 32 when it has an alpha channel).
ByteBlock PictureToBytes(const BitmapObject& bitmap);
