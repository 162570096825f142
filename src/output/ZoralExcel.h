#pragma once

#include "output/ZoralExport.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace db {
class Dataset;
}

namespace output {

// The block exporter of the newer reports: the visible fields of a dataset
// (or a named list of them) into a new workbook, formatted from the fields'
// display formats or types, with optional banding, borders and a frozen
// header row. Problems are told to the user in English messages and the
// export goes on where it can; nothing is thrown.
//
//   auto ex = TZoralExcel::CreateFields(QLap, u'#', "TglTurun#Jam#KodeCust");
//   ex->ShowFinishedMessage = true;
//   ex->BandRows = true;
//   ex->Execute();
class TZoralExcel : public TExportClass {
public:
    // The dataset stays the caller's and must outlive the exporter; a closed
    // query is opened. After the export it is on the record it was on.
    static std::unique_ptr<TZoralExcel> Create(db::Dataset &query);
    // `fields` is split at `delimiter` (a null character means ","); blanks
    // around names are ignored. A name the dataset lacks gives a column headed
    // "<name> (Not Found)" with empty cells.
    static std::unique_ptr<TZoralExcel> CreateFields(db::Dataset &query, QChar delimiter, const QString &fields);

    ~TZoralExcel() override;

    // With a file name the workbook is saved there (its folder is created when
    // missing) and not opened. Without one it is written to a temporary file,
    // which is opened for the user when `makeVisible` is set.
    void ExecuteEx(bool makeVisible, const QString &fileName = {});
    void Execute() { ExecuteEx(true); }

    bool ShowFinishedMessage = false;
    QString FinishedText = QStringLiteral("Export finished!");
    bool AutoFitColumns = true;
    // Row heights follow their contents in the spreadsheet by themselves.
    bool AutoFitRows = true;
    bool ColourHeader = false;
    // Colours are written $00BBGGRR, as the forms write theirs.
    quint32 HeaderColour = 0xC0C0C0;
    bool BandRows = false;
    quint32 BandColour1 = 0xF4F5EF;
    quint32 BandColour2 = 0xFFFFFF;
    bool Borders = false;
    bool FreezeHeader = true;
    bool DateMonthFirst = false;
    bool WithDecimals = true;
    // Ask for DateMonthFirst and WithDecimals before writing.
    bool AskFormats = false;

    // The colour value that means no colour: the cells keep no fill.
    static constexpr quint32 NoColour = 0x1FFFFFFF;
    static constexpr int MaxColumns = 16384;

    // "A" for 1 ... "XFD" for 16384; an empty text for 0. Any other number
    // throws xlsx::Error "Invalid column index %d requested (1-16384 allowed).".
    static QString ColumnLetter(int column);

private:
    struct Column;

    TZoralExcel(db::Dataset &query, QChar delimiter, const QString &fields);

    QString numberFormatFor(const Column &column) const;

    db::Dataset *m_dataset;
    QStringList m_fields;
};

} // namespace output
