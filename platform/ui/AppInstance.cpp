#include "platform/ui/AppInstance.h"

#include "platform/ui/QtConvert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <unordered_map>

namespace {

std::unordered_map<int, ByteBlock>& Registered() {
    static std::unordered_map<int, ByteBlock> map;
    return map;
}

bool ReadFirstMatch(const QString& folder, int id, ByteBlock& out) {
    QDir dir(folder);
    if (!dir.exists()) return false;
    QStringList hits = dir.entryList(QStringList{QString::number(id) + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    for (const QString& name : hits) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        QByteArray data = f.readAll();
        out = ByteBlock(data.constData(), static_cast<size_t>(data.size()));
        return true;
    }
    return false;
}

}  // namespace

bool AppInstance::ReadResourceBytes(int id, const Text& type, ByteBlock& out) {
    out.Clear();
    auto it = Registered().find(id);
    if (it != Registered().end()) {
        out = it->second;
        return true;
    }
    QStringList roots{QStringLiteral(":/resources")};
    if (QCoreApplication::instance()) roots << QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
    for (const QString& root : roots) {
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
