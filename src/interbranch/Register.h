#pragma once

namespace interbranch {

// Registers the branch transfer forms with the menu (app::FormRegistry); the
// program calls it once at start-up. The main window's transfer poll opens
// the sending and receiving forms by the same names.
void registerForms();

} // namespace interbranch
