#include "platform/ui/CommonDialog.h"

#include "platform/core/Arrays.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/WinControl.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

CommonDialog::Responder& TestResponder() {
    static CommonDialog::Responder responder;
    return responder;
}

}  // namespace

void CommonDialog::SetTestResponder(Responder responder) { TestResponder() = std::move(responder); }

Text CommonDialog::ToNativeFilter(const Text& filter) {
    TextArray parts = filter.Split(u"|");
    QStringList out;
    for (int i = 0; i + 1 < parts.Count(); i += 2) {
        QString desc = ToQString(parts[i]).trimmed();
        QString pattern = ToQString(parts[i + 1]).trimmed();
        if (pattern.isEmpty()) continue;
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(desc.isEmpty() ? pattern : desc, pattern);
    }
    return FromQString(out.join(QStringLiteral(";;")));
}

bool CommonDialog::Open() {
    if (TestResponder()) return TestResponder()(*this);
    QFileDialog dialog(Owner ? Owner->NativeWidget() : nullptr);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    dialog.setAcceptMode(DialogMode == SaveFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(DialogMode == SaveFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!Title.IsEmpty()) dialog.setWindowTitle(ToQString(Title));
    Text nativeFilter = ToNativeFilter(Filter);
    if (!nativeFilter.IsEmpty()) dialog.setNameFilters(ToQString(nativeFilter).split(QStringLiteral(";;")));
    if (!DefaultExtension.IsEmpty()) dialog.setDefaultSuffix(ToQString(DefaultExtension));
    if (!InitialFolder.IsEmpty()) dialog.setDirectory(ToQString(InitialFolder));
    if (!FileName.IsEmpty()) {
        QFileInfo info(ToQString(FileName));
        if (!info.path().isEmpty() && info.path() != QStringLiteral(".")) dialog.setDirectory(info.path());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return false;
    FileName = FromQString(files.first());
    return true;
}
