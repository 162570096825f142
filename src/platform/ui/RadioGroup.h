#pragma once

// A choice of a few values as radio buttons in a group box, the first one
// checked:
//
//   auto *setHarga = new QGroupBox(u"Set Harga"_s, this);
//   ui::radioGroup(setHarga, Qt::Vertical, {{&rbHargaRetail, u"Harga Retail"_s, u"rbHargaRetail"_s},
//                                           {&rbHargaGrosir, u"Harga Grosir"_s, u"rbHargaGrosir"_s}});

#include <QString>
#include <Qt>

#include <initializer_list>

class QGroupBox;
class QRadioButton;

namespace ui {

struct Radio {
    QRadioButton **button; // the form's member that gets the button
    QString caption;
    QString objectName;
};

// The buttons one after the other along `orientation` in `box`'s own layout.
void radioGroup(QGroupBox *box, Qt::Orientation orientation, std::initializer_list<Radio> radios);

} // namespace ui
