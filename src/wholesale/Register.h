#pragma once

namespace wholesale {

// Registers the sales-office (wholesale) forms with the menu (app::FormRegistry); the
// program calls it once at start-up.
void registerForms();

} // namespace wholesale
