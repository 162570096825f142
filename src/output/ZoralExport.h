#pragma once

// The dataset-to-spreadsheet exporters behind the export buttons of the list
// and report forms. There is no spreadsheet program to drive: an export
// writes an .xlsx workbook and hands it to the desktop, which opens it in the
// user's spreadsheet program (ui::Dialogs::openFile, scripted in tests).

#include <QChar>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Dataset;
enum class FieldType;
}
namespace xlsx {
class Sheet;
}

namespace output {

// What both exporters share. Our datasets carry names and types only; the
// caption, display format and visibility that the forms used to set on their
// fields are set here instead, by field name (ignoring case), before Execute.
class TExportClass {
public:
    TExportClass();
    virtual ~TExportClass();
    TExportClass(const TExportClass &) = delete;
    TExportClass &operator=(const TExportClass &) = delete;

    // The column caption; the field's name when none is set.
    void setDisplayLabel(const QString &field, const QString &label);
    // A display format as the forms write theirs: "#,##0.00",
    // "#,##0.00;(#,##0.00)", "dd/mm/yyyy hh:nn".
    void setDisplayFormat(const QString &field, const QString &format);
    // Hidden fields are left out where an exporter exports the visible ones.
    // A field flagged db::Dataset::HiddenField is hidden as well.
    void setVisible(const QString &field, bool visible);

    QString displayLabel(const db::Dataset &dataset, int field) const;
    QString displayFormat(const db::Dataset &dataset, int field) const;
    bool isVisible(const db::Dataset &dataset, int field) const;

    // The workbook the last export wrote (a temporary file, or the file the
    // caller named); empty when nothing was written.
    QString writtenFile() const { return m_writtenFile; }

protected:
    void setWrittenFile(const QString &path) { m_writtenFile = path; }

private:
    QHash<QString, QString> m_labels;   // lower-case field name -> caption
    QHash<QString, QString> m_formats;  // lower-case field name -> display format
    QSet<QString> m_hidden;             // lower-case field names
    QString m_writtenFile;
};

// Copies a dataset into a new workbook and opens it for the user:
//
//   auto ex = TZoralExport::Create(QLaporan);
//   ex->AutoFitColumns = true;
//   ex->FreezeHeader = true;
//   ex->Execute();
//
// Three arrangements: one dataset with all its fields, one dataset with a
// list of fields, and a master dataset with its detail flattened to one row
// per detail record. The cell type and number format of a column follow the
// field's type and display format. When a date column is exported the user
// is asked once which date order the sheet should use.
class TZoralExport : public TExportClass {
public:
    // Makes the detail dataset show the lines of the master's current record;
    // called for every master record before its lines are read.
    using DetailLink = std::function<void(db::Dataset &master, db::Dataset &detail)>;

    // The datasets stay the caller's and must outlive the exporter. Execute
    // moves them to their first record and leaves them at their end.
    static std::unique_ptr<TZoralExport> Create(db::Dataset &query);
    // `fields` is split at `delimiter` (a null character means ",") and at
    // blanks; a name in double quotes may hold blanks.
    static std::unique_ptr<TZoralExport> CreateFields(db::Dataset &query, QChar delimiter, const QString &fields);
    // Without a link the detail dataset must follow the master by itself
    // (a memory table the caller filters, for instance).
    static std::unique_ptr<TZoralExport> CreateMasterDetail(db::Dataset &master, db::Dataset &detail,
                                                            DetailLink link = {});
    static std::unique_ptr<TZoralExport> CreateMemDataFields(db::Dataset &data, QChar delimiter,
                                                             const QString &fields);
    static std::unique_ptr<TZoralExport> CreateMemData(db::Dataset &data);

    // The link of a parameterised detail query (a db::Query): each named
    // parameter gets the master's field of the same name, then the query is
    // opened again.
    static DetailLink followMaster(const QStringList &parameters);

    ~TZoralExport() override;

    // Writes the workbook and opens it. Errors (an unknown field of the list,
    // a refused cell, too many columns or rows) are thrown; what was written
    // up to then is still opened for the user first.
    void Execute();

    bool AutoFitColumns = false;
    bool FreezeHeader = false;
    // Default number format of numeric columns without a display format:
    // "#,##0.00", or "#,##0,00" with DecimalPoint off, or "#,##0" with
    // WithDecimals off.
    bool DecimalPoint = true;
    bool WithDecimals = true;
    // Overwritten by the user's answer whenever a date column is exported.
    bool DateMonthFirst = true;

    // Settings that callers may give and that do not change the sheet.
    QString FinishedText = QStringLiteral("Export selesai!");
    bool Borders = false;
    bool BandRows = false;
    quint32 HeaderColour = 0xFFFFFF;

    // Column "ZZ" is the last one an export fills.
    static constexpr int MaxColumns = 702;
    static constexpr int MaxMasterDetailRows = 150000;

private:
    enum class Mode { AllFields, ListedFields, MasterDetail };
    struct Column;

    TZoralExport(Mode mode, db::Dataset &dataset, db::Dataset *detail, QChar delimiter, const QString &fields);

    QString numberFormatFor(const Column &column) const;

    Mode m_mode;
    db::Dataset *m_dataset;
    db::Dataset *m_detail;
    DetailLink m_link;
    QStringList m_fields;
};

// Pieces both exporters use; not for the forms.
namespace zoralexport {

// Splits a field list the way TZoralExport reads it: at the delimiter and at
// blanks, with double quotes around a name that holds blanks.
QStringList splitFieldList(const QString &text, QChar delimiter);

// A name for a new workbook in the temporary folder, reserved so that no
// other export takes it. Throws xlsx::Error when the folder is not writable.
QString reserveTemporaryWorkbook();

// A TIME value (a time of day or a duration) as the sheet stores times: a
// fraction of a day. Nothing for a null or unreadable value.
std::optional<double> dayFraction(const QVariant &value);

// Column widths that fit the longest value of each column, as the
// spreadsheet's auto-fit would; a workbook file has no auto-fit of its own.
class ColumnFit {
public:
    void noteText(int column, const QString &text, bool bold = false);
    // The value as the column's number format shows it.
    void noteValue(int column, const QVariant &value, db::FieldType type, const QString &numberFormat);
    // Sets the width of every noted column; others keep the default width.
    void apply(xlsx::Sheet &sheet) const;

private:
    std::vector<double> m_widths;
};

} // namespace zoralexport

} // namespace output
