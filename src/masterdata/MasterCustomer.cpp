/*
 * Keeps customer master data: a code loads or starts one customer in the working record `dmdData`,
 * the controls edit that record, and a save writes it to tm_customer together with the salesmen's
 * visit plan in tr_rks_sales. Free functions hold the rules on who may change what and how high a
 * division limit may go; the form applies them twice, by locking boxes and by checking again
 * against the stored row during the save. Loading a code first refreshes the customer's division
 * receivables, then reads the row, and only then asks whether to edit it. The loaded code, the
 * branch's divisions, the user's rights and the trace of name changes are shared between loading,
 * saving and clearing. FormShow() has to run before a customer is loaded, since it reads the
 * divisions and rights that the later steps use.
 */
#include "masterdata/MasterCustomer.h"

#include "app/Dmodul.h"
#include "app/SetupTable.h"
#include "app/Umum.h"
#include "masterdata/ItemModel.h"
#include "masterdata/ListCustomer.h"
#include "masterdata/MasterKode.h"
#include "masterdata/PrintMaster.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace masterdata {

namespace {

// These strings serve both as column names in the database and as field names of the working
// record, so the spelling has to fit both.
const QString kKodeCust = u"KodeCust"_s;
const QString kNamaCust = u"NamaCust"_s;
const QString kJatuhTempo = u"MJatuhTempo"_s;
const QString kCreditLimit = u"CreditLimit"_s;
const QString kLimit1 = u"CreditLimitDivisi1"_s;
const QString kLimit2 = u"CreditLimitDivisi2"_s;
const QString kKodeSales = u"KodeSales"_s;
const QString kSales1 = u"SalesDivisi1"_s;
const QString kSales2 = u"SalesDivisi2"_s;
const QString kHari = u"Hari"_s;
const QString kHari1 = u"Hari1"_s;
const QString kHari2 = u"Hari2"_s;
const QString kMutasi = u"CustomerMutasi"_s;
// Value that PlafonMR and TerminMR hold once a manager's single change is used up. The SQL
// fragments in changeRefusal() write the same word as a literal, so the two must stay equal.
const QString kSudah = u"Sudah"_s;
// A user id, compared exactly and with case. It opens the term and the limits whatever the user's
// level is.
const QString kPiutangHO = u"piutangho"_s;

// Marks columns that no control of this form edits. Some of them get their value from separate
// statements instead: PiutangDivisi1 and PiutangDivisi2 when a code is loaded, TS, PlafonMR and
// TerminMR during the save.
constexpr int kKept = db::Column::ReadOnly;
// Term that startEmptyRecord() presets in MJatuhTempo, so a new customer gets 45 unless a user
// with the right to the term changes it.
constexpr int kNewTerm = 45;

// Lets a code typed in another case still count as the loaded customer: with "ab01" typed and
// "AB01" loaded, the save goes on as an edit.
bool sameCode(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isManager(const QString &level)
{
    return level == u"22" || level == u"30";
}

// The blank first entry lets a user choose no visit day; writeVisitPlan() skips a salesman whose
// day is empty. The list is built once and handed out by reference.
const QStringList &weekdays()
{
    static const QStringList days{u""_s, u"Senin"_s, u"Selasa"_s, u"Rabu"_s, u"Kamis"_s,
                                  u"Jumat"_s, u"Sabtu"_s, u"Minggu"_s};
    return days;
}

QString amountText(db::Currency amount)
{
    return app::FormatAmount(0, amount);
}

} // namespace

// Three columns hold something other than their names say: buildProfile() binds Fax to the shop
// owner's name, webpage to the owner's address and email to the identity card number. The sizes
// also limit what can be typed. During a save the values are looked up in the working record by
// column name, so a column added here needs a field of the same name there.
VELMORA_COLUMN_TABLE(Customer, u"tm_customer"_s, {
    {kKodeCust, FieldType::String, 10, Column::Key},
    {u"CustomerRetur"_s, FieldType::String, 5, kKept},
    {kNamaCust, FieldType::String, 50},
    {kJatuhTempo, FieldType::Integer},
    {u"Editnama"_s, FieldType::String, 1},
    {u"Alamat"_s, FieldType::String, 200},
    {PartnerMaster::kKota, FieldType::String, 100},
    {u"Kecamatan"_s, FieldType::String, 100},
    {u"Telp"_s, FieldType::String, 30},
    {u"Fax"_s, FieldType::String, 100},
    {u"email"_s, FieldType::String, 50},
    {u"webpage"_s, FieldType::String, 200},
    {u"CustType"_s, FieldType::String, 10},
    {kCreditLimit, FieldType::Currency},
    {u"Defvalas"_s, FieldType::String, 10, kKept},
    {u"SyaratByr"_s, FieldType::String, 50, kKept},
    {u"Piutang"_s, FieldType::Currency, 0, kKept},
    {u"PiutAw"_s, FieldType::Currency, 0, kKept},
    {u"TglPiutAwal"_s, FieldType::Date, 0, kKept},
    {u"AccPiut"_s, FieldType::String, 20, kKept},
    {u"AccPiutBG"_s, FieldType::String, 20, kKept},
    {u"AccPiutDB"_s, FieldType::String, 20, kKept},
    {u"AccPiutCR"_s, FieldType::String, 20, kKept},
    {u"AccPiutTitip"_s, FieldType::String, 20, kKept},
    {u"DefD1"_s, FieldType::Float, 0, kKept},
    {u"DefD2"_s, FieldType::Float, 0, kKept},
    {u"DefD3"_s, FieldType::Float, 0, kKept},
    {u"DefD4"_s, FieldType::Float, 0, kKept},
    {u"DefTamb"_s, FieldType::Currency, 0, kKept},
    {u"DefKetTamb"_s, FieldType::String, 100, kKept},
    {u"Keterangan"_s, FieldType::String, 100},
    {PartnerMaster::kAktif, FieldType::String, 1},
    {u"JmlArmada"_s, FieldType::String, 100},
    {u"LevelToko"_s, FieldType::String, 100},
    {u"SistemPembayaran"_s, FieldType::String, 100},
    {u"StatusKepemilikan"_s, FieldType::String, 100},
    {u"NamaSales"_s, FieldType::String, 100, kKept},
    {kKodeSales, FieldType::String, 50},
    {kHari, FieldType::String, 20},
    {u"CreditLimitNon"_s, FieldType::Currency},
    {u"KodeSalesNon"_s, FieldType::String, 100},
    {u"NamaSalesNon"_s, FieldType::String, 100, kKept},
    {u"PiutangGalvalum"_s, FieldType::Currency, 0, kKept},
    {u"PiutangNon"_s, FieldType::Currency, 0, kKept},
    {u"NPWP"_s, FieldType::String, 30},
    {u"NPWPNama"_s, FieldType::String, 100},
    {u"NPWPAlamat"_s, FieldType::String, 200},
    {kMutasi, FieldType::String, 5},
    {PartnerMaster::kPPN, FieldType::String, 5},
    {u"TglLhrCust"_s, FieldType::Date},
    {u"Area"_s, FieldType::String, 30},
    {u"PiutangDivisi1"_s, FieldType::Currency, 0, kKept},
    {u"PiutangDivisi2"_s, FieldType::Currency, 0, kKept},
    {kLimit1, FieldType::Currency},
    {kLimit2, FieldType::Currency},
    {kSales1, FieldType::String, 100},
    {kSales2, FieldType::String, 100},
    {u"NamaSalesDivisi1"_s, FieldType::String, 100, kKept},
    {u"NamaSalesDivisi2"_s, FieldType::String, 100, kKept},
    {kHari1, FieldType::String, 15},
    {kHari2, FieldType::String, 15},
    {u"DebugLog"_s, FieldType::String, 200, kKept},
    {u"TS"_s, FieldType::DateTime, 0, kKept},
    {u"BankVA"_s, FieldType::String, 50},
    {u"NoVA"_s, FieldType::String, 30},
    {u"BankVA1"_s, FieldType::String, 50},
    {u"NoVA1"_s, FieldType::String, 30},
    {u"BankVA2"_s, FieldType::String, 30},
    {u"NoVA2"_s, FieldType::String, 30},
    // Set by the save itself, once, when a manager changes a limit or the term.
    {u"PlafonMR"_s, FieldType::String, 5, kKept},
    {u"TerminMR"_s, FieldType::String, 5, kKept},
});

// UID numbers itself, so writeVisitPlan() supplies no value for it. The same goes for the dates
// and the other columns it does not name; they reach the statement as null values.
VELMORA_COLUMN_TABLE(RksSales, u"tr_rks_sales"_s, {
    {u"UID"_s, FieldType::Integer, 0, Column::Key | Column::AutoIncrement},
    {kKodeSales, FieldType::String, 50},
    {u"KodeSales1"_s, FieldType::String, 50},
    {u"KodeSales2"_s, FieldType::String, 50},
    {u"NamaSales"_s, FieldType::String, 100},
    {u"TglStart"_s, FieldType::Date},
    {u"TglEnd"_s, FieldType::Date},
    {kHari, FieldType::String, 20},
    {kHari1, FieldType::String, 15},
    {kHari2, FieldType::String, 15},
    {kKodeCust, FieldType::String, 10},
    {u"Keterangan"_s, FieldType::String, 100},
    {PartnerMaster::kAktif, FieldType::String, 5},
    {u"KodeSalesCust"_s, FieldType::String, 100},
});

// Levels "22" and "30" both open the term, the limits and the active flag, but only "22" may
// change the branch flag or the name of a stored customer. The kPiutangHO user gets the term and
// the limits and nothing more; anyone else gets no right at all. Level "30", for example, yields
// true, true, true, false, false in the order of the members.
CustomerRights customerRights(const QString &level, const QString &userId)
{
    const bool manager = isManager(level);
    const bool receivables = manager || userId == kPiutangHO;
    return {.jatuhTempo = receivables,
            .plafon = receivables,
            .aktif = manager,
            .mutasi = level == u"22",
            .namaStored = level == u"22"};
}

// The manager test comes first, so a manager signed in under the kPiutangHO id still gets a single
// change. Customer limits and terms are both judged by this one answer in changeRefusal().
ChangeRight limitChangeRight(const QString &level, const QString &userId)
{
    if (isManager(level))
        return ChangeRight::Once;
    if (userId == kPiutangHO)
        return ChangeRight::Unlimited;
    return ChangeRight::Refused;
}

// In whole currency units, not in fractions of them.
db::Currency divisionLimitCeiling()
{
    return db::Currency::fromInteger(50'000'000);
}

// The ceiling itself still passes: 50,000,000 is accepted, 50,000,001 is not. Level "30" is bound
// by it even though customerRights() lets that level edit the limits; level "22" and the
// kPiutangHO user are exempt.
bool exceedsDivisionCeiling(db::Currency limit, const QString &level, const QString &userId)
{
    return limit > divisionLimitCeiling() && level != u"22" && userId != kPiutangHO;
}

// The procedure is called first and its result then read from tmp_piutang, so both statements have
// to run in this order on the connection passed in. An invalid `until` is sent as NULL, which is
// how the caller asks for a figure without an end date.
Receivable customerReceivable(db::Connection &connection, const QString &code, const QDate &until)
{
    db::Query count(connection, u"CALL mtr_HitungPiutang(:kode, :sampai, NULL, NULL)"_s);
    count.bind(u"kode"_s, code);
    count.bind(u"sampai"_s, until.isValid() ? QVariant(until) : QVariant());
    count.exec();
    db::Query row(connection, u"SELECT PiutangGalvalum, PiutangNon, Piutang, PiutangDivisi1, PiutangDivisi2 "
                              "FROM tmp_piutang WHERE KodeCust = :kode"_s);
    row.bind(u"kode"_s, code);
    row.open();
    // No row for the customer yields a Receivable with its default values rather than an error.
    if (row.isEmpty())
        return {};
    // The amounts are handed over by position, so the column order of the select has to follow the
    // member order of Receivable.
    const auto amount = [&row](int column) { return db::values::toCurrency(row.cell(0, column)); };
    return {amount(0), amount(1), amount(2), amount(3), amount(4)};
}

// Writes up to three pairs of salesman and day: the customer's own and one for each division. A
// pair with either half empty is skipped, which leaves whatever the plan already holds for it;
// clearing a day in the form therefore does not clear it here. Salesman "S1" with "Senin" and no
// division salesmen, for example, runs just the first upsert.
void writeVisitPlan(db::Connection &connection, const VisitPlan &plan)
{
    // A salesman code that tm_sales does not know gives a null name, and the plan is still
    // written.
    const auto salesName = [&connection](const QString &code) {
        db::Query q(connection, u"SELECT NamaSales FROM tm_sales WHERE KodeSales = :kode"_s);
        q.bind(u"kode"_s, code);
        q.open();
        return q.isEmpty() ? QVariant() : q.cell(0, 0);
    };
    // Each insert lands on the customer's one row when it has one, and then
    // sets only its own salesman and day.
    const auto upsert = [&](const QString &sales, const QString &day, const QVariantMap &row, const QStringList &updated) {
        if (sales.isEmpty() || day.isEmpty())
            return;
        // The customer, the active flag and the salesman's name go into every row offered for
        // insert. None of them is in an `updated` list, so they do not change a row that already
        // exists.
        QVariantMap values = row;
        values.insert(kKodeCust, plan.customer);
        values.insert(PartnerMaster::kAktif, u"YA"_s);
        values.insert(u"NamaSales"_s, salesName(sales));
        connection.exec(RksSales().upsertSql(
            connection, [&values](const db::Column &column) { return values.value(column.name); }, updated));
    };
    upsert(plan.sales, plan.day, {{kKodeSales, plan.sales}, {kHari, plan.day}}, {kKodeSales, kHari});
    // KodeSales is given for the case that this call creates the row. It is left out of the
    // updated columns, so an existing row keeps the KodeSales written by the first upsert.
    upsert(plan.sales1, plan.day1, {{kKodeSales, plan.sales1}, {u"KodeSales1"_s, plan.sales1}, {kHari1, plan.day1}},
           {u"KodeSales1"_s, kHari1});
    upsert(plan.sales2, plan.day2, {{kKodeSales, plan.sales}, {u"KodeSales2"_s, plan.sales2}, {kHari2, plan.day2}},
           {u"KodeSales2"_s, kHari2});
}

// --- the form -------------------------------------------------------------------

TFMasterCustomer::TFMasterCustomer(QWidget *parent) : PartnerMaster(parent, Customer(), u"Customer"_s)
{
    // The controls have to exist before the record is emptied, because startEmptyRecord() also
    // clears the two receivable boxes.
    build();
    startEmptyRecord();
}

// Defined here, where TFlistCustomer is a complete type, so that the pick list held by m_list can
// be destroyed.
TFMasterCustomer::~TFMasterCustomer() = default;

// Creates the fields group by group and arranges them afterwards. buildDivisions() must come
// before the profile page is put together, because it creates the pnlDivisi group placed there.
void TFMasterCustomer::build()
{
    setOpenMaximized(true);
    setObjectName(u"FMasterCustomer"_s);
    setWindowTitle(u"Master Customer"_s);
    ui::FieldGrid header, profileFields, divisionFields, noteFields;
    ui::FieldRows rows(this, m_binder);
    // Set before any field is added, so that the entries made through `rows` are limited by the
    // column sizes of tm_customer.
    rows.limitTo(Customer());
    buildHeader(rows, header);
    buildProfile(rows, profileFields);
    buildDivisions(rows, divisionFields);
    // Tab "Keterangan".
    rows.into(noteFields);
    dbKeterangan = rows.add<QLineEdit>(u"Keterangan"_s, u"dbKeterangan"_s, {.field = u"Keterangan"_s});

    makeButtons([this] { btnSimpanClick(); }, [this] { btnCetakClick(); });

    auto *profile = new QWidget(this);
    auto *profileLayout = new QVBoxLayout(profile);
    profileLayout->addLayout(profileFields.layout());
    profileLayout->addWidget(pnlDivisi);
    profileLayout->addStretch(1);
    auto *note = new QWidget(this);
    note->setLayout(noteFields.layout());
    placeAll(header.layout(), profile, note);
}

void TFMasterCustomer::buildHeader(ui::FieldRows &rows, ui::FieldGrid &header)
{
    const auto label = [this](const QString &name) { return ui::make<QLabel>(this, name); };
    rows.into(header);
    // The code box has no field of its own in the record: the save reads its text and sets
    // KodeCust itself. Leaving the box requests a load only when it holds more than blanks, so
    // tabbing through an empty box does nothing.
    dbKode = rows.add<ui::MaskEdit>(u"Kode *"_s, u"dbKode"_s,
                                    {.length = Customer().size(kKodeCust),
                                     .pick = {.open = [this] { dbKodeCustomDlg(); }, .button = u"btnList"_s,
                                              .anywhere = true},
                                     .leave = [this] {
                                         if (!dbKode->text().trimmed().isEmpty())
                                             m_codeLeave.request();
                                     }});
    dbKode->setUpperCaseInput(true);
    btnList = rows.pickButton(dbKode);
    dbNama = rows.add<QLineEdit>(u"Nama *"_s, u"dbNama"_s, {.field = kNamaCust, .leave = [this] { traceName(); }});
    dbJatuhTempo = ui::make<QSpinBox>(this, u"dbJatuhTempo"_s);
    dbJatuhTempo->setRange(0, 9999);
    rows.entry(u"Jatuh Tempo"_s, dbJatuhTempo, {.field = kJatuhTempo});
    dbTglLahir = rows.add<ui::DateEdit>(u"Tgl Lahir"_s, u"dbTglLahir"_s, {.field = u"TglLhrCust"_s});
    cbPPN = rows.check(u"PPN"_s, u"cbPPN"_s, {.field = kPPN, .on = kYa, .off = kTidak});
    lblPiutang = label(u"lblPiutang"_s);
    lblPiutang->setText(u"Piutang"_s);
    dbPiutang = ui::make<QLineEdit>(this, u"dbPiutang"_s);
    lblPiutang2 = label(u"lblPiutang2"_s);
    lblPiutang2->setText(u"Piutang"_s);
    dbPiutang2 = ui::make<QLineEdit>(this, u"dbPiutang2"_s);
    // The receivables are figures to look at, not entries: they cannot be typed in or focused and
    // are not bound to the record. showReceivable() fills them and startEmptyRecord() empties
    // them.
    for (QLineEdit *receivable : {dbPiutang, dbPiutang2}) {
        receivable->setReadOnly(true);
        receivable->setFocusPolicy(Qt::NoFocus);
        receivable->setAlignment(Qt::AlignRight);
        ui::fitWidth(receivable, 16);
    }
    // The captions are placed by hand because applyDivisions() renames them and hides the second
    // one. A field column takes two layout columns, caption first, so field column 1 has its
    // caption in layout column 2.
    header.layout()->addWidget(lblPiutang, 2, 2);
    header.at(2, 1, {}, {dbPiutang});
    header.layout()->addWidget(lblPiutang2, 3, 2);
    header.at(3, 1, {}, {dbPiutang2});
}

void TFMasterCustomer::buildProfile(ui::FieldRows &rows, ui::FieldGrid &profileFields)
{
    using ui::Format;
    // Two columns of fields.
    rows.into(profileFields);

    // Shortcut for a plain text entry at a fixed cell, where `at` gives the row first and the
    // field column second.
    const auto edit = [&rows](const QString &caption, const QString &name, const QString &field, ui::Cell at) {
        return rows.add<QLineEdit>(caption, name, {.field = field, .at = at});
    };
    dbAlamat = edit(u"Alamat"_s, u"dbAlamat"_s, u"Alamat"_s, {0, 0});
    // A city that is not in the list can be typed as well; NoInsert keeps such text from being
    // added to the list. The save copies the typed text into the record itself.
    cbKota = ui::make<QComboBox>(this, u"cbKota"_s);
    cbKota->setEditable(true);
    cbKota->setInsertPolicy(QComboBox::NoInsert);
    // The city list drops down with each city's type and province beside it.
    m_cities = new QStandardItemModel(0, 3, cbKota);
    m_cities->setHorizontalHeaderLabels({u"Kota"_s, u"Tipe"_s, u"Provinsi"_s});
    auto *cityView = new QTreeView(cbKota);
    cityView->setRootIsDecorated(false);
    cityView->setItemsExpandable(false);
    cbKota->setModel(m_cities);
    cbKota->setView(cityView);
    cbKota->setModelColumn(0);
    // A city chosen by the user narrows the sub-district list at once. While the binder is only
    // showing a record the refill is skipped; FormShow() and EditKodeCust() do it once themselves
    // when the city is in place.
    rows.entry(u"Kota"_s, cbKota, {.field = kKota, .changed = [this] {
                                       if (!m_binder.isShowing())
                                           fillSubDistricts();
                                   }, .at = {1, 0}});
    cbKecamatan = ui::make<QComboBox>(this, u"cbKecamatan"_s);
    cbKecamatan->setEditable(true);
    cbKecamatan->setInsertPolicy(QComboBox::NoInsert);
    rows.entry(u"Kecamatan"_s, cbKecamatan, {.field = u"Kecamatan"_s, .at = {2, 0}});
    // An editable combo box limits its text through its inner line edit, so the column sizes are
    // applied there.
    for (QComboBox *typed : {cbKota, cbKecamatan})
        if (QLineEdit *line = typed->lineEdit())
            line->setMaxLength(Customer().size(typed == cbKota ? kKota : u"Kecamatan"_s));
    dbTelp = edit(u"Telp"_s, u"dbTelp"_s, u"Telp"_s, {3, 0});
    // The owner's name, address and identity card number go into columns named for other things.
    // The save's check for required entries uses those column names too, so a change here must be
    // followed there.
    dbPemilik = edit(u"Pemilik Toko"_s, u"dbPemilik"_s, u"Fax"_s, {4, 0});
    dbAlamatPemilik = edit(u"Alamat Pemilik"_s, u"dbAlamatPemilik"_s, u"webpage"_s, {5, 0});
    dbKTP = edit(u"No KTP"_s, u"dbKTP"_s, u"email"_s, {6, 0});
    cbCustType = rows.add<QComboBox>(u"Customer Type"_s, u"cbCustType"_s, {.field = u"CustType"_s, .at = {7, 0}});
    cbArea = rows.add<QComboBox>(u"Area"_s, u"cbArea"_s, {.field = u"Area"_s, .at = {8, 0}});
    dbCreditLimit = rows.add<QLineEdit>(u"Plafon Piutang"_s, u"dbCreditLimit"_s,
                                        {.field = kCreditLimit, .format = Format::Money, .width = 14, .at = {9, 0}});
    cbAktif = rows.check(u" Aktif"_s, u"cbAktif"_s, {.field = kAktif, .at = {10, 0}});
    cbMutasi = rows.check(u" Mutasi Cabang"_s, u"cbMutasi"_s,
                          {.field = kMutasi, .on = kYa, .off = kTidak, .sameRow = true});
    dbJmlArmada = edit(u"Jumlah Armada"_s, u"dbJmlArmada"_s, u"JmlArmada"_s, {0, 1});
    cbLevelToko = rows.add<QComboBox>(
        u"Level Toko"_s, u"cbLevelToko"_s,
        {.field = u"LevelToko"_s,
         .items = {u""_s, u"TB 1"_s, u"TB 2"_s, u"TB 3"_s, u"TK KERAMIK 1"_s, u"TK KERAMIK 2"_s, u"TK KERAMIK 3"_s,
                   u"APLIKATOR 1"_s, u"APLIKATOR 2"_s, u"APLIKATOR 3"_s, u"AGEN"_s, u"BAD DEBT"_s, u"TUTUP/PAILIT"_s},
         .at = {1, 1}});
    cbSistemPembayaran = rows.add<QComboBox>(
        u"Sistem Pembayaran"_s, u"cbSistemPembayaran"_s,
        {.field = u"SistemPembayaran"_s,
         .items = {u""_s, u"Angsur"_s, u"Lunas Jatuh Tempo"_s, u"BG"_s, u"Angsur 3x Lunas"_s},
         .at = {2, 1}});
    dbStatusKepemilikan = edit(u"Status Kepemilikan Toko"_s, u"dbStatusKepemilikan"_s, u"StatusKepemilikan"_s, {3, 1});
    cbSales = rows.add<ui::LookupCombo>(u"Sales"_s, u"cbSales"_s, {.field = kKodeSales, .at = {4, 1}});
    cbHari = rows.add<QComboBox>(u"Hari RKS"_s, u"cbHari"_s, {.field = kHari, .items = weekdays(), .at = {5, 1}});
    dbNPWP = edit(u"NPWP (No)"_s, u"dbNPWP"_s, u"NPWP"_s, {6, 1});
    dbNPWPNama = edit(u"NPWP (Nama / Alamat)"_s, u"dbNPWPNama"_s, u"NPWPNama"_s, {7, 1});
    dbNPWPAlamat = rows.add<QLineEdit>({}, u"dbNPWPAlamat"_s, {.field = u"NPWPAlamat"_s, .sameRow = true});
    dbBankVA = edit(u"Bank VA"_s, u"dbBankVA"_s, u"BankVA"_s, {8, 1});
    dbNoVA = edit(u"NoVA"_s, u"dbNoVA"_s, u"NoVA"_s, {9, 1});
}

void TFMasterCustomer::buildDivisions(ui::FieldRows &rows, ui::FieldGrid &divisionFields)
{
    using ui::Format;
    const auto label = [this](const QString &name) { return ui::make<QLabel>(this, name); };
    // The divisions' own limit, sales, day and account, one column each.
    rows.into(divisionFields);

    // Created without text, since the captions contain the division names that applyDivisions()
    // learns only when the form is shown.
    lblPlafon1 = label(u"lblPlafon1"_s);
    lblPlafon2 = label(u"lblPlafon2"_s);
    lblSales1 = label(u"lblSales1"_s);
    lblSales2 = label(u"lblSales2"_s);
    lblHari1 = label(u"lblHari1"_s);
    lblHari2 = label(u"lblHari2"_s);
    lblBankVA1 = label(u"lblBankVA1"_s);
    lblBankVA2 = label(u"lblBankVA2"_s);
    lblNoVA1 = label(u"lblNoVA1"_s);
    lblNoVA2 = label(u"lblNoVA2"_s);
    QLabel *const captions[2][5] = {{lblPlafon1, lblSales1, lblHari1, lblBankVA1, lblNoVA1},
                                   {lblPlafon2, lblSales2, lblHari2, lblBankVA2, lblNoVA2}};
    // Division 1's captions go to layout column 0 and division 2's to column 2, leaving the
    // columns between for the entries. The order within `captions` has to match the rows used in
    // the loop below.
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 5; ++row)
            divisionFields.layout()->addWidget(captions[column][row], row, column * 2);
    // Each pass builds one division's column; n = 2, for instance, fills dbCreditLimit2, cbSales2,
    // cbHari2, dbBankVA2 and dbNoVA2, bound to the columns ending in 2.
    for (int n = 1; n <= 2; ++n) {
        const bool first = n == 1;
        const int column = n - 1;
        const QString number = QString::number(n);
        // A reference to the member pointer, so the assignment below sets dbCreditLimit1 or
        // dbCreditLimit2 itself.
        QLineEdit *&limit = first ? dbCreditLimit1 : dbCreditLimit2;
        limit = rows.add<QLineEdit>({}, u"dbCreditLimit"_s + number,
                                    {.field = first ? kLimit1 : kLimit2, .format = Format::Money, .width = 14,
                                     .leave = [this, first] { first ? dbCreditLimit1Exit() : dbCreditLimit2Exit(); },
                                     .at = {0, column}});
        // The value a division limit had when the box was entered, which the
        // ceiling puts back.
        limit->installEventFilter(this);
        (first ? cbSales1 : cbSales2) = rows.add<ui::LookupCombo>(
            {}, u"cbSales"_s + number, {.field = first ? kSales1 : kSales2, .at = {1, column}});
        (first ? cbHari1 : cbHari2) = rows.add<QComboBox>(
            {}, u"cbHari"_s + number, {.field = first ? kHari1 : kHari2, .items = weekdays(), .at = {2, column}});
        (first ? dbBankVA1 : dbBankVA2) =
            rows.add<QLineEdit>({}, u"dbBankVA"_s + number, {.field = u"BankVA"_s + number, .at = {3, column}});
        (first ? dbNoVA1 : dbNoVA2) =
            rows.add<QLineEdit>({}, u"dbNoVA"_s + number, {.field = u"NoVA"_s + number, .at = {4, column}});
    }
    pnlDivisi = ui::group(this, u"Divisi"_s, divisionFields.layout());
    pnlDivisi->setObjectName(u"pnlDivisi"_s);
}

// Remembers the record's limit as one of the two division boxes gets the focus, before anything is
// typed. One member is enough for both boxes, as only one can have the focus and each entry
// overwrites it. The event is passed on, so the box behaves as usual.
bool TFMasterCustomer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == dbCreditLimit1 || watched == dbCreditLimit2))
        m_limitOnEntry = dmdData.field(watched == dbCreditLimit1 ? kLimit1 : kLimit2).asCurrency();
    return ui::MdiForm::eventFilter(watched, event);
}

// Reads what depends on the branch and its settings: the code mask, the choice lists and the
// divisions. The lists are filled before showAll(), so that the boxes can show the record's values
// from them.
void TFMasterCustomer::FormShow()
{
    ui::runGuarded([this] {
        app::SetupTable setup(connection());
        dbKode->setPictureMask(setup.text(u"Masking"_s, kKodeCust));
        // Emptying and refilling a combo box changes its current entry. Without this wrapper those
        // changes would be written into the working record as if the user had made them.
        m_binder.withoutWriting([&] {
            cbCustType->clear();
            cbCustType->addItem(QString());
            cbCustType->addItems(setup.list(u"CustType"_s));
            cbArea->clear();
            cbArea->addItem(QString());
            cbArea->addItems(setup.list(u"Area"_s));
        });
        m_divisions = ItemStore(connection()).divisions(connection().params().database);
        applyDivisions();
        fillSalesmen();
        fillCities();
        fillSubDistricts();
        m_binder.showAll();
    });
    applyRights();
    dmdData.field(kMutasi).setValue(kTidak);
    dbKode->setFocus();
}

// With no divisions, the second receivable and the whole division group disappear and the first
// caption loses its suffix. One division is enough to show them.
void TFMasterCustomer::applyDivisions()
{
    const bool split = !m_divisions.isEmpty();
    lblPiutang2->setVisible(split);
    dbPiutang2->setVisible(split);
    pnlDivisi->setVisible(split);
    if (!split) {
        lblPiutang->setText(u"Piutang"_s);
        return;
    }
    // value() returns an empty string for a missing entry, so a branch with a single division gets
    // captions without a name for the second rather than an access past the end.
    const QString one = m_divisions.value(0), two = m_divisions.value(1);
    lblPiutang->setText(u"Piutang "_s + one);
    lblPiutang2->setText(u"Piutang "_s + two);
    lblPlafon1->setText(u"Plafon "_s + one);
    lblPlafon2->setText(u"Plafon "_s + two);
    lblSales1->setText(u"Sales "_s + one);
    lblSales2->setText(u"Sales "_s + two);
    lblHari1->setText(u"Hari RKS "_s + one);
    lblHari2->setText(u"Hari RKS "_s + two);
    lblBankVA1->setText(u"Bank "_s + one);
    lblBankVA2->setText(u"Bank "_s + two);
    lblNoVA1->setText(u"NoVA "_s + one);
    lblNoVA2->setText(u"NoVA "_s + two);
}

// The rights are kept in m_rights because the name box changes its lock later: EditKodeCust()
// opens it for a new code and clearForm() locks it again.
void TFMasterCustomer::applyRights()
{
    m_rights = customerRights(app::Dmodul->HakAkses, app::Dmodul->UserId);
    dbJatuhTempo->setReadOnly(!m_rights.jatuhTempo);
    for (QLineEdit *limit : {dbCreditLimit, dbCreditLimit1, dbCreditLimit2})
        limit->setReadOnly(!m_rights.plafon);
    cbAktif->setEnabled(m_rights.aktif);
    cbMutasi->setEnabled(m_rights.mutasi);
    // Until a code has been entered, the name is open only to those who may rename a stored
    // customer.
    dbNama->setReadOnly(!m_rights.namaStored);
}

// Offers active salesmen in all three boxes. Refilling loses the shown choice, so each box is then
// set again from the record, which the refill left untouched. clearForm() runs this again after
// each save.
void TFMasterCustomer::fillSalesmen()
{
    const QString sql = u"SELECT KodeSales, NamaSales FROM tm_sales WHERE Aktif = 'Y' ORDER BY KodeSales"_s;
    m_binder.withoutWriting([&] {
        for (ui::LookupCombo *sales : {cbSales, cbSales1, cbSales2})
            sales->fill(connection(), sql, kKodeSales, {kKodeSales, u"NamaSales"_s}, true);
    });
    for (const QString &field : {kKodeSales, kSales1, kSales2})
        m_binder.showField(field);
}

void TFMasterCustomer::fillCities()
{
    db::Query cities(connection(), u"SELECT KabKota, Tipe, Provinsi FROM tm_kabkota WHERE Aktif = 'Y' ORDER BY ID"_s);
    cities.open();
    m_binder.withoutWriting([&] {
        // Removing the rows keeps the column headings; clearing the whole model would drop them
        // too.
        m_cities->removeRows(0, m_cities->rowCount());
        for (int r = 0; r < cities.recordCount(); ++r) {
            QList<QStandardItem *> row;
            for (int column = 0; column < 3; ++column)
                row << new QStandardItem(cities.cell(r, column).toString());
            // The model takes ownership of the items, so they are not deleted here.
            m_cities->appendRow(row);
        }
    });
    m_binder.showField(kKota);
}

void TFMasterCustomer::fillSubDistricts()
{
    // The sub-districts of the chosen city; of every city while none is chosen.
    db::Query places(connection(), u"SELECT k.Kecamatan FROM tm_kecamatan k "
                                   "LEFT JOIN tm_kabkota c ON c.ID = k.IDKabKota "
                                   "WHERE k.Aktif = 'Y' AND (:kota = '' OR c.KabKota = :kota) ORDER BY k.ID"_s);
    // Matching is by the exact name of the city. A typed city that tm_kabkota does not hold gives
    // an empty list, and a sub-district without a matching city appears only while the box is
    // blank.
    places.bind(u"kota"_s, cbKota->currentText().trimmed());
    places.open();
    m_binder.withoutWriting([&] {
        cbKecamatan->clear();
        for (int r = 0; r < places.recordCount(); ++r)
            cbKecamatan->addItem(places.cell(r, 0).toString());
    });
    m_binder.showField(u"Kecamatan"_s);
}

// The presets are set after the base class has emptied the record. The name trace is reset as
// well, so that the audit text of the next customer does not carry the names of the previous one.
void TFMasterCustomer::startEmptyRecord()
{
    PartnerMaster::startEmptyRecord();
    m_trace.clear();
    m_traceCount = 0;
    m_tracedName.clear();
    dmdData.field(kJatuhTempo).setValue(kNewTerm);
    dmdData.field(kPPN).setValue(kTidak);
    dbPiutang->clear();
    dbPiutang2->clear();
}

// The customer's area is the area of its salesman in tm_sales, not the Area column of tm_customer.
// A branch without an area restricts nothing, and an unknown code gives false. In a branch with an
// area, a customer whose salesman is missing or has no area counts as foreign, because its empty
// text differs from the branch's.
bool TFMasterCustomer::ofAnotherArea(const QString &code)
{
    const QString area = app::mainFields().Area;
    if (area.isEmpty())
        return false;
    db::Query q(connection(), u"SELECT IFNULL(s.Area, '') FROM tm_customer c "
                              "LEFT JOIN tm_sales s ON s.KodeSales = c.KodeSales WHERE c.KodeCust = :kode"_s);
    q.bind(u"kode"_s, code);
    q.open();
    return !q.isEmpty() && q.cell(0, 0).toString() != area;
}

// Decides between editing a stored customer and starting a new one. After "No" to the question the
// form stays empty with the code still in its box, and btnSimpanClick() then refuses to overwrite
// the stored row.
void TFMasterCustomer::EditKodeCust()
{
    const QString code = dbKode->text().trimmed();
    if (code.isEmpty())
        return;
    m_binder.withoutWriting([this] { cbSales->setCurrentKey({}); });

    // Runs ahead of readStored(), so the row read next already holds the fresh figures, and ahead
    // of showReceivable(), which shows the members set here. For a code not yet stored the update
    // matches no row.
    storeDivisionReceivables(code);
    db::MemTable row;
    // A customer of another area is not this user's: it is offered as a new
    // code, and a save under it is refused.
    const bool found = readStored(code, row) && !ofAnotherArea(code);
    // Done after the row was read into its own table and before anything is taken over, so no
    // entry of the previous customer remains. It also clears the receivable boxes, hence
    // showReceivable() comes later.
    startEmptyRecord();
    if (found) {
        if (askEdit(code)) {
            showReceivable(code);
            takeStored(row);
            // The loaded name is number 1 of the trace, cut to five characters: "ABCDEFG" starts
            // it as "1:ABCDE".
            m_tracedName = dmdData.field(kNamaCust).asString();
            m_traceCount = 1;
            m_trace = u"1:"_s + m_tracedName.left(5);
            // Needs the salesmen that takeStored() has just put into the record, and may replace
            // the days that came with them.
            readVisitDays(m_loadedCode);
            dbNPWP->setFocus();
        }
        // Applies after "No" as well: the code belongs to a stored customer either way.
        dbNama->setReadOnly(!m_rights.namaStored);
    } else {
        dbNama->setReadOnly(false);
    }
    // The city may have changed with the record, so the sub-districts are read again for it.
    m_binder.withoutWriting([this] { fillSubDistricts(); });
}

// Adds each new name of a loaded customer to the trace used in the audit log. Leaving the box
// without a change adds nothing, and a new customer has no trace. After "ABCDEFG" was loaded and
// changed to "XYZ", the trace reads "1:ABCDE 2:XYZ".
void TFMasterCustomer::traceName()
{
    if (m_loadedCode.isEmpty())
        return;
    const QString name = dmdData.field(kNamaCust).asString();
    if (name == m_tracedName)
        return;
    m_tracedName = name;
    ++m_traceCount;
    m_trace += u' ' + QString::number(m_traceCount) + u':' + name.left(5);
}

void TFMasterCustomer::storeDivisionReceivables(const QString &code)
{
    db::Connection &c = connection();
    db::Transaction work(c);
    // The empty date leaves the calculation without an end date, unlike the figure as of today in
    // showReceivable().
    const Receivable all = customerReceivable(c, code, {});
    db::Query store(c, u"UPDATE tm_customer SET PiutangDivisi1 = :satu, PiutangDivisi2 = :dua WHERE KodeCust = :kode"_s);
    store.bind(u"satu"_s, all.divisi1);
    store.bind(u"dua"_s, all.divisi2);
    store.bind(u"kode"_s, code);
    store.exec();
    work.commit();
    // Set after the commit, so the figures shown later are those that were stored.
    m_storedDivisi1 = all.divisi1;
    m_storedDivisi2 = all.divisi2;
}

// With two divisions it shows the figures storeDivisionReceivables() kept, so that method must
// have run for the same code just before. With fewer, it calculates the figure anew and leaves the
// second box empty.
void TFMasterCustomer::showReceivable(const QString &code)
{
    if (m_divisions.size() < 2) {
        // The position as of today: the "Galvalum" invoices up to today.
        const Receivable today = customerReceivable(connection(), code, ui::Clock::today());
        dbPiutang->setText(amountText(today.galvalum));
        dbPiutang2->clear();
        return;
    }
    dbPiutang->setText(amountText(m_storedDivisi1));
    dbPiutang2->setText(amountText(m_storedDivisi2));
}

void TFMasterCustomer::readVisitDays(const QString &code)
{
    // The day of each salesman from the visit plan; a day the plan does not
    // give keeps what the customer's row holds.
    const auto planned = [&](const QString &salesColumn, const QString &sales, const QString &dayColumn) {
        if (sales.isEmpty())
            return QString();
        // Column names cannot be bound as parameters, so they are put into the text; they come
        // from the fixed table below. The customer and the salesman are bound.
        db::Query q(connection(), u"SELECT %1 FROM tr_rks_sales WHERE KodeCust = :cust AND %2 = :sales"_s
                                      .arg(dayColumn, salesColumn));
        q.bind(u"cust"_s, code);
        q.bind(u"sales"_s, sales);
        q.open();
        return q.isEmpty() ? QString() : q.cell(0, 0).toString();
    };
    // Ties each salesman field of the record to its column in the plan and to its day, which has
    // the same name in both tables. The divisional entries are skipped in a branch without
    // divisions.
    const struct {
        QString salesField, salesColumn, dayField;
        bool divisional;
    } days[] = {
        {kKodeSales, kKodeSales, kHari, false},
        {kSales1, u"KodeSales1"_s, kHari1, true},
        {kSales2, u"KodeSales2"_s, kHari2, true},
    };
    for (const auto &d : days) {
        if (d.divisional && m_divisions.isEmpty())
            continue;
        const QString day = planned(d.salesColumn, dmdData.field(d.salesField).asString(), d.dayField);
        // An empty answer covers no salesman, no plan row and a row without a day. In all three
        // cases the day from tm_customer stands.
        if (!day.isEmpty())
            dmdData.field(d.dayField).setValue(day);
    }
}

// The list is created on first use and kept for the next time. An empty KodeCust afterwards means
// nothing was chosen, and the form stays as it was.
void TFMasterCustomer::dbKodeCustomDlg()
{
    if (!m_list)
        m_list = std::make_unique<TFlistCustomer>(this);
    m_list->showModal();
    if (m_list->KodeCust.isEmpty())
        return;
    dbKode->setText(m_list->KodeCust);
    // Setting the text from code is not the same as leaving the box, so the load is requested
    // explicitly before the focus moves on.
    m_codeLeave.request();
    dbNPWP->setFocus();
}

// Judges the value in the record, not the text in the box, so the entry has to be committed first.
// With 40,000,000 on entry and 60,000,000 typed, a user bound by the ceiling gets the warning and
// the record returns to 40,000,000.
void TFMasterCustomer::checkCeiling(const QString &field)
{
    const db::Currency limit = dmdData.field(field).asCurrency();
    if (!exceedsDivisionCeiling(limit, app::Dmodul->HakAkses, app::Dmodul->UserId))
        return;
    ui::Dialogs::warning(u"Plafon Piutang melebihi ketentuan maksimal nilai limit. Perlu otorisasi Manager Regional"_s);
    dmdData.field(field).setValue(m_limitOnEntry);
}

void TFMasterCustomer::dbCreditLimit1Exit()
{
    checkCeiling(kLimit1);
}

void TFMasterCustomer::dbCreditLimit2Exit()
{
    checkCeiling(kLimit2);
}

// Takes its name, limit and branch flag from the working record, and includes the name trace, so
// the log shows which names were tried in between.
QString TFMasterCustomer::auditText(const QString &prefix, const QString &code)
{
    return prefix + code + u" : "_s + dmdData.field(kNamaCust).asString() + u' ' + m_trace + u' '
           + app::mainFields().KodeGD + u" CreditLimit= "_s + app::CurrToStrDot(dmdData.field(kCreditLimit).asCurrency())
           + u" - "_s + u" CustomerMutasi="_s + dmdData.field(kMutasi).asString();
}

// Checks the entries, asks for confirmation, then writes the customer, the audit rows and the
// visit plan in one transaction. The checks before the question leave the entries in place for
// correction; answering "No" clears the form. Whether it inserts or updates depends on the code
// being stored at that moment, not on how the entry began.
void TFMasterCustomer::btnSimpanClick()
{
    // A save by its key while a division limit is being typed: the ceiling
    // holds as if the box had been left.
    QWidget *typing = focusWidget();
    m_binder.commitAll();
    if (typing == dbCreditLimit1)
        dbCreditLimit1Exit();
    else if (typing == dbCreditLimit2)
        dbCreditLimit2Exit();
    // Both boxes accept free text, so what is visible in them is taken over directly, whether or
    // not it was chosen from the list.
    dmdData.field(kKota).setValue(cbKota->currentText());
    dmdData.field(u"Kecamatan"_s).setValue(cbKecamatan->currentText());
    dmdData.post();
    // The record is opened again because the code, the flags and the tax field are still set
    // below.
    dmdData.edit();

    const QString code = dbKode->text().trimmed();
    const auto blank = [this](const QString &field) { return dmdData.field(field).asString().trimmed().isEmpty(); };
    // A code is required in every case, the other entries only for an active customer. An inactive
    // one can thus be saved with gaps. Fax and webpage in the list stand for the owner's name and
    // address.
    bool complete = !code.isEmpty();
    if (cbAktif->isChecked()) {
        for (const char *required : {"NamaCust", "Alamat", "Kota", "Kecamatan", "Telp", "LevelToko", "Fax", "webpage"})
            complete = complete && !blank(QString::fromLatin1(required));
    }
    if (!complete) {
        ui::Dialogs::warning(u"Pengisian Data Tidak Lengkap* ..!"_s);
        dbKode->setFocus();
        return;
    }

    db::Connection &c = connection();
    const bool exists = Customer().exists(c, {code});
    // A stored customer is only rewritten from entries loaded from it: not
    // after "No" to the load question, not when someone stored the code
    // meanwhile, and never when it is a customer of another area.
    if (exists && !sameCode(m_loadedCode, code)) {
        ui::Dialogs::warning(ofAnotherArea(code)
                                 ? u"Kode Customer "_s + code + u" Milik Area Lain, Data Tersimpan Tidak Ditimpa ..!"_s
                                 : u"Kode Customer "_s + code + u" Sudah Ada, Data Tersimpan Tidak Ditimpa ..!"_s);
        dbKode->setFocus();
        return;
    }
    // For a stored customer the key keeps the spelling it was loaded with, even if the box now
    // shows it in another case.
    dmdData.field(kKodeCust).setValue(exists ? m_loadedCode : code);
    takeFlags();
    dmdData.field(kPPN).setValue(cbPPN->isChecked() ? kYa : kTidak);

    if (!ui::Dialogs::confirm(exists ? u"Simpan Edit Data..?"_s : u"Simpan Data Baru..?"_s)) {
        clearForm();
        return;
    }
    const QString key = dmdData.field(kKodeCust).asString();
    const auto text = [this](const QString &field) { return dmdData.field(field).asString(); };
    // The row's own salesman: division 1's when one is set (for a stored
    // customer only in a branch of two divisions, whose day is then
    // division 1's too).
    const bool byDivision = m_divisions.size() > 1;
    // A new customer with KodeSales "S1" and SalesDivisi1 "S2" is stored with KodeSales "S2". A
    // stored one with the same entries keeps "S1" unless the branch has two divisions.
    const QString rowSales = (!exists || byDivision) && !text(kSales1).isEmpty() ? text(kSales1) : text(kKodeSales);
    const QString rowDay = exists && byDivision ? text(kHari1) : text(kHari);
    // Substitutes just the salesman and the day of the row; the other columns come from the record
    // under their own names. The record itself is not changed, so the visit plan below still gets
    // the entries as typed.
    const db::Table::ValueOf values = [this, rowSales, rowDay](const db::Column &column) -> QVariant {
        if (column.name == kKodeSales)
            return rowSales;
        if (column.name == kHari)
            return rowDay;
        return dmdData.field(column.name).value();
    };

    // Declared outside the block so that the message is shown after the transaction has ended and
    // the row lock is released, instead of holding it while the dialog waits.
    QString refusal;
    {
        db::Transaction work(c);
        if (!exists) {
            app::WriteUserLog(u"Buat customer "_s + key + u" : "_s + text(kNamaCust) + u" CreditLimit= "_s
                              + app::CurrToStrDot(dmdData.field(kCreditLimit).asCurrency()) + u" - "_s
                              + u" CustomerMutasi="_s + text(kMutasi));
            // No check by changeRefusal() here: a new customer has no stored limit or term to
            // compare with, and its first values do not use up a manager's single change.
            Customer().insert(c, values);
        } else {
            app::WriteUserLog(auditText(u"Before Update customer "_s, key));
            QStringList marks;
            // Has to precede the update, since it compares the entries with the values still
            // stored.
            refusal = changeRefusal(c, key, marks);
            if (refusal.isEmpty()) {
                Customer().update(c, values);
                // The time stamp is added in every case, so the SET list is never empty even when
                // no mark was collected.
                marks << u"TS = NOW()"_s;
                db::Query stamp(c, u"UPDATE tm_customer SET "_s + marks.join(u", "_s) + u" WHERE KodeCust = :kode"_s);
                stamp.bind(u"kode"_s, key);
                stamp.exec();
                app::WriteUserLog(auditText(u"After Update customer "_s, key));
            }
        }
        // Part of the same transaction, so the customer and the plan are stored together or not at
        // all.
        if (refusal.isEmpty())
            writeVisitPlan(c, {.customer = key,
                               .sales = text(kKodeSales),
                               .day = text(kHari),
                               .sales1 = text(kSales1),
                               .day1 = text(kHari1),
                               .sales2 = text(kSales2),
                               .day2 = text(kHari2)});
        // A refused save keeps its "Before Update" audit row and nothing else.
        work.commit();
    }
    if (!refusal.isEmpty()) {
        // The form is not cleared, so the user can put back the refused value and save again.
        ui::Dialogs::error(refusal);
        return;
    }
    clearForm();
}

// Returns the message that stops the save, or an empty text, and collects in `marks` the SQL
// fragments that record a used-up change. It must be called inside the caller's transaction, since
// the lock lasts only that long, and for a code that exists, since the first row is read without a
// check.
QString TFMasterCustomer::changeRefusal(db::Connection &c, const QString &code, QStringList &marks)
{
    // The stored values, locked until the save ends, so that two users
    // cannot both make the one change a manager is allowed.
    db::Query stored(c, u"SELECT CreditLimit, CreditLimitDivisi1, CreditLimitDivisi2, MJatuhTempo, "
                        "IFNULL(PlafonMR, ''), IFNULL(TerminMR, '') FROM tm_customer "
                        "WHERE KodeCust = :kode FOR UPDATE"_s);
    stored.bind(u"kode"_s, code);
    stored.open();
    const auto amount = [&](int column) { return db::values::toCurrency(stored.cell(0, column)); };
    // The three limits count as one: changing just division 2's limit sets PlafonMR and uses up
    // the manager's change for the other two as well.
    const bool limitChanged = amount(0) != dmdData.field(kCreditLimit).asCurrency()
                              || amount(1) != dmdData.field(kLimit1).asCurrency()
                              || amount(2) != dmdData.field(kLimit2).asCurrency();
    const bool termChanged = db::values::toInteger(stored.cell(0, 3)) != dmdData.field(kJatuhTempo).asInteger();
    const ChangeRight right = limitChangeRight(app::Dmodul->HakAkses, app::Dmodul->UserId);

    // One entry for the limits and one for the term, so both go through the same test.
    // `doneBefore` comes from columns 4 and 5 of the select above, where NULL was turned into an
    // empty text.
    const struct {
        bool changed;
        QString doneBefore, mark, refused, again;
    } changes[] = {
        {limitChanged, stored.cell(0, 4).toString(), u"PlafonMR = 'Sudah'"_s,
         u"User ini tidak boleh mengubah plafon, proses simpan dibatalkan!"_s,
         u"Sudah pernah melakukan edit plafon untuk customer ini, proses simpan dibatalkan!"_s},
        {termChanged, stored.cell(0, 5).toString(), u"TerminMR = 'Sudah'"_s,
         u"User ini tidak boleh mengubah termin jatuh tempo, proses simpan dibatalkan!"_s,
         u"Sudah pernah melakukan edit Termin Jatuh Tempo untuk customer ini, proses simpan dibatalkan!"_s},
    };
    // The limits are tested before the term, and the first refusal ends the loop. If a manager
    // changes both while only TerminMR holds "Sudah", the PlafonMR mark is already collected when
    // the term is refused; the caller then writes neither the marks nor the row. An unlimited user
    // leaves no mark.
    for (const auto &change : changes) {
        if (!change.changed || right == ChangeRight::Unlimited)
            continue;
        if (right == ChangeRight::Refused)
            return change.refused;
        if (change.doneBefore == kSudah)
            return change.again;
        marks << change.mark;
    }
    return {};
}

// Locks the name again for users without the right to rename, since EditKodeCust() may have opened
// it for a new code, and reads the salesmen afresh for the next customer.
void TFMasterCustomer::clearForm()
{
    PartnerMaster::clearForm();
    dbNama->setReadOnly(!m_rights.namaStored);
    ui::runGuarded([this] { fillSalesmen(); });
}

// Trimmed in the same way as in EditKodeCust() and the save, so that they all work with the same
// code.
QString TFMasterCustomer::typedCode() const
{
    return dbKode->text().trimmed();
}

// True stops the deletion, and the user has then already been told why. An unknown code is not
// refused here, because ofAnotherArea() finds no row for it.
bool TFMasterCustomer::refusesDelete(const QString &code)
{
    // Another area's customer is not this user's to delete.
    if (!ofAnotherArea(code))
        return false;
    ui::Dialogs::warning(u"Kode Customer "_s + code + u" Milik Area Lain, Tidak Bisa Dihapus ..!"_s);
    return true;
}

void TFMasterCustomer::btnCetakClick()
{
    // Lives only as long as the dialog is open, so each print starts with a new one.
    TFPrintMasterCustomer dialog(this);
    dialog.showModal();
}

} // namespace masterdata
