#pragma once

// The forms the program offers: every subsystem's registration with the
// menu, in one place, so that the program and the tests that walk its menu
// open the same forms.

namespace program {

// Registers the forms of every subsystem built so far (the menu items of
// the others stay disabled) and wires the calls between them. Call once,
// before the main window is created.
void registerProgramForms();

} // namespace program
