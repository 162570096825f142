/*
 * Turns one dispatch of the processing unit into a receipt, or reopens a stored receipt, on the
 * shared maklon form. Both ways end in showDocument, which fills the header and the grid and sets
 * m_doc and m_loaded. The user then changes quantities, each held by checkLine to what is still
 * open, and save gathers the screen through document() before handing it to the store. Lines
 * cannot be added by hand, so a new receipt starts with takeDispatch.
 */
#include "interbranch/BeliMaklon.h"

#include "interbranch/ListMaklon.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "masterdata/PickedNumber.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"

#include <QLineEdit>

#include <cmath>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

const QString kKodeBrg = u"KodeBrg"_s;
const QString kNamaBrg = u"NamaBrg"_s;
const QString kHarga = u"Harga"_s;
const QString kHargaJual = u"HargaJual"_s;
const QString kSisa = u"Sisa"_s;
const QString kJml = u"Jml"_s;
const QString kSatuan = u"Satuan"_s;
const QString kTotal = u"Total"_s;

MaklonFormDescription beliForm()
{
    using C = ui::Column;
    MaklonFormDescription d;
    d.caption = u"Terima Maklon"_s;
    d.word = u"Beli"_s;
    d.header = &BeliMaklonM();
    d.lines = &BeliMaklonD();
    d.priceField = kHargaJual;
    // Jml is the one editable column; Sisa stands beside it because checkLine measures the typed
    // quantity against it.
    d.columns = {C(d.itemField(), u"No"_s, 4), C(kKodeBrg, u"KodeBrg"_s, 14), C(kNamaBrg, u"NamaBrg"_s, 28),
                 C(kHarga, u"HargaAvg"_s, 12, u"#,##0.00"_s), C(kHargaJual, u"HargaJual"_s, 12, u"#,##0.00"_s),
                 C(kSisa, u"Sisa PO"_s, 9, u"#,##0.00"_s), C(kJml, u"Jml"_s, 9, u"#,##0.00"_s).editable(),
                 C(kSatuan, u"Satuan"_s, 6), C(kTotal, u"Total"_s, 14, u"#,##0.00"_s)};
    d.removeWhole = deleteBeliMaklon;
    d.removeLine = deleteBeliMaklonLine;
    d.removeWithoutLines = true;
    return d;
}

} // namespace

TfBeliMaklon::TfBeliMaklon(QWidget *parent) : MaklonForm(parent, beliForm())
{
    // Lines come from the unit's dispatch only.
    dmdDetil.beforeInsert = [this](db::MemTable &) {
        // The hook also runs for rows the form appends itself, so the two flags let those through;
        // a throw refuses the row the user tried to add.
        if (!isFilling() && !isLoading())
            throw platform::Error(u"Barang terima maklon diambil dari kiriman DSV ..!"_s);
    };
    dbNoBeli = numberRow([this] { dbNoBeliCustomDlg(); });
    btnNoBeli = btnNumber;
    dbNoPO = rows().add<QLineEdit>(u"No PO"_s, u"dbNoPO"_s,
                                   {.field = u"NoPOMaklon"_s, .width = 12,
                                    .pick = {.open = [this] { dbNoPOCustomDlg(); }}});
    dbTglBeli = dateRow();
    remarkRow();
    // The number can only come from the pick, because taking a dispatch also brings its lines,
    // which a typed number would not.
    dbNoPO->setReadOnly(true);
    finish();
}

QWidget *TfBeliMaklon::firstEntry() const
{
    return dbNoPO;
}

void TfBeliMaklon::reset()
{
    // An empty receipt goes through showDocument as well, so m_doc, m_loaded and the drawn number
    // are cleared together with the screen.
    BeliMaklon empty;
    empty.TglBeliMaklon = app::workDate();
    showDocument(empty);
}

void TfBeliMaklon::showDocument(const BeliMaklon &d)
{
    // Held until the method ends, so that the rows showLines appends count as loading and are not
    // refused by beforeInsert.
    const auto loading = loadingDocument();
    // Another entry: the number a save of the one before drew goes with it.
    m_drawn.forget();
    m_doc = d;
    m_loaded = d.NoBeliMaklon;
    showHeader(BeliMaklonM(), d);
    dbNoBeli->setModified(false);
    showLines(BeliMaklonD(), d.lines);
}

// A line's quantity within what is open on the unit's dispatch.
void TfBeliMaklon::checkLine()
{
    // The quantity is rounded to four decimals before the comparison, so float noise does not
    // refuse a full receipt. With 2.5 open, 2.50004 becomes 2.5 and passes, while 2.50006 becomes
    // 2.5001 and is refused.
    const double jml = std::round(dmdDetil.field(kJml).asFloat() * 10000) / 10000;
    if (jml > dmdDetil.field(kSisa).asFloat())
        throw platform::Error(u"Jumlah input melebihi sisa PO!"_s);
}

BeliMaklon TfBeliMaklon::document()
{
    // Starts from the document last shown, so members without a header field keep their values;
    // the header fields and the grid's lines are then laid over it.
    BeliMaklon d = m_doc;
    BeliMaklonM().read(dmdMaster, d);
    d.NoBeliMaklon = savedNumber(d.NoBeliMaklon);
    d.lines = gridLines(BeliMaklonD());
    return d;
}

bool TfBeliMaklon::load(const QString &number)
{
    const std::optional<BeliMaklon> d = loadBeliMaklon(connection(), number);
    if (d)
        showDocument(*d);
    return d.has_value();
}

void TfBeliMaklon::dbNoBeliCustomDlg()
{
    const QString number = masterdata::pickedNumber(this, &TfListBeliMaklon::Pilih, &TfListBeliMaklon::NoBeliMaklon);
    if (!number.isEmpty())
        loadPicked(number);
}

void TfBeliMaklon::dbNoPOCustomDlg()
{
    // A stored receipt stays with the dispatch it was made from, so the pick does nothing in edit
    // mode.
    if (editMode())
        return;
    const QString number =
        masterdata::pickedNumber(this, &TfListJualMaklonBeli::Pilih, &TfListJualMaklonBeli::NoJualMaklon);
    if (!number.isEmpty())
        takeDispatch(number);
}

void TfBeliMaklon::takeDispatch(const QString &noJualMaklon)
{
    std::optional<BeliMaklon> d = receiptFromDispatch(connection(), noJualMaklon, tollBranch());
    if (!d) {
        ui::Dialogs::error(u"Kiriman DSV "_s + tollNumber(u"JM"_s, noJualMaklon) + u" tidak ada ..!"_s);
        return;
    }
    // The receipt carries today's work date, whatever date receiptFromDispatch left in it.
    d->TglBeliMaklon = app::workDate();
    showDocument(*d);
}

app::DocumentSaveResult TfBeliMaklon::save()
{
    BeliMaklon d = document();
    return saveBeliMaklon(connection(), d, editMode(), app::ScriptEnvironment::current(), &m_drawn);
}

} // namespace interbranch
