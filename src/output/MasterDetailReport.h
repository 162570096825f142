#pragma once

// A report form with a detail grid under its master grid (a list of
// documents and the lines of the one selected): the two grids, the two
// queries on the branch's connection, the query a print of every row's
// lines reads, and the MasterDetail that keeps them in step. The member
// makes the grids (makeMasterGrid, makeDetailGrid, or its own) and says how a
// master row's lines are read (followLines, or m_lines.follow and
// showMasterDetail).

#include "output/ReportForm.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <functional>
#include <utility>
#include <vector>

namespace output {

// The statements of a list of documents and their lines, from where the
// documents and the lines are stored. The lines' texts name the lines and
// their item by `%1` and `%2`: the lines of one document are read as `d`
// and `b`, the lines of every listed document as `x` and `y`, and a line
// condition inside the documents' own conditions as `d` and `b` again.
struct DocumentLines {
    // "tr_jualr_m Mst", the documents' alias, and whatever they join
    // (" JOIN tm_customer c ON ...").
    QString documents{};
    QString alias{};
    QString joins{};
    // The columns of a listed document ("Mst.*" and any computed ones).
    QString documentColumns{};
    // "tr_jualr_d %1 JOIN tm_barang %2 ON %2.KodeBrg = %1.KodeBrg".
    QString lines{};
    // "%1.*, %2.NamaBrg".
    QString lineColumns{};
    // The columns a line names its document by, each also the column of the
    // document; bound by `name` in the statement of one document's lines.
    std::vector<MasterDetail::Key> keys{};
    // The lines of every document are ordered by `number`, then `item`; the
    // lines of one document by `item`.
    QString number{};
    QString item{};

    // "SELECT * FROM (SELECT <documentColumns> FROM <documents><joins> WHERE TRUE
    // <conditions>) <alias> ORDER BY <orderBy>".
    ReportConditions list(ReportConditions conditions, const QString &orderBy) const;
    // Adds to the documents' conditions that one of their lines (`d`, `b`)
    // meets `lineConditions` (without any: that they have a line).
    void withLine(ReportConditions &conditions, const ReportConditions &lineConditions) const;
    // The lines of one document, those meeting `lineConditions` (`d`, `b`)
    // when `filtered` ("Filter (Detail)"); the keys' values are left to the
    // caller.
    ReportConditions one(const ReportConditions &lineConditions, bool filtered) const;
    // The lines of every document meeting `conditions` (the documents' own),
    // those meeting `lineConditions` (`x`, `y`) when `filtered`.
    ReportConditions all(ReportConditions conditions, const ReportConditions &lineConditions, bool filtered) const;
};

class MasterDetailReport : public ReportForm {
public:
    ui::DbGrid *dbgMaster = nullptr;
    ui::DbGrid *dbgDetail = nullptr;

    db::Query QMaster;
    db::Query QDetail;
    mutable db::Query QAllLines; // the detail print's lines, read when it prints
    MasterDetail m_lines{QMaster, QDetail};

    // The workbook of the master rows, each followed by its lines (after a
    // display).
    void exportWithLines() const { exportMasterDetail(m_lines); }

protected:
    MasterDetailReport(QWidget *parent, const QString &objectName, const QString &caption, PeriodRule rule);
    // The same over the documents of another database on the server (the
    // shared `dbmutasicabang` of the branch transfers): the queries read
    // from `from`.
    MasterDetailReport(QWidget *parent, const QString &objectName, const QString &caption, PeriodRule rule,
                       db::Connection &from);

    // The period of the sales reports: its boxes named "dbTgl1" and "dbTgl2",
    // on the work date, printed as a range (captionRanges).
    void periodOnWorkDay();
    // "dbgMaster" over QMaster and "dbgDetail" over QDetail, with their columns.
    ui::DbGrid *makeMasterGrid(std::vector<ui::Column> columns);
    ui::DbGrid *makeDetailGrid(std::vector<ui::Column> columns);
    // Coming to a row of the master grid reads its lines (`lines`, the row
    // named by `keys`); the prints `withLines` get every row's lines
    // (`allLines`) as "lines".
    void followLines(std::function<ReportConditions()> lines, std::vector<MasterDetail::Key> keys,
                     std::function<ReportConditions()> allLines, std::vector<int> withLines);
    // The same for a report whose prints take no lines (or that prints
    // nothing): coming to a row reads its lines.
    void followLines(std::function<ReportConditions()> lines, std::vector<MasterDetail::Key> keys);
    // followLines over the statements of a FilteredDocuments under the
    // filters of the last display (`shown`, a member of the form).
    template <class Documents, class Values>
    void followDocuments(const Documents &documents, const Values &shown, std::vector<int> withLines)
    {
        followLines([&documents, &shown] { return documents.one(shown); }, documents.lines.keys,
                    [&documents, &shown] { return documents.all(shown); }, std::move(withLines));
    }
};

} // namespace output
