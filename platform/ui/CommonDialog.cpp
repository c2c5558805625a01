/*
 * Runs a Qt file dialog set up from the object's fields, or hands the call to a test responder
 * when one is set. Filters of the form "desc|pattern|desc|pattern" become Qt's "desc
 * (pattern);;..." form. On acceptance, the first selected file is written back to FileName.
 */
#include "platform/ui/CommonDialog.h"

#include "platform/core/Arrays.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/WinControl.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>

namespace {

CommonDialog::Responder& TestResponder() {
    // Empty until SetTestResponder, and an empty responder lets the real dialog run.
    static CommonDialog::Responder responder;
    return responder;
}

}  // namespace

void CommonDialog::SetTestResponder(Responder responder) { TestResponder() = std::move(responder); }

Text CommonDialog::ToNativeFilter(const Text& filter) {
    TextArray parts = filter.Split(u"|");
    QStringList out;
    // Parts are taken in pairs, and an unpaired last part is dropped. "Text|*.txt;*.log" gives
    // "Text (*.txt *.log)".
    for (int i = 0; i + 1 < parts.Count(); i += 2) {
        QString desc = ToQString(parts[i]).trimmed();
        QString pattern = ToQString(parts[i + 1]).trimmed();
        if (pattern.isEmpty()) continue;
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // An empty description shows the pattern in its place, and a pair with an empty pattern
        // was skipped above.
        out << QStringLiteral("%1 (%2)").arg(desc.isEmpty() ? pattern : desc, pattern);
    }
    return FromQString(out.join(QStringLiteral(";;")));
}

bool CommonDialog::Open() {
    RefuseInsideHeldDispatch("A file dialog");
    if (TestResponder()) return TestResponder()(*this);
    // The owner's window may go while the dialog runs (a close of it ends the
    // dialog first), taking its child dialog along: the dialog is held weakly.
    QPointer<QFileDialog> owned = new QFileDialog(Owner ? Owner->NativeWidget() : nullptr);
    QFileDialog& dialog = *owned;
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
        // A FileName that carries a folder overrides InitialFolder. "/tmp/a.txt" opens /tmp with
        // a.txt selected.
        if (!info.path().isEmpty() && info.path() != QStringLiteral(".")) dialog.setDirectory(info.path());
        dialog.selectFile(info.fileName());
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The dialog went with its owner during exec, so it must not be touched, and the call counts
    // as cancelled.
    if (!owned) return false;
    const QStringList files = accepted ? dialog.selectedFiles() : QStringList();
    // The selection is copied out before the dialog is deleted.
    delete owned.data();
    if (files.isEmpty()) return false;
    FileName = FromQString(files.first());
    return true;
}
