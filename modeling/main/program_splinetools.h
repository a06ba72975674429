// The spline tools' part of the program's wiring: the "Spline:" palette
// built under the Tools palette's Spline button and its loop as that
// button's tool, the on-body sketch's kernel questions (where a line meets a
// body, the face under a point and the projection onto that face, all answered
// by the kernel) and the Elevate tool's degree raise (the B-spline layer). The
// sketch hook that adds a placed spline to the open sketch is sketch mode's
// (program_sketch.cpp).
#pragma once

void program_InstallSplines();
void program_RemoveSplines();
