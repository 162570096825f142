#pragma once

namespace masterdata {

// Registers the master-data forms with the menu (app::FormRegistry); the
// program calls it once at start-up.
void registerForms();

} // namespace masterdata
