#pragma once

namespace statements {

// Registers the financial statements with the menu (app::FormRegistry); the
// program calls it once at start-up.
void registerForms();

} // namespace statements
