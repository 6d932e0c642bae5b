/*
 * Creates the session first, because the main window and the settings dialog take it by reference.
 * Then it builds the main window and its four dialogs, each parented to the main window, hands the
 * dialogs to it through attachDialogs, and returns everything as one movable bundle.
 */
#include "window/AppWindows.h"

#include "window/MainForm.h"
#include "base/PathText.h"
#include "session/Session.h"
#include "ui/SettingForm.h"
#include "ui/SizeForm.h"
#include "ui/AboutForm.h"
#include "ui/ProcessForm.h"

AppWindows::AppWindows() = default;
AppWindows::AppWindows(AppWindows&&) noexcept = default;
AppWindows& AppWindows::operator=(AppWindows&&) noexcept = default;
// Defaulted here, where the window and session types are complete, because a unique_ptr needs the
// full type to delete what it holds.
AppWindows::~AppWindows() = default;

QWidget& AppWindows::mainWindow() const
{
    return *MainForm;
}

AppWindows CreateAppWindows(Platform& platform, const QString& programFolder, const QStringList& arguments)
{
    AppWindows windows;
    // The program folder always ends with one separator.
    windows.State =
        std::make_unique<Session>(QString::fromStdString(AddTrailingBackslash(programFolder.toStdString())));
    windows.MainForm = std::make_unique<TMainForm>(*windows.State, platform, arguments);
    TMainForm& main = *windows.MainForm;
    windows.ProcessForm = new TProcessForm(&main);
    windows.AboutForm = new TAboutForm(&main, platform, main.versionText());
    windows.SettingForm = new TSettingForm(&main, *windows.State, platform);
    windows.SizeForm = new TSizeForm(&main, platform);
    main.attachDialogs(windows.ProcessForm, windows.AboutForm, windows.SettingForm, windows.SizeForm);
    return windows;
}
