#pragma once

// The choices of the stock reports' place filters.

class QComboBox;

namespace inventory {

// The storage places of the settings ("GudangBrg") and the divisions of this
// branch, each list after an empty choice (no filter).
void fillPlaceChoices(QComboBox *gudangBrg, QComboBox *divisi);

} // namespace inventory
