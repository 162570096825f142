#pragma once

// The asset reports, one report form configured three ways:
// `TfLapAsetUmum` (general assets), `TfLapAsetKendaraan` (vehicles) and
// `TfLapAsetDokumen` (documents). Their rows are the register's with the
// latest change's values for the layouts (assets/AssetRegisters); the
// filters compare the register's own values, a blank one restricting
// nothing.

#include "assets/AssetRegisters.h"

#include "output/GridReport.h"

class QComboBox;

namespace ui {
class DateEdit;
class DbGrid;
}

namespace assets {

class AssetReportForm : public output::GridReport {
    Q_OBJECT
public:
    AssetReportForm(QWidget *parent, RegisterKind kind);

    QComboBox *cbJenis = nullptr, *cbKode = nullptr, *cbPemberi = nullptr, *cbPenerima = nullptr,
              *cbLokasi = nullptr, *cbStatus = nullptr, *cbStatusPembelian = nullptr, *cbNoDokumen = nullptr;
    ui::DateEdit *dtTglLunas = nullptr;
    ui::DbGrid *GridLap = nullptr;

protected:
    void openResults() override;

private:
    RegisterKind m_kind;
};

class TfLapAsetUmum : public AssetReportForm {
    Q_OBJECT
public:
    explicit TfLapAsetUmum(QWidget *parent = nullptr) : AssetReportForm(parent, RegisterKind::Umum) {}
};
class TfLapAsetKendaraan : public AssetReportForm {
    Q_OBJECT
public:
    explicit TfLapAsetKendaraan(QWidget *parent = nullptr) : AssetReportForm(parent, RegisterKind::Kendaraan) {}
};
class TfLapAsetDokumen : public AssetReportForm {
    Q_OBJECT
public:
    explicit TfLapAsetDokumen(QWidget *parent = nullptr) : AssetReportForm(parent, RegisterKind::Dokumen) {}
};

} // namespace assets
