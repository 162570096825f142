#pragma once

namespace production {

// Registers the production forms for the menu.
void registerForms();

} // namespace production
