#pragma once
// Every picture the windows show, asked for at the size and in the colour
// they show it: what the picture maker puts on the shelf.
void AskForWindowPictures();
