#pragma once

// `TFQrMasterPrint`: the base layout of the printed accounting statements.
// It holds the query the statement prints (`QryMasterPrint`, on the branch
// connection, its text left to the descendant) and the bands every
// statement shares, from the built-in layout QRepMasterPrint
// (output/layouts/QRepMasterPrint.rtm): the company header, the title and
// period, the signature block under the summary and the page footer with
// the print time and the page number. A descendant adds its column titles to
// `ColumnHederBand`, its fields to `DetailBand`, its totals to
// `SummaryBand`, groups of its own to `groups`, and sets the label texts.
//
// The labels of the base bands print the values of the fields named like
// them (`lblJudul`, `lblPeriode` ...), handed to the layout as parameters
// of the same names (":lblJudul"), so that they read as the label texts.

#include "platform/db/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"

#include <QString>

#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace output {

class TFQrMasterPrint {
public:
    // On the data module's branch connection.
    TFQrMasterPrint();
    explicit TFQrMasterPrint(db::Connection &connection);
    virtual ~TFQrMasterPrint();
    TFQrMasterPrint(const TFQrMasterPrint &) = delete;
    TFQrMasterPrint &operator=(const TFQrMasterPrint &) = delete;

    // Before the report prints or previews: the company name, office
    // address and telephone of the main window go into the three header
    // labels, unless `KeepHeader` asks to keep what the caller put there.
    // Descendants that have a handler of their own call this first.
    virtual void QRepMasterPrintBeforePrint();

    // The statement in the print preview, from which the user prints; on
    // a printer (empty: the default one); as a PDF file. `QryMasterPrint`
    // is opened when it is not open yet. Throw report::Error and db::Error.
    void preview();
    void print(const QString &printerName = {});
    void exportPdf(const QString &path);

    // The layout as it prints: A4 portrait, 12.7 mm margins; the page
    // header on every page; the title on the first page; the column
    // header under the title and again at the top of every continued page;
    // the detail rows; the summary with the signature block under it, also
    // when there are no rows; the page footer on every page. Without rows
    // the column header still prints, under the title.
    report::Layout layout(bool withoutRows = false) const;
    // The parameters of the layout: the label texts and `parameters`.
    report::Data data() const;

    db::Query QryMasterPrint;
    bool KeepHeader = false;

    // The report's name, also the preview's title.
    QString reportName;
    report::PageSetup page;

    report::Band PageHeaderBand;
    report::Band TitleBand;
    report::Band ColumnHederBand;
    report::Band DetailBand;
    report::Band SummaryBand;
    // The summary's child band: the signature block. Clear it (= {}) to
    // leave the block out.
    report::Band QRChildBand1;
    report::Band PageFooterBand;
    // The descendant's groups; they nest inside the column header.
    std::vector<report::Group> groups;
    // Further values the descendant's elements read (":Name").
    std::vector<std::pair<QString, QVariant>> parameters;

    QString lblGroupPT;
    QString lblNamaPT;
    QString lblAlamat;
    QString lblJudul;
    QString lblPeriode;
    QString lblKota_tdtgn;
    QString lblJabatan_tdtgn;
    QString lblNama_tdtgn;

    // Takes the element of that name out of whichever band holds it (a
    // statement that prints no period drops "lblPeriode").
    void removeElement(const QString &name);

private:
    void buildBands();
    // Runs the handler before printing and opens the query.
    void prepare();
};

} // namespace output
