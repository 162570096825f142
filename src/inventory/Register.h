#pragma once

namespace inventory {

// Registers the stock documents and stock reports with the menu (app::FormRegistry); the
// program calls it once at start-up.
void registerForms();

} // namespace inventory
