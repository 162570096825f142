/*
 * Enters, edits and prints this branch's dispatches of material on the shared maklon form. A typed
 * or picked item code runs itemTyped, which fills the line from the item, and each change of
 * quantity runs lineChanged, which recomputes the total. save gathers the screen through
 * document() and leaves the writing to the store; saved then offers the delivery note. m_loaded
 * holds the number of the stored document on screen and decides what is printed.
 */
#include "interbranch/JualMaklon.h"

#include "interbranch/ListMaklon.h"
#include "interbranch/MutasiCabangStore.h"

#include "app/Context.h"
#include "app/Dmodul.h"
#include "app/LineTyping.h"
#include "app/MainFields.h"
#include "masterdata/ListBarang.h"
#include "masterdata/PickedNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutEditor.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Output.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace interbranch {

namespace {

const QString kKodeBrg = u"KodeBrg"_s;
const QString kNamaBrg = u"NamaBrg"_s;
const QString kHargaAvg = u"HargaAvg"_s;
const QString kHarga = u"Harga"_s;
const QString kJml = u"Jml"_s;
const QString kSatuan = u"Satuan"_s;
const QString kTotal = u"Total"_s;

MaklonFormDescription jualForm()
{
    using C = ui::Column;
    MaklonFormDescription d;
    d.caption = u"Kirim Maklon"_s;
    d.word = u"Jual"_s;
    d.header = &JualMaklonM();
    d.lines = &JualMaklonD();
    d.priceField = kHarga;
    // Only the code and the quantity can be typed: name, price and unit come from the item, and
    // Total is computed from price and quantity.
    d.columns = {C(d.itemField(), u"No"_s, 4), C(kKodeBrg, u"KodeBrg"_s, 14).editable(), C(kNamaBrg, u"NamaBrg"_s, 30),
                 C(kHarga, u"Harga"_s, 12, u"#,##0.00"_s), C(kJml, u"Jml"_s, 9, u"#,##0.00"_s).editable(),
                 C(kSatuan, u"Satuan"_s, 6), C(kTotal, u"Total"_s, 14, u"#,##0.00"_s)};
    d.removeWhole = deleteJualMaklon;
    d.removeLine = deleteJualMaklonLine;
    return d;
}

} // namespace

TfJualMaklon::TfJualMaklon(QWidget *parent) : MaklonForm(parent, jualForm())
{
    app::onLineTyped(*this, dmdDetil, {{kKodeBrg, [this] { itemTyped(); }}, {kJml, [this] { lineChanged(); }}});
    dbNoJual = numberRow([this] { dbNoJualCustomDlg(); });
    btnNoJual = btnNumber;
    dbTglJual = dateRow();
    remarkRow();
    dbNoPol = rows().add<QLineEdit>(u"NOPOL"_s, u"dbNoPol"_s, {.field = u"NoPol"_s, .width = 10, .capitals = true});
    // The choices begin with an empty one, so a dispatch can be left without a division.
    dbDSV = rows().add<QComboBox>(u"DSV"_s, u"dbDSV"_s,
                                  {.field = u"DivisiDSV"_s, .width = 16,
                                   .items = QStringList{QString()} + divisiDSVChoices()});
    bindLineKeys(gridDetail, dmdDetil, kKodeBrg);
    keys().bind(Qt::Key_F4, [this] { dbKodeBrgCustomDlg(); });
    btnCetak = ui::button(this, u"F8 - &Cetak"_s, u"btnCetak"_s, [this] { btnCetakClick(); });
    // The right button goes straight to the designer, even with no number, while the ordinary
    // click needs one.
    ui::onReleased(btnCetak, Qt::RightButton,
                   [this] { printNote(m_loaded.isEmpty() ? dbNoJual->text().trimmed() : m_loaded, true); });
    finish({btnCetak});
}

void TfJualMaklon::reset()
{
    // A new dispatch has no stored number, so m_loaded is emptied and printing falls back on the
    // number field. The number drawn for the previous entry is dropped too, so the next document
    // cannot take it.
    m_loaded.clear();
    m_drawn.forget();
    JualMaklon empty;
    empty.TglJualMaklon = app::workDate();
    showHeader(JualMaklonM(), empty);
    dbNoJual->setModified(false);
    showLines(JualMaklonD(), std::vector<JualMaklonLine>{});
}

void TfJualMaklon::showDocument(const JualMaklon &d)
{
    // Stays in force until the method ends, so the header and lines written below count as loading
    // and not as the user's input.
    const auto loading = loadingDocument();
    m_loaded = d.NoJualMaklon;
    showHeader(JualMaklonM(), d);
    dbNoJual->setModified(false);
    showLines(JualMaklonD(), d.lines);
}

JualMaklon TfJualMaklon::document()
{
    // Built afresh from the header fields and the grid, so a member that neither of them maps
    // keeps its default.
    JualMaklon d = JualMaklonM().read(dmdMaster);
    d.NoJualMaklon = savedNumber(d.NoJualMaklon);
    d.lines = gridLines(JualMaklonD());
    return d;
}

bool TfJualMaklon::load(const QString &number)
{
    // The branch is part of the lookup; when nothing is found the screen stays as it was and the
    // caller gets false.
    const std::optional<JualMaklon> d = loadJualMaklon(connection(), number, tollBranch());
    if (d)
        showDocument(*d);
    return d.has_value();
}

void TfJualMaklon::dbNoJualCustomDlg()
{
    const QString number = masterdata::pickedNumber(this, &TfListJualMaklon::Pilih, &TfListJualMaklon::NoJualMaklon);
    if (!number.isEmpty())
        loadPicked(number);
}

void TfJualMaklon::itemTyped()
{
    // While editing, a line needs the document it belongs to, so without a number the item is not
    // looked up and the line is left unfilled.
    if (editMode() && dbNoJual->text().trimmed().isEmpty()) {
        ui::Dialogs::error(u"No Jual harus diisi!"_s);
        return;
    }
    const QString code = current(dmdDetil, kKodeBrg).toString().trimmed();
    const JualMaklonLine l = jualMaklonItem(connection(), code).value_or(JualMaklonLine{});
    // What a line takes of its item (an unknown code: nothing, no quantity).
    using L = JualMaklonLine;
    // The mapping is built once and leaves out KodeBrg, so the code stays as typed. It includes
    // Jml, so changing the item of a line also replaces the quantity already entered.
    static const db::Mapping<L> ofItem({{kNamaBrg, &L::NamaBrg},
                                        {kHargaAvg, &L::HargaAvg},
                                        {kHarga, &L::Harga},
                                        {kSatuan, &L::Satuan},
                                        {kJml, &L::Jml}});
    // Marks the writes below as the form's own filling, not typing.
    const auto filling = fillingLines();
    ofItem.write(l, dmdDetil);
    // The price and quantity have just been replaced, so the total is brought into line at once.
    lineChanged();
}

void TfJualMaklon::lineChanged()
{
    const auto filling = fillingLines();
    // Price times quantity, without rounding here: 1250 x 4 gives 5000. An item just cleared by an
    // unknown code therefore brings the total back to that of an empty line.
    dmdDetil.field(kTotal).setValue(db::values::toFloat(current(dmdDetil, kHarga))
                                    * db::values::toFloat(current(dmdDetil, kJml)));
}

void TfJualMaklon::dbKodeBrgCustomDlg()
{
    masterdata::TFlistBarang list(this);
    // The goods leave this PC's warehouse.
    list.FilterGudang = connection().quote(app::mainFields().KodeGD);
    // The result of the dialog is not looked at; an empty KodeBrg afterwards means nothing was
    // chosen, and the line is left alone.
    list.showModal();
    if (!list.KodeBrg.isEmpty())
        app::enterPicked(dmdDetil, kKodeBrg, list.KodeBrg);
}

app::DocumentSaveResult TfJualMaklon::save()
{
    JualMaklon d = document();
    // The JualStockMinus setting is handed on as a flag, and m_drawn by address, so the store can
    // work on the form's drawn number.
    return saveJualMaklon(connection(), d, tollBranch(), editMode(), app::ScriptEnvironment::current(),
                          app::isOn(app::mainFields().JualStockMinus), &m_drawn);
}

void TfJualMaklon::saved(const app::DocumentSaveResult &result)
{
    // An edited dispatch gets the base form's usual handling. For a new one the confirmation takes
    // its place: if it had been stored before, the fixed question is asked, otherwise
    // result.message itself is the question, so that text has to read as one.
    if (!result.isNew)
        MaklonForm::saved(result);
    else if (ui::Dialogs::confirm(result.storedBefore ? u"Cetak Surat Jalan?"_s : result.message))
        printNote(result.number);
}

void TfJualMaklon::btnCetakClick()
{
    // The loaded number wins over the text in the field, which the user may have changed since.
    const QString number = m_loaded.isEmpty() ? dbNoJual->text().trimmed() : m_loaded;
    if (!number.isEmpty())
        printNote(number);
}

void TfJualMaklon::printNote(const QString &number, bool design)
{
    db::Query rows(connection());
    // The left joins keep the header when it has no lines or its branch has no address row; the
    // fields of the missing side are then null. A header with three lines gives three rows, each
    // repeating the header.
    rows.setSql(u"SELECT m.NoJualMaklon, m.CabangAsal, m.CabangTujuan, m.NoPOMaklon, m.NoPol, m.TglJualMaklon,"
                u" m.TglEntry, m.Nilai, m.Keterangan, m.Diterima, m.UID, m.UserIDPengirim, m.UserIDPenerima,"
                u" d.ItemJualMaklon, d.KodeBrg, d.NamaBrg, d.KodeBrgJadi, d.NamaBrgJadi, d.HargaAvg, d.Harga, d.Jml,"
                u" d.Satuan, d.Total, c.NamaPerusahaan, c.Alamat, c.Kota FROM %1 m LEFT JOIN %2 d ON d.UID = m.UID"
                u" LEFT JOIN %3 c ON c.Cabang = m.CabangAsal WHERE m.NoJualMaklon = :No AND m.CabangAsal = :Cabang"
                u" ORDER BY d.ItemJualMaklon"_s.arg(shared(u"tr_jualmaklon_m"_s), shared(u"tr_jualmaklon_d"_s),
                                                   shared(u"tm_cabang"_s)));
    // Number and sending branch select the note together, so the same number sent by another
    // branch is not printed.
    rows.bind(u"No"_s, number);
    rows.bind(u"Cabang"_s, tollBranch());
    rows.open();
    report::Data data;
    // The data works on the open query, which is declared first and so outlives it in both paths
    // below.
    data.setPipeline(u"main"_s, rows);
    // The right click can arrive without a number; the parameter is then empty, not a formatted
    // number with nothing in it.
    data.setParameter(u"Nomor"_s, number.isEmpty() ? QString() : tollNumber(u"JM"_s, number));
    data.setPrintTime(ui::Clock::now());
    const QString folder = app::programFolder() + u"/Report"_s;
    const QString name = u"LapSuratJalanMaklon"_s;
    if (design) {
        // The designer edits the layout file the note prints with, over the
        // dispatch on screen (or none).
        report::LayoutEditor editor(report::builtinLayout(name), data, report::layoutFilePath(folder, name), this);
        editor.setWindowTitle(u"Design Report - "_s + name);
        ui::Dialogs::exec(editor);
        return;
    }
    // Same folder and name as the designer's file above, so a layout saved there is the one looked
    // up here.
    const report::Layout layout = report::loadLayout(folder, name);
    report::Output::preview(layout, data, u"Surat Jalan"_s);
}

} // namespace interbranch
