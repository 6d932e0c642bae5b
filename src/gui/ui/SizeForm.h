#pragma once
#include "ui/OwnedDialog.h"

class Platform;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a custom video size and hands it back as "<width>x<height>", as
// typed. The typed texts stay for the next opening.
class TSizeForm : public OwnedDialog {
    Q_OBJECT

public:
    TSizeForm(QWidget* owner, Platform& platform);

signals:
    // OK with two whole numbers, before the dialog closes.
    void sizeChosen(const QString& size);
    // After OK, Cancel or the close button.
    void closed();

protected:
    // The boxes and buttons, made for the first showing.
    void BuildContents() override;
    void FormClose() override;

private:
    void btnOKClick();
    void btnCancelClick();

    QLabel* labWidth = nullptr;
    QLineEdit* edtWidth = nullptr;
    QLabel* labHeight = nullptr;
    QLineEdit* edtHeight = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // False (after telling the user and focusing the box) when the text is not a whole number.
    bool checkWholeNumber(QLineEdit* box, const QString& caption, const QString& text);

    Platform& platform_;
};
