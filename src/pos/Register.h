#pragma once

namespace pos {

// Registers the cash-desk forms with the menu (app::FormRegistry); the
// program calls it once at start-up.
void registerForms();

} // namespace pos
