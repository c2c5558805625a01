/*
 * Serves the shell functions from the Qt desktop: clipboard text, message boxes, opening web
 * addresses and local paths, and the beep. Each call first checks for a QApplication and, without
 * one, gives its empty answer (false, empty text or 0) or does nothing. UseQtShell registers the
 * single static SystemShell through ShellServices::SetSystem, or withdraws it with null.
 */
#include "platform/ui/ShellServices.h"

#include "platform/os/Files.h"
#include "platform/ui/QtConvert.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include <sys/stat.h>

namespace {

// A QApplication, not only a core or GUI application, is needed, since message boxes are widgets.
bool HasGui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

class SystemShell final : public ShellServices {
public:
    bool SetClipboardText(const Text& text) override {
        if (!HasGui()) return false;
        QClipboard* cb = QGuiApplication::clipboard();
        if (!cb) return false;
        cb->setText(ToQString(text));
        return true;
    }

    Text GetClipboardText() override {
        if (!HasGui()) return Text();
        QClipboard* cb = QGuiApplication::clipboard();
        return cb ? FromQString(cb->text()) : Text();
    }

    int ShowMessageBox(const Text& text, const Text& caption, unsigned style) override {
        if (!HasGui()) return 0;
        // The style splits into a button group and an icon; an icon value other than the four
        // known leaves the box without one.
        unsigned buttons = style & kMbButtonsMask;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (style & kMbIconMask) {
            case MB_ICONERROR: icon = QMessageBox::Critical; break;
            case MB_ICONQUESTION: icon = QMessageBox::Question; break;
            case MB_ICONWARNING: icon = QMessageBox::Warning; break;
            case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
            default: break;
        }
        QPointer<QMessageBox> box = new QMessageBox(icon, ToQString(caption), ToQString(text));
        // Closing does not delete the box; it is deleted after the loop, through a QPointer that
        // is null if something else deleted it.
        box->setAttribute(Qt::WA_DeleteOnClose, false);
        // The answer when the box closes without a button: Cancel where there is one, No for
        // Yes/No and OK for the single OK box.
        int closeAnswer = IDCANCEL;
        switch (buttons) {
            case MB_OKCANCEL:
                box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                box->setDefaultButton(QMessageBox::Ok);
                box->setEscapeButton(QMessageBox::Cancel);
                break;
            case MB_YESNOCANCEL:
                box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                box->setDefaultButton(QMessageBox::Yes);
                box->setEscapeButton(QMessageBox::Cancel);
                break;
            case MB_YESNO:
                box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                box->setDefaultButton(QMessageBox::Yes);
                box->setEscapeButton(QMessageBox::No);
                closeAnswer = IDNO;
                break;
            // Any other button group shows a single OK.
            default:
                box->setStandardButtons(QMessageBox::Ok);
                box->setEscapeButton(QMessageBox::Ok);
                closeAnswer = IDOK;
                break;
        }
        // Without an owner the box blocks no other window, as on Windows, unless
        // it is task-modal; a local loop waits for it.
        if (style & MB_TASKMODAL) {
            box->setWindowModality(Qt::ApplicationModal);
            // Above the topmost input box too, or it would hold a window the
            // user cannot reach.
            box->setWindowFlag(Qt::WindowStaysOnTopHint);
        } else {
            box->setWindowModality(Qt::NonModal);
        }
        int answer = closeAnswer;
        QEventLoop loop;
        // finished ends the wait however the box closes; with the loop as context both handlers
        // disconnect when it leaves scope.
        QObject::connect(box, &QMessageBox::finished, &loop, [&](int) { loop.quit(); });
        QObject::connect(box, &QMessageBox::buttonClicked, &loop, [&](QAbstractButton* b) {
            // Only the four standard buttons change the answer; otherwise closeAnswer stands.
            switch (box->standardButton(b)) {
                case QMessageBox::Ok: answer = IDOK; break;
                case QMessageBox::Cancel: answer = IDCANCEL; break;
                case QMessageBox::Yes: answer = IDYES; break;
                case QMessageBox::No: answer = IDNO; break;
                default: break;
            }
        });
        box->show();
        box->raise();
        box->activateWindow();
        loop.exec();
        // delete on a null pointer does nothing, so a box already gone is no problem here.
        delete box.data();
        return answer;
    }

    bool OpenUrl(const Text& url) override {
        // Only text that IsWebAddress accepts is opened, trimmed and parsed in tolerant mode.
        if (!HasGui() || !IsWebAddress(url)) return false;
        return QDesktopServices::openUrl(QUrl(ToQString(url.Trimmed()), QUrl::TolerantMode));
    }

    bool OpenPath(const Text& path) override {
        // Only absolute paths are opened, and only ones that stat finds.
        if (!HasGui() || path.First() != u'/') return false;
        struct stat st {};
        if (stat(NativePath(path).c_str(), &st) != 0) return false;
        bool folder = S_ISDIR(st.st_mode);
        // Files must be regular with no execute bit for user, group or other: mode 0644 passes,
        // 0755 is refused.
        if (!folder && (!S_ISREG(st.st_mode) || (st.st_mode & 0111))) return false;
        // A desktop entry is a launcher: opening it may start the program it names.
        if (!folder && path.EndsWith(u".desktop", true)) return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(path)));
    }

    void Beep() override {
        if (HasGui()) QApplication::beep();
    }
};

SystemShell g_systemShell;

}  // namespace

// Null withdraws the desktop shell.
void UseQtShell(bool on) { ShellServices::SetSystem(on ? &g_systemShell : nullptr); }
