// The one place that wires the program. Lower layers reach the subsystems
// built above them through installable service interfaces whose defaults are
// harmless stand-ins; at start-up the program replaces each stand-in with the
// real subsystem as soon as that subsystem exists, here and nowhere else.
//
// Tests that want the program's own wiring call program_InstallServices and
// program_RemoveServices around their cases; unit tests of one module install
// their own fakes instead.
#pragma once

// Installs every real service the program has in place of the stand-ins.
// Safe to call again: a second call re-installs the same objects.
void program_InstallServices();

// Restores the stand-ins (the defaults of each interface), in reverse order.
void program_RemoveServices();
