#pragma once

namespace kits {

// Registers the kit-sale forms with the menu (app::FormRegistry); the
// program calls it once at start-up.
void registerForms();

} // namespace kits
