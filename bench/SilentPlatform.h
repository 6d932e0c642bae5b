#pragma once
// A desktop for benchmarks: answers every dialog at once with "OK"/"cancel"
// (the open dialog with NextOpenFiles, the folder dialog with NextFolder, once each) and touches nothing on the
// desktop.
#include <utility>

#include "platform/Platform.h"

class SilentPlatform : public Platform {
public:
    MessageAnswer showMessage(QWidget*, const QString&, const QString&, MessageIcon, MessageButtons) override
    {
        return MessageAnswer::Ok;
    }
    QStringList openFileNames(QWidget*, const QString&) override { return std::exchange(NextOpenFiles, {}); }
    QString saveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    bool browseForFolder(QWidget*, const QString&, const QString&, QString& folder) override
    {
        folder = std::exchange(NextFolder, {});
        return !folder.isEmpty();
    }
    void openWithDesktop(QWidget*, const QString&) override {}
    void requestMachine(MachineRequest) override {}
    void showBalloonTip(QWidget*, const QString&, const QString&) override {}
    void notify(const QString&, const QString&, std::function<void()>) override {}
    void publishProgress(double, bool) override {}

    QStringList NextOpenFiles;
    QString NextFolder;   // the folder dialog's answer, once; cancelled without one
};
