#pragma once
// A text in a label too narrow for it: cut at its end with "…", the whole
// text in the label's tool tip and accessible description.
class QLabel;
class QString;

void ShowElided(QLabel& label, const QString& text);
