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

class TfListJualMaklon : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TfListJualMaklon(QWidget *parent = nullptr);
    bool Pilih = false;
    QString NoJualMaklon, UID;

protected:
    QStringList conditions() const override;
    void bindConditions(db::Query &query) const override;
};

class TfListBeliMaklon : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TfListBeliMaklon(QWidget *parent = nullptr);
    bool Pilih = false;
    QString NoBeliMaklon, UID;

protected:
    QStringList conditions() const override;
    void bindConditions(db::Query &query) const override;
};

class TfListJualMaklonBeli : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TfListJualMaklonBeli(QWidget *parent = nullptr);
    bool Pilih = false;
    QString NoJualMaklon, UID;

protected:
    QStringList conditions() const override;
    void bindConditions(db::Query &query) const override;
};

class TFlistBayarBMaklon : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TFlistBayarBMaklon(QWidget *parent = nullptr);
    QString NoBayarB;
};

} // namespace interbranch
