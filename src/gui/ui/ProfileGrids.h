#pragma once
// A window's three parameter grids as the view of an edited profile: they
// show its parameters and values and hand on every value they change.
#include <QObject>
#include <QString>

class EditedProfile;
class ValueListGrid;

struct ParameterGrids {
    ValueListGrid* Video = nullptr;
    ValueListGrid* Audio = nullptr;
    ValueListGrid* Advanced = nullptr;

    // The grid of a group (1 video, 2 audio, 3 advanced), or nullptr.
    ValueListGrid* forGroup(int group) const;
};

class ParameterGridsView : public QObject {
    Q_OBJECT
public:
    ParameterGridsView(const ParameterGrids& grids, QObject* parent);

    // Removes every row (last first), then appends one row per parameter into
    // the grid of its group, showing the profile's value, and sets each grid's
    // height to its rows x 18 pixels.
    void showProfile(const EditedProfile& profile);
    // The row of the parameter shows value, unless it does already.
    void showValue(int group, const QString& name, const QString& value);

signals:
    // A grid's value changed, typed, picked or put in by the window. Only the
    // first row of a name counts: it is the one the parameter is read from.
    void edited(int group, const QString& name, const QString& value);

private:
    void forward(int group, int row);

    ParameterGrids grids_;
    bool filling_ = false;
};
