#pragma once
// The start-up object: the one object that carries the main window for the
// whole run, reachable from everywhere through StartupObject, and the start
// routine that loads the settings and creates the main window.

#include "app/AppConfig.h"
#include "app/ZhuChuangKou1.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"

#include <functional>

class startup_class : public ObjectBase {
    CENWU_DECLARE_CLASS(startup_class, ObjectBase)
public:
    // Sets StartupObject to this object before the main window is constructed.
    startup_class();
    // Clears StartupObject when it still names this object.
    ~startup_class() override;

    ZhuChuangKou1 MainWindow;

protected:
    void CopyFrom(const startup_class& o);
    // Identity: the start-up object equals only itself.
    bool SameAs(const startup_class& o) const { return this == &o; }

private:
    // The main window is copied, never streamed.
    static constexpr auto Fields() { return FieldList(Field<kFieldCopied>(&ThisClass::MainWindow)); }
};

// The one start-up object (null before it exists and after it went).
extern startup_class* StartupObject;

// Shows a status line in the main window's title through its WindowTitle: the
// base title, " - ", "等待 <seconds> 秒后，" when seconds reads above 0, and the
// status; an empty status restores the base title. Nothing without a start-up
// object.
void ShowStatusInTitle(const Text& status, const Text& seconds);

// The about/tips text the brand strip shows (lines joined by "\r\n").
Text BuildHelpText();

// The runtime's exception: an integer code and a description.
struct AppRuntimeError {
    int Code = 0;
    Text Description;
};

// The text of the message box of an exception that left the start routine:
// "俘获到异常,代码值为: <code>, 描述为: <description>" for an AppRuntimeError
// (null: any other exception, "程序在运行时抛出了未被管理的异常").
Text StartUpExceptionText(const AppRuntimeError* error);

namespace App {

// Sets ProgramTitle and HelpText, loads the settings file into AppConfig
// (falling back to "<ProgramTitle>.ini") and creates the main window of
// startup as the application's main window. True when the window exists.
bool StartUp(startup_class& startup);

// Runs start (unguarded when a debugger is attached); an exception that leaves
// it is shown in a message box ("运行时异常") and ends the process with exit
// code -1.
bool RunGuarded(const std::function<bool()>& start);

// StartUp on StartupObject through RunGuarded. Unless a debugger is attached, an exception that
// leaves it is shown in a message box ("运行时异常") and ends the process with
// exit code -1. False when there is no start-up object.
bool RunStartUpGuarded();

}  // namespace App
