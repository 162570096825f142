#pragma once

// The pick lists of the stored stock documents, members of the document
// list (masterdata/DocumentList.h): `TFlistKoreksiStock` ("List Koreksi
// Stock"), `TFListBarangRusak` ("List Barang Rusak") and `TFListPindahGd`
// ("List Pindah Gudang"). The caller empties NoPilihan, may set
// KondisiTambahan (a condition beginning with "and", built by the caller with
// escaped values), shows the list and reads NoPilihan:
//
//   inventory::TFListPindahGd list(this);
//   list.KondisiTambahan = u"and KodeGDAsal="_s + connection.quote(KodeGD);
//   list.showModal();
//   if (!list.NoPilihan.isEmpty()) ...

#include "masterdata/DocumentList.h"

#include <QString>

namespace inventory {

class StockDocumentList : public masterdata::DocumentList {
    Q_OBJECT
public:
    // Result: the chosen number; empty when nothing was chosen.
    QString NoPilihan;
    // Input: an extra condition on the headers ("and ..."); empty by default.
    QString KondisiTambahan;

protected:
    StockDocumentList(QWidget *parent, masterdata::DocumentListDescription description);
    QStringList conditions() const override;
};

class TFlistKoreksiStock : public StockDocumentList {
    Q_OBJECT
public:
    explicit TFlistKoreksiStock(QWidget *parent = nullptr);
};

class TFListBarangRusak : public StockDocumentList {
    Q_OBJECT
public:
    explicit TFListBarangRusak(QWidget *parent = nullptr);
};

// On a PC of the main warehouse "GD" the selling-price columns are left out.
class TFListPindahGd : public StockDocumentList {
    Q_OBJECT
public:
    explicit TFListPindahGd(QWidget *parent = nullptr);
};

// Shows a list of type List on `parent`, limited by `condition` (as
// KondisiTambahan), and answers the number chosen; empty when none was.
template <class List>
QString pickStockDocument(QWidget *parent, const QString &condition = {})
{
    List list(parent);
    list.KondisiTambahan = condition;
    list.showModal();
    return list.NoPilihan;
}

} // namespace inventory
