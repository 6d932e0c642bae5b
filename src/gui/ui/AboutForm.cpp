/*
 * Builds the About box over a background picture the size of the client area. Texts come from
 * Identity() and the version text given to the constructor. Each label is first sized to its text
 * with adjustSize() and then moved, so placement uses its real width rather than a guessed one.
 * Every link label's click ends in open(), which passes an address to the Platform's desktop
 * opener. The three product links are made in one loop from parallel arrays of object names, tops
 * and member-function handlers. showEvent puts the focus back on OK each time the box is shown.
 */
#include "ui/AboutForm.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/ProgramInfo.h"
#include "platform/Platform.h"
#include "pictures/Pictures.h"
#include "ui/StillPicture.h"
#include "ui/WidgetMaking.h"

namespace {

constexpr int ClientWidth = 476;
constexpr int ClientHeight = 330;
constexpr int NameRightEdge = 460;
constexpr int LinkGap = 4;
const QColor LinkBlue(0, 70, 200);

// The labels are transparent and fit their text; a link that follows a label
// starts after it even where the font is wider than the layout's.
void placeAfter(QLabel* link, const QLabel* before, QPoint position)
{
    // geometry().right() is the label's last pixel, so +1 is the first pixel after it; with the
    // previous label ending at 150 and a gap of 4, a link asked for at x 120 starts at 155, and
    // one asked for at 200 stays at 200.
    position.setX(std::max(position.x(), before->geometry().right() + 1 + LinkGap));
    link->move(position);
}

}   // namespace

TAboutForm::TAboutForm(QWidget* owner, Platform& platform, const QString& versionText)
    : OwnedDialog(owner, QStringLiteral("About"), ClientWidth, ClientHeight),
      platform_(platform),
      versionText_(versionText)
{
    setObjectName(QStringLiteral("TAboutForm"));
    // The 11-pixel font set on the dialog is inherited by every child that doesn't set its own,
    // such as the name label below.
    QFont boxFont = font();
    boxFont.setPixelSize(11);
    setFont(boxFont);
}

void TAboutForm::BuildContents()
{
    const ProgramIdentity& identity = Identity();
    Panel1 = makePanel(this, "Panel1", QRect(0, 0, ClientWidth, ClientHeight));
    Image1 = makePicture(Panel1, "Image1", QRect(0, 0, ClientWidth, ClientHeight));
    Image1->setPicture(AboutPicture(QSize(ClientWidth, ClientHeight)));

    labProgramName = makeLabel(Panel1, "labProgramName", "", QPoint(259, 21));
    QFont nameFont(QStringLiteral("Verdana"));
    nameFont.setPixelSize(17);
    nameFont.setBold(true);
    nameFont.setItalic(true);
    labProgramName->setFont(nameFont);
    setTextColour(labProgramName, QColor(22, 64, 122));
    labProgramName->setText(identity.ProgramName);
    // Right-aligns the name on NameRightEdge: a text 160 pixels wide is moved to x 300.
    labProgramName->adjustSize();
    labProgramName->move(NameRightEdge - labProgramName->width(), 21);

    labVersion = makeLabel(Panel1, "labVersion", "", QPoint(400, 48));
    labVersion->setText(QStringLiteral("Version ") + versionText_);
    labVersion->adjustSize();
    // The version keeps x 400 unless its text would pass the name's right edge; only then is it
    // right-aligned like the name.
    if (labVersion->geometry().right() > NameRightEdge)
        labVersion->move(NameRightEdge - labVersion->width(), 48);

    labCopyright = makeLabel(Panel1, "labCopyright", "", QPoint(20, 0));
    labCopyright->setText(
        QStringLiteral("Copyright \u00A9 %1 %2. All rights reserved.").arg(identity.ReleaseYear, identity.CompanyName));
    labCopyright->adjustSize();
    // Centres the line vertically on y 296: a label 14 pixels high is placed at y 289.
    labCopyright->move(20, 296 - labCopyright->height() / 2);

    labVisitWebsite = makeLabel(Panel1, "labVisitWebsite", "Visit our website", QPoint(40, 166));
    labWebsite = makeLinkLabel(Panel1, "labWebsite", identity.HomePage, LinkBlue, true, [this] { labWebsiteClick(); });
    placeAfter(labWebsite, labVisitWebsite, QPoint(120, 166));

    Label7 = makeLabel(Panel1, "Label7", "More video converting softwares", QPoint(38, 195));
    labMore = makeLinkLabel(Panel1, "labMore", QStringLiteral("(More)"), LinkBlue, false, [this] { labMoreClick(); });
    placeAfter(labMore, Label7, QPoint(198, 195));
    // The accessible description lets a screen reader tell where the link leads; the click itself
    // reads the address from Identity() again.
    labMore->setAccessibleDescription(identity.MoreSoftwareLink);

    const char* productNames[] = {"Label8", "Label9", "Label10"};
    const int tops[] = {214, 230, 246};
    // An array of pointers to member functions, so each lambda can call its own handler on this.
    void (TAboutForm::*handlers[])() = {&TAboutForm::Label8Click, &TAboutForm::Label9Click, &TAboutForm::Label10Click};
    // Pointers to the member fields, so the loop stores each new label in Label8, Label9 or
    // Label10.
    QLabel** products[] = {&Label8, &Label9, &Label10};
    // i runs from 0 to 2, so Identity().OtherProducts must hold at least three entries.
    for (std::size_t i = 0; i < 3; ++i) {
        const OtherProduct& product = identity.OtherProducts[i];
        const auto handler = handlers[i];
        *products[i] = makeLinkLabel(Panel1, productNames[i], product.Name, LinkBlue, false,
                                     [this, handler] { (this->*handler)(); });
        (*products[i])->move(38, tops[i]);
        (*products[i])->setAccessibleDescription(product.Address);
    }

    // Fixed geometry, like the labels; it is not laid out.
    btnOK = makeButton(Panel1, "btnOK", "&OK", QRect(376, 284, 75, 25));
    btnOK->setDefault(true);
    // OK and Enter (it is the default button) close the box.
    connect(btnOK, &QPushButton::clicked, this, &TAboutForm::close);
}

void TAboutForm::showEvent(QShowEvent* event)
{
    // The base class handles the show first; the focus is set after it.
    OwnedDialog::showEvent(event);
    // Each showing starts on OK, so Enter closes the box; the links open only
    // when the user has moved to one.
    btnOK->setFocus(Qt::ActiveWindowFocusReason);
}

void TAboutForm::open(const QString& address)
{
    platform_.openWithDesktop(this, address);
}

void TAboutForm::labWebsiteClick()
{
    // The label's own text: what the user reads is what opens.
    open(labWebsite->text());
}

void TAboutForm::labMoreClick()
{
    // Reads the address at click time rather than from the label, whose text is only "(More)".
    open(Identity().MoreSoftwareLink);
}

void TAboutForm::Label8Click()
{
    open(Identity().OtherProducts[0].Address);
}

void TAboutForm::Label9Click()
{
    open(Identity().OtherProducts[1].Address);
}

void TAboutForm::Label10Click()
{
    open(Identity().OtherProducts[2].Address);
}
