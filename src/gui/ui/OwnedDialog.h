#pragma once
// A dialog created once at start and only hidden when closed. While it is
// shown the main window is disabled, so it acts modally without blocking the caller.
// The window exists from the start; what it shows is built the first time it
// is shown or asked for (ensureBuilt(), prepare()), so it costs nothing at start-up.
#include <QDialog>

class OwnedDialog : public QDialog {
    Q_OBJECT

public:
    OwnedDialog(QWidget* mainWindow, const QString& caption, int clientWidth, int clientHeight);

    // Shows without blocking, centred on the main window.
    void showOwned();
    // Builds the dialog's contents unless they are built already.
    void ensureBuilt();
    // Builds and polishes the contents, so that its first showing has only
    // to lay them out and draw them.
    void prepare();
    bool isBuilt() const { return built_; }
    void setVisible(bool visible) override;

protected:
    // The controls the dialog shows; runs once, before the first showing.
    virtual void BuildContents() {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Runs when the dialog closes by any way, before the main window is enabled.
    virtual void FormClose() {}

private:
    QWidget* mainWindow_;
    bool shown_ = false;
    bool built_ = false;
};
