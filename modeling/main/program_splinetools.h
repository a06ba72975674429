// The spline tools' part of the program's wiring: the "Spline:" palette
// built under the Tools palette's Spline button and its loop as that
// button's tool, and the on-body sketch's kernel questions: where a line meets
// a body is answered by the kernel, while the face under a point and the
// projection onto a face keep their defaults until the face queries and the
// body operations land (the sketch on a body is refused at the projection until
// then). The sketch hook keeps its default (nothing is added to a sketch) until
// sketch mode exists.
#pragma once

void program_InstallSplines();
void program_RemoveSplines();
