// The spline tools' part of the program's wiring: the "Spline:" palette
// built under the Tools palette's Spline button and its loop as that
// button's tool. The sketch hook keeps its default (nothing is added to a
// sketch) until sketch mode exists.
#pragma once

void program_InstallSplines();
void program_RemoveSplines();
