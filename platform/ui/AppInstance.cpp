/*
 * Finds resource bytes by number. Registered bytes are used first. After them come files named
 * "<id>.<ext>" under the built-in ":/resources" tree, and then under a resources folder beside the
 * executable when an application object exists. In each root, the type sub-folder is tried before
 * the root itself. Bitmaps are decoded from those bytes through BitmapObject.
 */
#include "platform/ui/AppInstance.h"

#include "platform/ui/QtConvert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <unordered_map>

namespace {

// This is a function-local static, so the map exists at the first registration whatever the order
// of static construction.
std::unordered_map<int, ByteBlock>& Registered() {
    static std::unordered_map<int, ByteBlock> map;
    return map;
}

// The files of a folder in name order. The built-in folders never change, so
// each is listed once; a folder on disk is listed at every look-up.
QStringList FilesOf(const QString& folder) {
    static std::unordered_map<QString, QStringList> builtIn;
    const bool fixed = folder.startsWith(QLatin1Char(':'));
    if (fixed) {
        auto it = builtIn.find(folder);
        if (it != builtIn.end()) return it->second;
    }
    QDir dir(folder);
    QStringList names = dir.exists() ? dir.entryList(QDir::Files, QDir::Name) : QStringList();
    // A built-in folder that does not exist is cached as an empty list, so it is not probed again.
    if (fixed) builtIn.emplace(folder, names);
    return names;
}

bool ReadFirstMatch(const QString& folder, int id, ByteBlock& out) {
    // "<id>.<anything>", the first in name order that can be read.
    const QString stem = QString::number(id) + QLatin1Char('.');
    for (const QString& name : FilesOf(folder)) {
        // The stem ends with the dot, so id 53 matches "53.png" but not "532.svg".
        if (!name.startsWith(stem)) continue;
        QFile f(folder + QLatin1Char('/') + name);
        // An unreadable match is skipped, and the next one in name order is tried.
        if (!f.open(QIODevice::ReadOnly)) continue;
        QByteArray data = f.readAll();
        out = ByteBlock(data.constData(), static_cast<size_t>(data.size()));
        return true;
    }
    return false;
}

}  // namespace

bool AppInstance::ReadResourceBytes(int id, const Text& type, ByteBlock& out) {
    // Cleared first, so every failing path returns an empty block.
    out.Clear();
    auto it = Registered().find(id);
    if (it != Registered().end()) {
        out = it->second;
        return true;
    }
    QStringList roots{QStringLiteral(":/resources")};
    if (QCoreApplication::instance()) roots << QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
    for (const QString& root : roots) {
        // For type "RCDATA" and id 532, the order is ":/resources/RCDATA/532.*", then
        // ":/resources/532.*", then the same two under the executable's folder.
        if (!type.IsEmpty() && ReadFirstMatch(root + QLatin1Char('/') + ToQString(type), id, out)) return true;
        if (ReadFirstMatch(root, id, out)) return true;
    }
    return false;
}

BitmapObject AppInstance::PictureFromBytes(const ByteBlock& bytes) { return BitmapObject::FromBytes(bytes); }

BitmapObject AppInstance::LoadBitmapResource(int id) {
    ByteBlock bytes;
    if (!ReadResourceBytes(id, Text(), bytes)) return {};
    return PictureFromBytes(bytes);
}

void AppInstance::RegisterResource(int id, const ByteBlock& bytes) { Registered()[id] = bytes; }
void AppInstance::UnregisterResource(int id) { Registered().erase(id); }

ByteBlock PictureToBytes(const BitmapObject& bitmap) { return bitmap.ToBmpBytes(bitmap.HasAlpha() ? 32 : 24); }
