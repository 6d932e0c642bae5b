#pragma once
// Loads the preview player's library on the first play (see PreviewControl.h).
#include <QString>
#include <memory>

#include "preview/PreviewControl.h"

// A player from the library beside the program (else found on the program's
// library path); null, with the loader's reason in `problem`, when there is none.
std::unique_ptr<PreviewControl> LoadPreview(QWidget* videoArea, QSlider* trackBar, QLabel* timeLabel, QObject* parent,
                                            QString& problem);
