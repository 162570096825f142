/*
 * Lets the user save a dataset as a workbook or as CSV text. The radio buttons hold the chosen
 * format, which format() reads back when exportTo() asks for a path, completes its extension and
 * calls the matching writer. A false result, after a cancel or a failed write, keeps the dialog
 * open for another try; true closes it through the handler of btnExport.
 */
#include "platform/export/ExportDialog.h"

#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/export/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/xlsx/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dataexport {

// The dataset is held by reference and read when the export runs, so it must outlive the dialog.
ExportDialog::ExportDialog(db::Dataset &dataset, QWidget *parent) : ui::ModalForm(parent), m_dataset(dataset)
{
    setWindowTitle(QStringLiteral("Export"));
    auto *layout = new QVBoxLayout(this);
    auto *formats = new QGroupBox(QStringLiteral("Format"), this);
    auto *formatsLayout = new QVBoxLayout(formats);
    rbSpreadsheet = new QRadioButton(QStringLiteral("&Excel 2007 workbook (.xlsx)"), formats);
    rbSpreadsheet->setObjectName(QStringLiteral("rbSpreadsheet"));
    rbCsv = new QRadioButton(QStringLiteral("&CSV text, separated by \";\" (.csv)"), formats);
    rbCsv->setObjectName(QStringLiteral("rbCsv"));
    // One button is checked from the start, so a format is chosen even if the user touches
    // neither.
    rbSpreadsheet->setChecked(true);
    formatsLayout->addWidget(rbSpreadsheet);
    formatsLayout->addWidget(rbCsv);
    layout->addWidget(formats);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnExport = new QPushButton(QStringLiteral("F9 - &Export"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnClose = new QPushButton(QStringLiteral("F10 - &Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnExport);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    keys().bindButtons();
    keys().setEscapeCloses(true);
    ui::onClicked(btnExport, [this] {
        if (exportTo())
            accept();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

ExportDialog::~ExportDialog() = default;

ExportFormat ExportDialog::format() const
{
    return rbCsv->isChecked() ? ExportFormat::Csv : ExportFormat::Spreadsheet;
}

// Checking one button unchecks the other, since radio buttons under one parent exclude each other.
void ExportDialog::setFormat(ExportFormat format)
{
    (format == ExportFormat::Csv ? rbCsv : rbSpreadsheet)->setChecked(true);
}

bool ExportDialog::exportTo()
{
    const bool asCsv = format() == ExportFormat::Csv;
    const QString suffix = asCsv ? QStringLiteral("csv") : QStringLiteral("xlsx");
    QString path = ui::Dialogs::saveFileName(
        QStringLiteral("Export"), {},
        asCsv ? QStringLiteral("CSV Files (*.csv)") : QStringLiteral("Excel 2007 Files (*.xlsx)"));
    if (path.isEmpty())
        return false;
    // A different extension is kept and the right one added: for a workbook, "stock.csv" becomes
    // "stock.csv.xlsx", while "STOCK.XLSX" stays as it is.
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += u'.' + suffix;
    // A file that cannot be written is shown; the dialog stays open.
    const bool written = ui::runGuarded([&] {
        if (asCsv)
            writeCsv(m_dataset, path, csv);
        else
            writeSpreadsheet(m_dataset, path, spreadsheet);
    });
    if (!written)
        return false;
    // Set before the workbook is opened: the file is written by now, so a missing spreadsheet
    // program brings only a message and the export still counts as done.
    m_writtenFile = path;
    if (!asCsv && !ui::Dialogs::openFile(path))
        ui::Dialogs::information(QStringLiteral("File Excel tersimpan di \"%1\", tetapi tidak ada program yang "
                                                "membukanya.")
                                     .arg(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace dataexport
