#pragma once

namespace assets {

// Registers the office-inventory forms for the menu.
void registerForms();

} // namespace assets
