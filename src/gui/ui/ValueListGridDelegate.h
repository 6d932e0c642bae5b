#pragma once
// Draws the cells of a ValueListGrid and gives its value cells their editors:
// a line edit for free values, a drop-down list for pick lists (not typable
// on read-only rows).
#include <QStyledItemDelegate>

#include "look/ValueListGridColours.h"

// What the delegate needs of the grid it draws and edits for.
class ValueListRows {
public:
    virtual ~ValueListRows() = default;
    virtual QWidget* rowsWidget() = 0;
    virtual int currentGridRow() const = 0;
    virtual bool hasKeyboardFocus() const = 0;
    virtual bool isFixedRow(int row) const = 0;
    virtual bool isPickList(int row) const = 0;
    virtual QString key(int row) const = 0;
    virtual bool rowReadOnly(int row) const = 0;
    virtual QStringList pickList(int row) const = 0;
    // The user's text reached the value of `row`.
    virtual void noteUserEdit(int row) = 0;
    // A choice was picked from the drop-down list.
    virtual void commitPick(QWidget* editor) = 0;
};

class ValueListGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ValueListGridDelegate(ValueListRows& rows);

    // The colour a paint role stands for in the given palette.
    static QColor colourOf(CellPaint paint, const QPalette& palette);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    ValueListRows& rows_;
};
