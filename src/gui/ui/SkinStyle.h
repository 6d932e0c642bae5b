#pragma once
// The skin's look for the main window, drawn by a style instead of the skin's
// style sheet: a sheet for the whole application sends every one of the main
// window's widgets through the sheet machinery, which made its start about a
// third slower. The style draws what the sheet's rules say for the controls
// the main window has (push buttons, text boxes, drop-down lists, frames of
// lists and scroll boxes, scroll bars, the sections' buttons, tool tips);
// the dialogs carry the sheet itself (see SkinWindow).
#include <QProxyStyle>

class SkinStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Menus are drawn by the sheet's rules for them, `menuRules`.
    explicit SkinStyle(const QString& menuRules = QString());

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    // A button's caption drawn inside its box, `inset` from its edges, in `ink`.
    void drawLabelInside(ControlElement element, QStyleOption& label, const QMargins& inset, const QColor& ink,
                         QPainter* painter, const QWidget* widget) const;

    QString menuRules_;
};
