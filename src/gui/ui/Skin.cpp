/*
 * Installs the skin style, a fixed 11-pixel font and the program icon on the application, and
 * reads the compiled-in style sheet. The sheet text is kept once for whole windows. It is also
 * split once into rules, so SkinRulesNaming can pick out just the rules whose selectors name given
 * classes. NewSkinStyle gives the style only the QMenu rules. GiveSkinSheet does nothing until a
 * SkinStyle is installed.
 */
#include "ui/Skin.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "pictures/SkinPictures.h"
#include "ui/SkinStyle.h"

namespace {

constexpr int SkinFontPixels = 11;

}   // namespace

QString SkinStyleSheet()
{
    InitSkinResources();
    QFile sheet(QStringLiteral(":/skin/lumora.qss"));
    // If the resource can't be opened, the sheet is empty, and so is the rule list built from it.
    if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(sheet.readAll());
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Adds one pixmap per listed size, so each place that shows the icon can pick the closest one.
    for (const int pixels : ProgramIconSizes)
        icon.addPixmap(ProgramIconPicture(pixels));
    return icon;
}

void ApplySkin(QApplication& application)
{
    InitSkinResources();
    application.setStyle(NewSkinStyle());
    // Every window is laid out at fixed places for a small 8-point face; the
    // standard dialogs match them.
    QFont font = QApplication::font();
    font.setPixelSize(SkinFontPixels);
    QApplication::setFont(font);
    application.setWindowIcon(ProgramIcon());
}

bool SkinIsOn()
{
    // Checks the type of the style that is installed now, so this is true only while a SkinStyle
    // is the application's style.
    return qobject_cast<SkinStyle*>(QApplication::style()) != nullptr;
}

namespace {

// Read once: every window and control that carries it gets the same text.
const QString& SheetText()
{
    static const QString sheet = SkinStyleSheet();
    return sheet;
}

struct SkinRule {
    QStringList Names;   // the words its selectors are made of
    QString Text;
};

// The skin's sheet as rules, read once.
const std::vector<SkinRule>& SkinRules()
{
    static const std::vector<SkinRule> rules = [] {
        std::vector<SkinRule> read;
        QString sheet = SheetText();
        // Comments are removed first, so braces or words inside them can't split or name rules.
        // The match is non-greedy, so each comment is removed on its own.
        sheet.remove(
            QRegularExpression(QStringLiteral(R"(/\*.*?\*/)"), QRegularExpression::DotMatchesEverythingOption));
        static const QRegularExpression notAName(QStringLiteral("[^A-Za-z0-9_]+"));
        // Each piece ending at a '}' is one rule, and a piece with no '{' is skipped. Example:
        // "QMenu::item, QLabel { color: red; }" gives the names QMenu, item and QLabel, and the
        // text is re-closed with "\n}\n".
        for (const QString& rule : sheet.split(QLatin1Char('}'), Qt::SkipEmptyParts)) {
            if (!rule.contains(QLatin1Char('{')))
                continue;
            read.push_back({rule.section(QLatin1Char('{'), 0, 0).split(notAName, Qt::SkipEmptyParts),
                            rule.trimmed() + QStringLiteral("\n}\n")});
        }
        return read;
    }();
    return rules;
}

}   // namespace

void GiveSkinSheet(QWidget& widget)
{
    if (SkinIsOn())
        widget.setStyleSheet(SheetText());
}

QString SkinRulesNaming(const QStringList& names)
{
    QString rules;
    for (const SkinRule& rule : SkinRules()) {
        // A rule is taken when any of its selector words equals any given name, so sub-control
        // words match too. Rules keep the sheet's order.
        if (std::any_of(names.cbegin(), names.cend(),
                        [&rule](const QString& name) { return rule.Names.contains(name); }))
            rules += rule.Text;
    }
    return rules;
}

QStyle* NewSkinStyle()
{
    return new SkinStyle(SkinRulesNaming({QStringLiteral("QMenu")}));
}
