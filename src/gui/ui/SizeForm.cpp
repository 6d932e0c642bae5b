/*
 * Builds the custom-size dialog's two labelled boxes and its buttons on the first showing. On OK
 * it checks that both texts parse as whole numbers, then emits them joined by an 'x' and closes. A
 * failed check shows a message, focuses the bad box and leaves the dialog open. FormClose emits
 * closed.
 */
#include "ui/SizeForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Platform.h"
#include "ui/FormFont.h"
#include "base/NumberText.h"
#include "ui/WidgetMaking.h"

namespace {

// Places a line edit and ties it to its label, so the label's shortcut focuses it. Its accessible
// name is the label's text without the last character, so "Width:" gives "Width".
QLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& geometry, QLabel* label)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    label->setBuddy(edit);
    edit->setAccessibleName(label->text().chopped(1));
    return edit;
}

}   // namespace

TSizeForm::TSizeForm(QWidget* owner, Platform& platform)
    : OwnedDialog(owner, QStringLiteral("Video Size of output files"), 240, 120),
      platform_(platform)
{
    setObjectName(QStringLiteral("TSizeForm"));
    UseFormFont(this);
}

void TSizeForm::BuildContents()
{
    labWidth = makeLabel(this, "labWidth", "Width:", QPoint(24, 20));
    edtWidth = makeEdit(this, "edtWidth", QRect(80, 16, 136, 21), labWidth);
    labHeight = makeLabel(this, "labHeight", "Height:", QPoint(24, 52));
    edtHeight = makeEdit(this, "edtHeight", QRect(80, 48, 136, 21), labHeight);
    btnOK = makeButton(this, "btnOK", "&OK", QRect(56, 84, 75, 25));
    btnCancel = makeButton(this, "btnCancel", "&Cancel", QRect(141, 84, 75, 25));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TSizeForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSizeForm::btnCancelClick);
}

bool TSizeForm::checkWholeNumber(QLineEdit* box, const QString& caption, const QString& text)
{
    // Only whether the text parses matters here: the parsed value is dropped, and OK later sends
    // the raw text.
    if (ParseInteger32(box->text().toStdString()))
        return true;
    platform_.showMessage(this, caption, text, MessageIcon::Information, MessageButtons::Ok);
    box->setFocus();
    return false;
}

void TSizeForm::btnOKClick()
{
    // Width is checked first, so when both boxes are bad only the width message appears and the
    // width box gets the focus.
    if (!checkWholeNumber(edtWidth, QStringLiteral("Incorrect Width"),
                          QStringLiteral("Please specify a proper width for output videos.")))
        return;
    if (!checkWholeNumber(edtHeight, QStringLiteral("Incorrect Height"),
                          QStringLiteral("Please specify a proper height for output videos.")))
        return;
    // Kept exactly as typed: the encoder gets the size as the user wrote it.
    emit sizeChosen(edtWidth->text() + QLatin1Char('x') + edtHeight->text());
    // sizeChosen has already gone out by the time the dialog closes.
    close();
}

void TSizeForm::btnCancelClick()
{
    close();
}

void TSizeForm::FormClose()
{
    emit closed();
}
