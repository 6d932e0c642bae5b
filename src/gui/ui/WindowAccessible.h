#pragma once
// Screen readers announce a top-level widget as a window only when its
// accessible role says so; a plain widget class reads as a filler.

// Gives every widget of the class named `className` the window role. Call it
// before such a widget is first asked for its accessible interface.
void ReadAsWindow(const char* className);
