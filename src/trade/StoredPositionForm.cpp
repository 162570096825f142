/*
 * Builds and runs the stored-balance list from the side it is given: texts, names, columns, pick
 * list and card come from `m_side`, so nothing here branches on customer or supplier. A display
 * reads the filters, builds the statement with the current sort and reopens `QList`; the grid, the
 * double click and the print work on that one dataset. A title click changes the sort and displays
 * again. The form keeps a reference to the side, which must therefore outlive it.
 */
#include "trade/StoredPositionForm.h"

#include "app/Dmodul.h"
#include "masterdata/FilterPicks.h"
#include "output/ReportFilter.h"
#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "trade/PartnerEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace trade {

namespace {

// The filters of one side: its code (typed in capitals, "..." and the name
// beside it the form's), the balance range, activity and sign.
output::ReportFilter<StoredPositionForm, StoredPositionFilter> storedPositionFilters(const StoredPositionSide &s)
{
    using W = StoredPositionForm;
    using F = StoredPositionFilter;
    // chopped(1) takes off the last digit, so "edPiutang1" goes in as "edPiutang", one stem for
    // the two range boxes.
    return output::ReportFilter<W, F>()
        .text(s.partnerWord, s.codeBox, 11, &W::dbKode, &F::kodeCust)
        .capitals()
        .with(&W::btnKode)
        .with(&W::lNama)
        .amounts(s.rangeCaption, s.rangeBox1.chopped(1), 16, &W::edSaldo1, &W::edSaldo2, &F::piutang1, &F::piutang2)
        .check(u"Aktif"_s, u"cbAktif"_s, &W::cbAktif, &F::aktif)
        .options(QString(), &F::sign, signButtons<W, F>(s.balanceWord), kNonZeroSign)
        .sameRow()
        .entry(u"Search :"_s, u"edSearch"_s, 0, &W::edSearch);
}

} // namespace

StoredPositionForm::StoredPositionForm(const StoredPositionSide &side, QWidget *parent)
    : output::ReportDialog(parent, side.objectName, side.caption, output::PeriodRule::Open),
      QList(app::Dmodul->dbMydac), m_side(side), m_filters(storedPositionFilters(side)), m_sort{side.data.code}
{
    withoutPeriod();
    // Creates the filter widgets, so it must run before `cbAktif` and `edSearch` are used. The
    // "..." button and the name label are made by hand below and must exist before `place` lays
    // the filters out.
    m_filters.create(*this);
    cbAktif->setChecked(true);
    // mid(2) drops the "db" prefix: "dbKodeCust" gives "btnKodeCust".
    btnKode = ui::button(this, u"..."_s, u"btn"_s + side.codeBox.mid(2), [this] { pickPartner(); });
    lNama = ui::make<QLabel>(this, side.nameLabel);

    btnKeluar = keluarButtons();
    // The list's own heading; its layout may be replaced by the file of its
    // "Template" row.
    KeepHeader = true;
    Report list;
    list.templateId = side.templateId;
    list.subgroup = side.layout;
    list.layout = side.layout;
    list.withPeriod = false;
    const int report = addReport(list);
    btnPrint = addPrintButton(side.printCaption, side.printName, report);
    addDesignButton(u"1"_s, u"btnDesign1"_s, report);

    Grid = ui::make<ui::DbGrid>(this, u"Grid"_s);
    Grid->setDataset(&QList);
    Grid->setColumns(side.columns);
    Grid->setSortHandler([this](const QString &field) { ui::runGuarded([this, field] { sortBy(field); }); });
    Grid->setTitleSorting(true);
    Grid->setSearchBox(edSearch);
    // Starts on the code, the column `m_sort` also starts with; `sortBy` moves both together
    // afterwards.
    Grid->setSearchField(side.data.code);
    connect(Grid, &ui::DbGrid::chosen, this, ui::guarded([this] { GridDblClick(); }));

    ui::FieldGrid filters;
    m_filters.place(*this, filters);
    finishLayout(filters.layout(), {Grid});
    bindPartnerKeys(keys(), dbKode, [this] { pickPartner(); }, [this] { checkCode(); });
    dbKode->setFocus(Qt::OtherFocusReason); // the hidden period boxes and the buttons come first
}

StoredPositionForm::~StoredPositionForm()
{
    // `QList` is a member, destroyed before the base class deletes the child widgets, so the grid
    // must let go of it first.
    Grid->setDataset(nullptr);
}

trade::StoredPositionFilter StoredPositionForm::filter() const
{
    return m_filters.read(*this);
}

void StoredPositionForm::openResults()
{
    const output::ReportConditions s = trade::storedPositionStatement(filter(), m_sort.orderBy({}), m_side.data);
    s.reopen(QList);
    m_sort.show(*Grid);
}

void StoredPositionForm::sortBy(const QString &field)
{
    // The order is part of the SQL, so a click takes effect by displaying the list again, with the
    // filters as they stand then.
    m_sort.click(field);
    Grid->setSearchField(field);
    btnDisplayClick();
}

void StoredPositionForm::checkCode()
{
    // Only the side's own names are put into the text; the typed code goes in as the bound value
    // :Kode.
    const QString select =
        u"SELECT %1, %2 FROM %3 WHERE %1 = :Kode"_s.arg(m_side.data.code, m_side.nameField, m_side.data.table);
    if (masterdata::lookUpCode(dbKode, lNama, select, u"Kode"_s, u"Kode "_s + m_side.partnerWord))
        keys().focusNext();
}

void StoredPositionForm::pickPartner()
{
    const auto [code, name] = m_side.pick(this);
    if (code.isEmpty())
        return;
    dbKode->setText(code);
    lNama->setText(name);
    // A picked code passes the same check as a typed one, which moves the focus on when it
    // succeeds.
    checkCode();
}

void StoredPositionForm::GridDblClick()
{
    // Before the first display, on an empty list or without a current row there is no code to open
    // a card for.
    if (!QList.isActive() || QList.isEmpty() || QList.recNo() < 0)
        return;
    m_side.openCard(this, QList.field(m_side.data.code).asString(), {});
}

void StoredPositionForm::printList()
{
    printReport(0);
}

void StoredPositionForm::fillReportData(int, report::Data &data) const
{
    data.setPipeline(u"main"_s, QList);
}

} // namespace trade
