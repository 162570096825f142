#pragma once

// The number chosen in a document pick list: the list of type List is shown
// on `parent`; its result `number` is answered when its flag `chosen` says a
// row was taken, and an empty number otherwise.
//
//   const QString n = masterdata::pickedNumber(this, &TfListBeliMaklon::Pilih, &TfListBeliMaklon::NoBeliMaklon);
//   if (!n.isEmpty()) ...

#include <QString>

class QWidget;

namespace masterdata {

template <class List, class Flags>
QString pickedNumber(QWidget *parent, bool Flags::*chosen, QString List::*number)
{
    List list(parent);
    list.showModal();
    return list.*chosen ? list.*number : QString();
}

} // namespace masterdata
