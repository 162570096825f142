#pragma once

// The pick lists of office inventory and the asset registers: items of
// office inventory with their stock, vehicles, received single pieces,
// assets and employees, and the document list of the receipts and issues.
//
// Every member but the document list is an AssetList: its statement (a
// SELECT whose columns are named as the grid's fields) is read again on
// every pause in typing with the clicked column (one of the list's own)
// containing the search text, "%" and "_" taken literally. The statements
// are functions of the inputs alone, so that tests read them without a
// dialog.

#include "masterdata/DocumentList.h"
#include "masterdata/ListTemplate.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace assets {

// The condition on an item group column that a kind narrows the item list
// to ("INVENTARIS": "INVENTARIS KANTOR" or no group, ...); empty for no or
// another kind.
QString itemGroupCondition(const QString &kind, const QString &column);
// The groups of the received-piece list's kinds ("Inventaris",
// "Dokumen", "Kendaraan", "Sparepart"); empty for all.
QStringList pieceGroups(const QString &kind);

QString itemListStatement(const QString &kind);
QString vehicleListStatement();
QString pieceListStatement(const QString &kind);
QString assetListStatement();
QString employeeListStatement(const QString &payrollDatabase);

// The payroll database the employee list reads ("dbpayroll").
QString payrollDatabase();
void setPayrollDatabase(const QString &name);

// A pick list over `statement()`, searched with LIKE on the clicked column.
class AssetList : public masterdata::ListTemplate {
    Q_OBJECT
public:
    // True when the user chose a row.
    bool Pilih = false;

protected:
    AssetList(QWidget *parent, masterdata::PickListDescription description, std::function<QString()> statement);
    void FormShow() override;

private:
    void runList();

    std::function<QString()> m_statement;
    QString m_searchColumn;
};

class TfListBarangInventaris : public AssetList {
    Q_OBJECT
public:
    explicit TfListBarangInventaris(QWidget *parent = nullptr);
    QString Jenis;   // input: "INVENTARIS", "DOKUMEN", "KENDARAAN", "SPAREPART" or none
    QString KodeBrg, NamaBrg;
};

class TfListKendaraan : public AssetList {
    Q_OBJECT
public:
    explicit TfListKendaraan(QWidget *parent = nullptr);
    QString KodeKendaraan, NamaKendaraan, NoPol;
};

class TfListIDInventaris : public AssetList {
    Q_OBJECT
public:
    explicit TfListIDInventaris(QWidget *parent = nullptr);
    QString Jenis;   // input: "Inventaris", "Dokumen", "Kendaraan", "Sparepart" or none
    QString IDInventaris, TipeID, KodeBrg, NamaBrg;
};

class TfListAset : public AssetList {
    Q_OBJECT
public:
    explicit TfListAset(QWidget *parent = nullptr);
    QString Kode, NamaAset;
};

class TfListKaryawan : public AssetList {
    Q_OBJECT
public:
    explicit TfListKaryawan(QWidget *parent = nullptr);
    QString NIK, NamaKaryawan;
};

// The receipts or issues (`Mode`) with their lines.
class TfListInventaris : public masterdata::DocumentList {
    Q_OBJECT
public:
    explicit TfListInventaris(QWidget *parent = nullptr);
    QString Mode;    // input: "Masuk" or "Keluar"
    QString NoTransaksi;

protected:
    void FormShow() override;
};

} // namespace assets
