// The baseline startup_bench times the converter against: a bare Qt Widgets
// window of the converter's size whose one button, centred on the point given
// as "X Y", opens a dialog called "Settings".
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRect>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QPoint centre = arguments.size() >= 3 ? QPoint(arguments[1].toInt(), arguments[2].toInt()) : QPoint(100, 100);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(812, 547);
    auto* button = new QPushButton(QStringLiteral("Settings"), &window);
    QRect place(0, 0, 99, 41);
    place.moveCenter(centre);
    button->setGeometry(place);
    auto* dialog = new QDialog(&window);
    dialog->setWindowTitle(QStringLiteral("Settings"));
    dialog->setFixedSize(391, 498);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::open);
    window.show();
    return QApplication::exec();
}
