#pragma once

namespace contoh {

// The forms of this folder, by class name, for the menu.
void registerForms();

} // namespace contoh
