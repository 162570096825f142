#pragma once

namespace ledger {

// Registers the general ledger's forms with the menu (app::FormRegistry); the
// program calls it once at start-up.
void registerForms();

} // namespace ledger
