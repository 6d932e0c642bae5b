// The program's own dialogs are drawn by the skin's style, as the main window
// is: each looks as it did when it carried the skin's sheet, pixel for pixel,
// in the states a person first meets it in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "support/EventWait.h"
#include "support/TestProgram.h"
#include "support/WindowControls.h"
#include "ui/AboutForm.h"
#include "ui/BatchSummaryForm.h"
#include "ui/ProcessForm.h"
#include "ui/SettingForm.h"
#include "ui/SizeForm.h"
#include "ui/Skin.h"

namespace {

// The skin as the program applies it (its style and its face), for the life of the object.
class SkinApplied {
public:
    SkinApplied() { ApplySkin(*qApp); }
    ~SkinApplied()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setFont(font_);
    }

private:
    const QFont font_ = QApplication::font();
};

struct DialogCase {
    const char* name;
    // Makes the dialog over the program's main window.
    std::function<OwnedDialog*(TestProgram& program)> make;
    // Puts the shown dialog in the state to compare.
    std::function<void(OwnedDialog& dialog)> state = [](OwnedDialog&) {};
};

// The dialog made, shown and pictured; with `bySheet`, it carries the skin's
// sheet from before its first showing, as the dialogs did.
QImage Picture(TestProgram& program, const DialogCase& c, bool bySheet)
{
    std::unique_ptr<OwnedDialog> dialog(c.make(program));
    if (bySheet)
        dialog->setStyleSheet(SkinStyleSheet());
    dialog->show();
    dialog->activateWindow();
    RunEventsUntil([&dialog] { return dialog->isActiveWindow(); });
    c.state(*dialog);
    QCoreApplication::processEvents();
    const QImage picture = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    dialog->hide();
    return picture;
}

OwnedDialog* Settings(TestProgram& program)
{
    return new TSettingForm(&program.window(), program.session(), program.Desktop);
}

void OnProfilesPage(OwnedDialog& dialog)
{
    auto& pages = FindControl<QTabWidget>(dialog, "pgcSetting");
    pages.setCurrentIndex(1);
}

// What a person changes on the General page: ticks, another choice, a value.
void Changed(OwnedDialog& dialog)
{
    FindControl<QCheckBox>(dialog, "chkNotify").setChecked(true);
    FindControl<QRadioButton>(dialog, "rdbRename").setChecked(true);
    FindControl<QSpinBox>(dialog, "speJobs").setFocus();
    FindControl<QSpinBox>(dialog, "speStall").setEnabled(false);
}

OwnedDialog* Summary(TestProgram& program)
{
    BatchSummary summary;
    summary.Counts.Completed = 2;
    summary.Counts.Failed = 2;
    summary.OutputFolder = program.folder();
    summary.FailedTasks = {{QStringLiteral("clip2.avi"), QStringLiteral("Invalid data found when processing input"),
                            program.path(QStringLiteral("clip2.mp4"))},
                           {QStringLiteral("clip5.avi"), QStringLiteral("The encoder stopped answering"),
                            program.path(QStringLiteral("clip5.mp4"))}};
    return new TBatchSummaryForm(&program.window(), summary);
}

const DialogCase Dialogs[] = {
    {"settings, General page", Settings},
    {"settings, General page changed", Settings, Changed},
    {"settings, Profiles page", Settings, OnProfilesPage},
    {"size", [](TestProgram& program) { return new TSizeForm(&program.window(), program.Desktop); }},
    {"about",
     [](TestProgram& program) { return new TAboutForm(&program.window(), program.Desktop, QStringLiteral("1.0")); }},
    {"process", [](TestProgram& program) { return new TProcessForm(&program.window()); }},
    {"batch summary", Summary},
};

}   // namespace

TEST(SkinStyle, DrawsTheDialogsAsTheSheetDrawsThem)
{
    const SkinApplied skin;
    TestProgram program;
    program.start();
    program.show();
    for (const DialogCase& c : Dialogs) {
        const QImage bySheet = Picture(program, c, true);
        const QImage byStyle = Picture(program, c, false);
        if (byStyle != bySheet) {
            bySheet.save(QStringLiteral("/tmp/dialog-%1-sheet.png").arg(QString::fromUtf8(c.name)));
            byStyle.save(QStringLiteral("/tmp/dialog-%1-style.png").arg(QString::fromUtf8(c.name)));
        }
        EXPECT_TRUE(byStyle == bySheet) << c.name;
    }
}
