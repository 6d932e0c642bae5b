#pragma once
#include "ui/OwnedDialog.h"

class Platform;
class QFrame;
class QLabel;
class QPushButton;
class StillPicture;

// The About box: name, version, copyright, the maker's links. Its texts come
// from values fixed at start-up and are set once, when its contents are built
// for the first showing; it is shown without blocking and disables the main
// window while shown.
class TAboutForm : public OwnedDialog {
    Q_OBJECT

public:
    TAboutForm(QWidget* owner, Platform& platform, const QString& versionText);

protected:
    void showEvent(QShowEvent* event) override;
    void BuildContents() override;

private:
    // Each opens the address its label stands for with the desktop.
    void labWebsiteClick();
    void labMoreClick();
    void Label8Click();
    void Label9Click();
    void Label10Click();

    QFrame* Panel1 = nullptr;
    StillPicture* Image1 = nullptr;
    QLabel* labProgramName = nullptr;
    QLabel* labVersion = nullptr;
    QLabel* labCopyright = nullptr;
    QLabel* labVisitWebsite = nullptr;
    QLabel* labWebsite = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* labMore = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QPushButton* btnOK = nullptr;

    void open(const QString& address);

    Platform& platform_;
    QString versionText_;
};
