#pragma once

// The item and warehouse of the stock card a window shows, read at its
// display: what its print heads the card with, and what "Update Posisi
// Stock" and the write-back of the closing balance work on.

#include <QDate>
#include <QString>

namespace report {
class Data;
}

namespace inventory {

struct ShownCard {
    QString kodeBrg;
    QString namaBrg; // " - " and the item's name, as the heading prints it
    QString namaGd;
    QDate to;        // the period's end (empty for a card without one)

    // The heading's parameters :KodeBrg, :NamaBrg and :NamaGd.
    void setHeading(report::Data &data) const;
};

} // namespace inventory
