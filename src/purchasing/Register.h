#pragma once

namespace purchasing {

// Registers the purchasing and payables forms with the menu (app::FormRegistry); the
// program calls it once at start-up.
void registerForms();

} // namespace purchasing
