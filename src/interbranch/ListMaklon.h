#pragma once

// The toll-manufacturing pick lists, each a configuration of the document
// list: this branch's dispatches to the unit (`TfListJualMaklon`), its
// receipts of processed goods (`TfListBeliMaklon`), the unit's dispatches to
// this branch not received yet (`TfListJualMaklonBeli`) and the payments of
// the receipts (`TFlistBayarBMaklon`, at most 200 until a title is clicked).
//
//   TfListJualMaklon list(this);
//   list.showModal();
//   if (list.Pilih) ... list.NoJualMaklon ...

#include "masterdata/DocumentList.h"

namespace interbranch {

// The dispatch and receipt lists, limited to this branch (and its
// warehouse, where a list's conditions name it): Pilih is set by a choice,
// UID is the chosen document's.
class TollDocumentList : public masterdata::DocumentList {
    Q_OBJECT
public:
    bool Pilih = false;
    QString UID;

protected:
    TollDocumentList(QWidget *parent, masterdata::DocumentListDescription description);
};

class TfListJualMaklon : public TollDocumentList {
    Q_OBJECT
public:
    explicit TfListJualMaklon(QWidget *parent = nullptr);
    QString NoJualMaklon;
};

class TfListBeliMaklon : public TollDocumentList {
    Q_OBJECT
public:
    explicit TfListBeliMaklon(QWidget *parent = nullptr);
    QString NoBeliMaklon;
};

class TfListJualMaklonBeli : public TollDocumentList {
    Q_OBJECT
public:
    explicit TfListJualMaklonBeli(QWidget *parent = nullptr);
    QString NoJualMaklon;
};

class TFlistBayarBMaklon : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistBayarBMaklon(QWidget *parent = nullptr);
    QString NoBayarB;
};

} // namespace interbranch
