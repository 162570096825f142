#pragma once

#include "platform/export/DatasetWriter.h"
#include "platform/ui/Form.h"

#include <QString>

class QPushButton;
class QRadioButton;

namespace db {
class Dataset;
}

namespace dataexport {

enum class ExportFormat { Spreadsheet, Csv };

// Writes every column and row of a dataset to a file of the user's choice:
// a spreadsheet (.xlsx, opened in the desktop's spreadsheet program
// afterwards) or CSV (saved only). The dialog offers the format; Export asks
// for the file and closes the dialog once the file is written.
//
//   QryUmum.open("Select * from tm_barang");
//   dataexport::ExportDialog dialog(QryUmum, this);
//   dialog.showModal();
//
// Widgets by name: rbSpreadsheet, rbCsv, btnExport ("F9 - &Export"),
// btnClose ("F10 - &Close").
class ExportDialog : public ui::ModalForm {
    Q_OBJECT
public:
    explicit ExportDialog(db::Dataset &dataset, QWidget *parent = nullptr);
    ~ExportDialog() override;

    SpreadsheetOptions spreadsheet;
    CsvOptions csv;

    ExportFormat format() const;
    void setFormat(ExportFormat format);

    // The file written; empty until an export succeeded.
    const QString &writtenFile() const { return m_writtenFile; }

    // Asks for the file and writes it; false when the user cancelled the file
    // choice or the file could not be written (the user was told why).
    bool exportTo();

private:
    db::Dataset &m_dataset;
    QString m_writtenFile;

    QRadioButton *rbSpreadsheet;
    QRadioButton *rbCsv;
    QPushButton *btnExport;
    QPushButton *btnClose;
};

} // namespace dataexport
