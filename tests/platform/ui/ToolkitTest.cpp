// The form toolkit: the record binder's formats and its edit/leave cycle, the
// handler guard, the layout builder.

#include "platform/db/Error.h"
#include "platform/db/MemTable.h"
#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MdiHost.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/RecordBinder.h"

#include "support/FormTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using db::Currency;
using ui::Format;

using namespace Qt::StringLiterals;

namespace {

Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text)).value();
}

TEST(DisplayText, FormatsShowAndReadBack)
{
    struct Case {
        QVariant value;
        Format format;
        QString shown;
        QString editing;
    };
    const Case cases[] = {
        {QVariant(), Format::Money, QString(), QString()},
        {QVariant::fromValue(money("1234567.5")), Format::Money, "1.234.568", "1234567,5"},
        {QVariant::fromValue(money("-1234.5")), Format::TwoDecimals, "-1.234,50", "-1234,5"},
        {QVariant::fromValue(money("12.5")), Format::Percent, "12,50%", "12,5"},
        {QVariant::fromValue(money("1500.25")), Format::Quantity, "1.500,25", "1500,25"},
        {QVariant::fromValue(money("3")), Format::Quantity, "3", "3"},
        {QVariant(qint64(1234567)), Format::WholeGrouped, "1.234.567", "1234567"},
        {QVariant(qint64(42)), Format::Whole, "42", "42"},
        {QVariant(12.5), Format::Factor, "12,5", "12,5"},
        {QVariant(QDate(2026, 12, 14)), Format::Date, "14/12/2026", "14/12/2026"},
        {QVariant(QStringLiteral("Kunci 10")), Format::Text, "Kunci 10", "Kunci 10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(ui::displayText(c.value, c.format), c.shown);
        EXPECT_EQ(ui::displayText(c.value, c.format, true), c.editing);
        // What is shown while editing reads back as the value.
        const std::optional<QVariant> back = ui::parseEntry(c.editing, c.format);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(db::values::compare(*back, c.value), 0);
    }
    EXPECT_FALSE(ui::parseEntry(QStringLiteral("abc"), Format::Money).has_value());
    EXPECT_FALSE(ui::parseEntry(QStringLiteral("31/02/2026"), Format::Date).has_value());
    EXPECT_TRUE(ui::parseEntry(QStringLiteral("  "), Format::Money)->isNull());
    EXPECT_EQ(ui::parseEntry(QStringLiteral("1.500,5"), Format::Money)->value<Currency>(), money("1500.5"));
}

// A small master form written on the toolkit.
class TFToolkitContoh : public ui::MdiForm {
public:
    TFToolkitContoh() : binder(record, this)
    {
        table.defineFields(record);
        auto *layout = new QVBoxLayout(this);
        dbNama = ui::make<QLineEdit>(this, QStringLiteral("dbNama"));
        dbHarga = ui::make<QLineEdit>(this, QStringLiteral("dbHarga"));
        dbPersen = ui::make<QLineEdit>(this, QStringLiteral("dbPersen"));
        dbSatuan = ui::make<QComboBox>(this, QStringLiteral("dbSatuan"));
        dbSatuan->addItems({QStringLiteral("PCS"), QStringLiteral("BOX")});
        cbAktif = ui::make<QCheckBox>(this, QStringLiteral("cbAktif"));
        btnSimpan = ui::button(this, QStringLiteral("F9 - &Simpan"), QStringLiteral("btnSimpan"), [this] {
            binder.commitAll();
            if (record.field(QStringLiteral("Nama")).asString().isEmpty())
                throw db::Error(1048, QStringLiteral("Column 'Nama' cannot be null"));
            saved = record.field(QStringLiteral("Nama")).asString();
        });
        ui::FieldGrid fields;
        fields.row(QStringLiteral("Nama"), dbNama)
            .row(QStringLiteral("Harga"), {dbHarga, dbPersen})
            .row(QStringLiteral("Satuan"), dbSatuan)
            .row({cbAktif});
        layout->addLayout(fields.layout());
        layout->addLayout(ui::buttonBar({btnSimpan}));

        binder.bind(dbNama, QStringLiteral("Nama"));
        binder.bind(dbHarga, QStringLiteral("Harga"), Format::Money, [this] {
            ++leaves;
            // The price sets the margin over a cost of 1000.
            const Currency harga = record.field(QStringLiteral("Harga")).asCurrency();
            record.field(QStringLiteral("Persen")).setValue((harga - Currency::fromInteger(1000)) / Currency::fromInteger(10));
        });
        binder.bind(dbPersen, QStringLiteral("Persen"), Format::Percent);
        binder.bind(dbSatuan, QStringLiteral("Satuan"));
        binder.bind(cbAktif, QStringLiteral("Aktif"));
        binder.limitTo(table);
        keys().bindButtons();
        keys().bind(Qt::Key_F2, [] { throw std::runtime_error("kunci F2 gagal"); });
        record.append();
    }

    db::Table table{QStringLiteral("contoh"),
                    {{QStringLiteral("Nama"), db::FieldType::String, 8},
                     {QStringLiteral("Harga"), db::FieldType::Currency},
                     {QStringLiteral("Persen"), db::FieldType::Currency},
                     {QStringLiteral("Satuan"), db::FieldType::String, 5},
                     {QStringLiteral("Aktif"), db::FieldType::String, 1}}};
    db::MemTable record;
    ui::RecordBinder binder;
    QLineEdit *dbNama, *dbHarga, *dbPersen;
    QComboBox *dbSatuan;
    QCheckBox *cbAktif;
    QPushButton *btnSimpan;
    QString saved;
    int leaves = 0;
};

class ToolkitFormTest : public testsupport::FormTest {
protected:
    TFToolkitContoh *open()
    {
        auto *form = host().open<TFToolkitContoh>();
        showWindow(form->window());
        return form;
    }
};

TEST_F(ToolkitFormTest, EditLeaveCycleWritesTheRecordAndRunsTheHook)
{
    TFToolkitContoh *form = open();
    type(QStringLiteral("dbNama"), QStringLiteral("KUNCI PAS 10")); // longer than the column
    EXPECT_EQ(form->dbNama->text(), QStringLiteral("KUNCI PA"));
    // What the column cannot hold is refused, and the user is told.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Nama Terlalu Panjang, Maksimal 8 Karakter ..!")});
    clearMessages();
    type(QStringLiteral("dbHarga"), QStringLiteral("1.500,5"));
    press(Qt::Key_Return);
    EXPECT_EQ(form->record.field(QStringLiteral("Harga")).asCurrency(), money("1500.5"));
    EXPECT_EQ(form->dbHarga->text(), QStringLiteral("1.501")); // shown in its format after leaving
    EXPECT_EQ(form->leaves, 1);
    // The hook's change shows at once: plain in the entry being edited, in
    // the percent format once it is left.
    EXPECT_EQ(focusedName(), QStringLiteral("dbPersen"));
    EXPECT_EQ(form->dbPersen->text(), QStringLiteral("50,05"));
    press(Qt::Key_Return);
    EXPECT_EQ(form->dbPersen->text(), QStringLiteral("50,05%"));

    // Letters cannot be typed into an amount.
    type(QStringLiteral("dbHarga"), QStringLiteral("12abc"));
    EXPECT_EQ(form->dbHarga->text(), QStringLiteral("12"));

    form->dbSatuan->setCurrentText(QStringLiteral("BOX"));
    form->cbAktif->setChecked(true);
    EXPECT_EQ(form->record.field(QStringLiteral("Satuan")).asString(), QStringLiteral("BOX"));
    EXPECT_EQ(form->record.field(QStringLiteral("Aktif")).asString(), QStringLiteral("Y"));

    // Code writing the record shows in the widgets; a value the combo lacks is added.
    form->record.field(QStringLiteral("Satuan")).setValue("KG");
    form->record.field(QStringLiteral("Aktif")).setValue("N");
    EXPECT_EQ(form->dbSatuan->currentText(), QStringLiteral("KG"));
    EXPECT_FALSE(form->cbAktif->isChecked());

    // F9 saves without leaving the field: what was typed counts.
    type(QStringLiteral("dbNama"), QStringLiteral("BAUT"));
    press(Qt::Key_F9);
    EXPECT_EQ(form->saved, QStringLiteral("BAUT"));
    // An amount shown rounded keeps its decimals through a save.
    form->record.field(QStringLiteral("Harga")).setValue(money("1500.5"));
    EXPECT_EQ(form->dbHarga->text(), QStringLiteral("1.501"));
    press(Qt::Key_F9);
    EXPECT_EQ(form->record.field(QStringLiteral("Harga")).asCurrency(), money("1500.5"));
    EXPECT_TRUE(messages().isEmpty());
}

// The record written by code shows every change in its entries, and an
// entry that shows the value already is left as it is: its cursor stays
// where the user put it, and an amount changed below the rounding of its
// display is read in full as soon as its entry is entered.
TEST_F(ToolkitFormTest, EntriesShowEveryChangeOfTheRecordAndKeepWhatTheyShowAlready)
{
    TFToolkitContoh *form = open();
    const auto harga = [form](const char *amount) {
        form->record.field(QStringLiteral("Harga")).setValue(QVariant::fromValue(money(amount)));
    };
    harga("1500.4");
    EXPECT_EQ(form->dbHarga->text(), QStringLiteral("1.500"));
    harga("1500.2"); // shown as it was
    EXPECT_EQ(form->dbHarga->text(), QStringLiteral("1.500"));
    harga("2500.2");
    EXPECT_EQ(form->dbHarga->text(), QStringLiteral("2.500"));
    harga("1500.2");
    focus(QStringLiteral("dbHarga"));
    EXPECT_EQ(form->dbHarga->text(), QStringLiteral("1500,2"));
    harga("1750"); // while the entry is being edited: plain
    EXPECT_EQ(form->dbHarga->text(), QStringLiteral("1750"));
    focus(QStringLiteral("dbNama")); // left untouched, the amount stays whole
    EXPECT_EQ(form->dbHarga->text(), QStringLiteral("1.750"));
    EXPECT_EQ(form->record.field(QStringLiteral("Harga")).asCurrency(), money("1750"));

    // The name written again as it is keeps the cursor; another name shows.
    form->record.field(QStringLiteral("Nama")).setValue(QStringLiteral("BAUT"));
    focus(QStringLiteral("dbNama"));
    press(Qt::Key_Home);
    form->record.field(QStringLiteral("Nama")).setValue(QStringLiteral("BAUT"));
    EXPECT_EQ(form->dbNama->cursorPosition(), 0);
    form->record.field(QStringLiteral("Nama")).setValue(QStringLiteral("MUR"));
    EXPECT_EQ(form->dbNama->text(), QStringLiteral("MUR"));
    // What the user typed gives way to the record's value written by code,
    // even where the text came back to it.
    typeKeys(QStringLiteral("X"));
    form->record.field(QStringLiteral("Nama")).setValue(QStringLiteral("MUR"));
    EXPECT_EQ(form->dbNama->text(), QStringLiteral("MUR"));
    typeKeys(QStringLiteral("X"));
    press(Qt::Key_Backspace);
    ASSERT_TRUE(form->dbNama->isModified());
    form->record.field(QStringLiteral("Nama")).setValue(QStringLiteral("MUR"));
    EXPECT_EQ(form->dbNama->text(), QStringLiteral("MUR"));
    EXPECT_FALSE(form->dbNama->isModified());
}

TEST_F(ToolkitFormTest, AnUnboundEntryRunsItsLeaveHookAndARefilledComboWritesNothing)
{
    TFToolkitContoh *form = open();
    // A code entry outside the record whose leaving loads it.
    auto *code = ui::make<QLineEdit>(form, QStringLiteral("dbKode"));
    code->show();
    int left = 0;
    form->binder.onLeave(code, [&left] { ++left; });
    type(QStringLiteral("dbKode"), QStringLiteral("B-01"));
    focus(QStringLiteral("dbNama"));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(code->text(), QStringLiteral("B-01"));

    // New items for a list leave the record as it was; a choice writes it.
    ASSERT_TRUE(form->record.field(QStringLiteral("Satuan")).isNull());
    form->binder.withoutWriting([form] {
        form->dbSatuan->clear();
        form->dbSatuan->addItems({QStringLiteral("DUS"), QStringLiteral("PCS")});
    });
    EXPECT_EQ(form->dbSatuan->currentText(), QStringLiteral("DUS"));
    EXPECT_TRUE(form->record.field(QStringLiteral("Satuan")).isNull());
    form->dbSatuan->setCurrentText(QStringLiteral("PCS"));
    EXPECT_EQ(form->record.field(QStringLiteral("Satuan")).asString(), QStringLiteral("PCS"));
}

TEST_F(ToolkitFormTest, GuardShowsErrorsOfKeyAndButtonHandlersAndTheFormStays)
{
    TFToolkitContoh *form = open();
    focus(QStringLiteral("dbNama"));
    press(Qt::Key_F2);
    ASSERT_EQ(messageTexts(), QStringList{QStringLiteral("kunci F2 gagal")});
    clearMessages();

    // A button handler that throws a database error: the server's message.
    click(QStringLiteral("btnSimpan"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(messages()[0].text, QStringLiteral("Column 'Nama' cannot be null"));
    EXPECT_TRUE(form->isVisible());

    // And the form still works.
    type(QStringLiteral("dbNama"), QStringLiteral("MUR"));
    press(Qt::Key_F9);
    EXPECT_EQ(form->saved, QStringLiteral("MUR"));
}

// A field row's change handlers run through the guard as clicks do, and an
// entry declared `after` another takes its place in the tab order there.
TEST_F(ToolkitFormTest, FieldRowChangeHandlersAreGuardedAndTheTabOrderFollowsTheDeclarations)
{
    TFToolkitContoh *form = open();
    ui::FieldRows rows(form, form->binder);
    int edited = 0;
    auto *first = rows.add<QLineEdit>(u"Satu"_s, u"edSatu"_s, {.edited = [&edited] { ++edited; }});
    auto *last = rows.add<QLineEdit>(u"Tiga"_s, u"edTiga"_s);
    auto *kota = rows.add<QComboBox>(u"Kota"_s, u"cbKota"_s,
                                     {.items = {u"A"_s, u"B"_s},
                                      .changed = [] { throw std::runtime_error("kota gagal"); },
                                      .after = first});
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(last), static_cast<QWidget *>(kota)})
        w->show();

    kota->setCurrentIndex(1);
    EXPECT_EQ(messageTexts(), QStringList{u"kota gagal"_s});
    EXPECT_TRUE(form->isVisible());
    type(u"edSatu"_s, u"ab"_s);
    EXPECT_EQ(edited, 2);
    press(Qt::Key_Return);
    EXPECT_EQ(focusedName(), u"cbKota"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(focusedName(), u"edTiga"_s);
}

// A row may hold a widget before its entry (a document's code), its caption
// may show and hide with the entry (a box of mode Edit only), and an entry's
// length refuses more text with a word, as a column's does.
TEST_F(ToolkitFormTest, FieldRowsPlaceAWidgetBeforeTheEntryHideItsCaptionWithItAndRefuseTooLongText)
{
    TFToolkitContoh *form = open();
    ui::FieldRows rows(form, form->binder);
    ui::FieldGrid grid;
    rows.into(grid);
    auto *kode = new QLabel(u"BR"_s, form);
    auto *nomer = rows.add<QLineEdit>(u"Nomer*"_s, u"edNomer"_s, {.length = 4, .before = {kode}, .captionFollows = true});
    static_cast<QVBoxLayout *>(form->layout())->addLayout(grid.layout());

    QLayout *row = grid.layout()->itemAtPosition(0, 1)->layout();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->indexOf(kode), 0);
    EXPECT_EQ(row->indexOf(nomer), 1);
    QLabel *caption = rows.caption(nomer);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), u"Nomer*"_s);
    nomer->hide();
    EXPECT_TRUE(caption->isHidden());
    nomer->show();
    EXPECT_FALSE(caption->isHidden());

    type(u"edNomer"_s, u"AB123"_s);
    EXPECT_EQ(nomer->text(), u"AB12"_s);
    EXPECT_EQ(messageTexts(), QStringList{u"Nomer Terlalu Panjang, Maksimal 4 Karakter ..!"_s});
}

// An entry with a refusal of its own takes any text and hands what does not
// read in its format to it, on Enter and on leaving alike; the field keeps
// its value.
TEST_F(ToolkitFormTest, AnEntrysOwnRefusalGetsTheTextThatDoesNotRead)
{
    TFToolkitContoh *form = open();
    ui::FieldRows rows(form, form->binder);
    ui::FieldGrid grid;
    rows.into(grid);
    QStringList refused;
    bool taken = false;
    auto *jumlah = rows.add<QLineEdit>(
        u"Jumlah"_s, u"edJumlah"_s,
        {.field = u"Harga"_s, .format = Format::Quantity,
         .refused = [form, &refused](const QString &text) {
             refused << text;
             ui::Dialogs::warning(u"Jumlah "_s + text + u" Tidak Valid ..!"_s);
             form->keys().stayOnField();
         },
         .enter = [form, &taken] { taken = form->binder.commitAll(); }});
    static_cast<QVBoxLayout *>(form->layout())->addLayout(grid.layout());
    jumlah->show();

    type(u"edJumlah"_s, u"12,5"_s);
    press(Qt::Key_Return);
    EXPECT_TRUE(taken);
    EXPECT_EQ(form->record.field(u"Harga"_s).asCurrency(), money("12.5"));

    type(u"edJumlah"_s, u"x"_s);
    press(Qt::Key_Return);
    EXPECT_FALSE(taken);
    EXPECT_EQ(refused, QStringList{u"x"_s});
    EXPECT_EQ(messageTexts(), QStringList{u"Jumlah x Tidak Valid ..!"_s});
    EXPECT_EQ(form->record.field(u"Harga"_s).asCurrency(), money("12.5"));
    EXPECT_EQ(focusedName(), u"edJumlah"_s);
    EXPECT_EQ(jumlah->text(), u"x"_s);

    // Left with it: refused again, and the entry shows its field.
    focus(u"dbNama"_s);
    EXPECT_EQ(refused, (QStringList{u"x"_s, u"x"_s}));
    EXPECT_EQ(jumlah->text(), u"12,5"_s);
    EXPECT_EQ(form->record.field(u"Harga"_s).asCurrency(), money("12.5"));
}

// A combo of its items only (a list read from the database) shows a value
// none of them shows as no choice, where a plain one adds it; either writes
// the item chosen.
TEST_F(ToolkitFormTest, AComboOfItsItemsOnlyShowsAnUnlistedValueAsNoChoice)
{
    TFToolkitContoh *form = open();
    ui::FieldRows rows(form, form->binder);
    auto *tetap = rows.add<QComboBox>(u"Satuan"_s, u"cbSatuanTetap"_s,
                                      {.field = u"Satuan"_s, .items = {u"PCS"_s, u"BOX"_s}, .listed = true});
    tetap->show();
    const struct {
        QVariant value;
        int listed;
        QString plain;
    } cases[] = {
        {u"BOX"_s, 1, u"BOX"_s},
        {u"KG"_s, -1, u"KG"_s},
        {QVariant(), -1, QString()},
        {u"PCS"_s, 0, u"PCS"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        form->record.field(u"Satuan"_s).setValue(c.value);
        EXPECT_EQ(tetap->currentIndex(), c.listed);
        EXPECT_EQ(tetap->count(), 2);
        EXPECT_EQ(form->dbSatuan->currentText(), c.plain);
        EXPECT_EQ(form->record.field(u"Satuan"_s).asString(), c.value.toString());
    }
    form->record.field(u"Satuan"_s).setValue(u"KG"_s);
    tetap->setCurrentIndex(1);
    EXPECT_EQ(form->record.field(u"Satuan"_s).asString(), u"BOX"_s);
    EXPECT_EQ(form->dbSatuan->currentText(), u"BOX"_s);
}

// A pick list may be a "..." alone, leaving F1 to the form's own list.
TEST_F(ToolkitFormTest, APickOfTheButtonAloneLeavesF1ToTheForm)
{
    TFToolkitContoh *form = open();
    QStringList opened;
    form->keys().bind(Qt::Key_F1, [&opened] { opened << u"form"_s; });
    ui::FieldRows rows(form, form->binder);
    ui::FieldGrid grid;
    rows.into(grid);
    auto *sales = rows.add<QLineEdit>(u"Sales"_s, u"edSales"_s,
                                      {.pick = {.open = [&opened] { opened << u"sales"_s; }, .buttonOnly = true}});
    auto *cust = rows.add<QLineEdit>(u"Customer"_s, u"edCust"_s, {.pick = {.open = [&opened] { opened << u"cust"_s; }}});
    static_cast<QVBoxLayout *>(form->layout())->addLayout(grid.layout());
    sales->show();
    cust->show();

    sales->setFocus();
    press(Qt::Key_F1);
    cust->setFocus();
    press(Qt::Key_F1);
    rows.pickButton(sales)->click();
    EXPECT_EQ(opened, (QStringList{u"form"_s, u"cust"_s, u"sales"_s}));
}

TEST_F(ToolkitFormTest, GuardShowsErrorsOfAGridsTitleClickHandler)
{
    db::MemTable rows;
    rows.addField(QStringLiteral("KodeBrg"), db::FieldType::String);
    ui::DbGrid grid;
    grid.setDataset(&rows);
    grid.setColumns({{"KodeBrg", "KODE", 8}});
    grid.setSortHandler([](const QString &) { throw std::runtime_error("urut gagal"); });
    grid.show();
    QHeaderView *header = grid.view()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionSize(0) / 2, header->height() / 2));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("urut gagal")});
    grid.setDataset(nullptr);
}

// A group of radio buttons: named and captioned as declared, the first
// checked, one choice at a time, one after the other along the orientation.
TEST(RadioGroup, ButtonsFollowTheOrientationTheFirstCheckedOneChoiceAtATime)
{
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        SCOPED_TRACE(orientation == Qt::Vertical ? "vertical" : "horizontal");
        QGroupBox box(QStringLiteral("Harga"));
        QRadioButton *retail = nullptr;
        QRadioButton *grosir = nullptr;
        ui::radioGroup(&box, orientation,
                       {{&retail, QStringLiteral("Harga Retail"), QStringLiteral("rbHargaRetail")},
                        {&grosir, QStringLiteral("Harga Grosir"), QStringLiteral("rbHargaGrosir")}});
        ASSERT_NE(retail, nullptr);
        ASSERT_NE(grosir, nullptr);
        EXPECT_EQ(box.findChild<QRadioButton *>(QStringLiteral("rbHargaRetail")), retail);
        EXPECT_EQ(box.findChild<QRadioButton *>(QStringLiteral("rbHargaGrosir")), grosir);
        EXPECT_EQ(retail->text(), QStringLiteral("Harga Retail"));
        EXPECT_EQ(grosir->text(), QStringLiteral("Harga Grosir"));
        EXPECT_TRUE(retail->isChecked());
        EXPECT_FALSE(grosir->isChecked());

        box.show();
        box.layout()->activate();
        if (orientation == Qt::Vertical) {
            EXPECT_GT(grosir->y(), retail->y());
            EXPECT_EQ(grosir->x(), retail->x());
        } else {
            EXPECT_GT(grosir->x(), retail->x());
            EXPECT_EQ(grosir->y(), retail->y());
        }

        grosir->click();
        EXPECT_TRUE(grosir->isChecked());
        EXPECT_FALSE(retail->isChecked());
    }
}

TEST(RecordBinder, ALookupWritesTheKeyOfItsChoiceAndShowsTheField)
{
    db::MemTable record;
    record.addField(QStringLiteral("Tipe"), db::FieldType::String);
    record.append();
    QObject owner;
    ui::RecordBinder binder(record, &owner);
    ui::LookupCombo combo;
    combo.fill({{QStringLiteral("PL"), QStringLiteral("Plafon")}, {QStringLiteral("JT"), QStringLiteral("Jatuh Tempo")}},
               true);
    binder.bind(&combo, QStringLiteral("Tipe"));

    combo.setCurrentText(QStringLiteral("Jatuh Tempo"));
    EXPECT_EQ(record.field(QStringLiteral("Tipe")).asString(), QStringLiteral("JT"));
    combo.setCurrentIndex(0); // the empty item: no key
    EXPECT_TRUE(record.field(QStringLiteral("Tipe")).isNull());
    record.field(QStringLiteral("Tipe")).setValue(QStringLiteral("PL"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Plafon"));
}

// Two items of one text (two divisions of one name): the one the user
// chose stays chosen when its text is written and shown again; a value
// written by code chooses the first that shows it.
TEST(RecordBinder, AComboKeepsTheChosenOfItemsOfOneText)
{
    db::MemTable record;
    record.addField(QStringLiteral("Divisi"), db::FieldType::String);
    record.append();
    QObject owner;
    ui::RecordBinder binder(record, &owner);
    QComboBox combo;
    combo.addItems({QString(), QStringLiteral("Toko"), QStringLiteral("Grosir"), QStringLiteral("Toko")});
    binder.bind(&combo, QStringLiteral("Divisi"), ui::ComboValue::Listed);

    for (const int from : {0, 1, 2}) {
        SCOPED_TRACE(from);
        combo.setCurrentIndex(from);
        combo.setCurrentIndex(3);
        EXPECT_EQ(record.field(QStringLiteral("Divisi")).asString(), QStringLiteral("Toko"));
        EXPECT_EQ(combo.currentIndex(), 3);
        binder.showAll();
        EXPECT_EQ(combo.currentIndex(), 3);
    }
    record.field(QStringLiteral("Divisi")).setValue(QStringLiteral("Grosir"));
    EXPECT_EQ(combo.currentIndex(), 2);
    record.field(QStringLiteral("Divisi")).setValue(QStringLiteral("Toko"));
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST(RecordBinder, ASpinBoxWritesItsNumberAndShowsTheField)
{
    db::MemTable record;
    record.addField(QStringLiteral("Hari"), db::FieldType::Integer);
    record.append();
    QObject owner;
    ui::RecordBinder binder(record, &owner);
    QSpinBox spin;
    spin.setRange(0, 999);
    binder.bind(&spin, QStringLiteral("Hari"));

    EXPECT_EQ(spin.value(), 0); // null shows the minimum
    spin.setValue(45);
    EXPECT_EQ(record.field(QStringLiteral("Hari")).asInteger(), 45);
    record.field(QStringLiteral("Hari")).setValue(30);
    EXPECT_EQ(spin.value(), 30);
}

TEST(RecordBinder, RadiosWriteTheValueOfTheCheckedOneAndShowTheField)
{
    db::MemTable record;
    record.addField(QStringLiteral("JenisTransaksi"), db::FieldType::String);
    record.append();
    QWidget group;
    auto *tempo = new QRadioButton(&group);
    auto *tunai = new QRadioButton(&group);
    ui::RecordBinder binder(record, &group);
    binder.bind(tempo, QStringLiteral("JenisTransaksi"), QStringLiteral("Tempo"));
    binder.bind(tunai, QStringLiteral("JenisTransaksi"), QStringLiteral("Tunai"));

    EXPECT_FALSE(tempo->isChecked() || tunai->isChecked()); // null: none chosen
    tunai->setChecked(true);
    EXPECT_EQ(record.field(QStringLiteral("JenisTransaksi")).asString(), QStringLiteral("Tunai"));
    tempo->click();
    EXPECT_EQ(record.field(QStringLiteral("JenisTransaksi")).asString(), QStringLiteral("Tempo"));
    EXPECT_FALSE(tunai->isChecked());
    record.field(QStringLiteral("JenisTransaksi")).setValue(QStringLiteral("Tunai"));
    EXPECT_TRUE(tunai->isChecked());
    EXPECT_FALSE(tempo->isChecked());
    // A value no button holds unchecks them all and the group stays exclusive.
    record.field(QStringLiteral("JenisTransaksi")).setValue(QStringLiteral("Lain"));
    EXPECT_FALSE(tempo->isChecked() || tunai->isChecked());
    tempo->click();
    tunai->click();
    EXPECT_FALSE(tempo->isChecked());
    EXPECT_EQ(record.field(QStringLiteral("JenisTransaksi")).asString(), QStringLiteral("Tunai"));
}

TEST(RecordBinder, ALabelShowsItsFieldInItsFormatAsTheRecordChanges)
{
    db::MemTable record;
    record.addField(QStringLiteral("NamaCust"), db::FieldType::String);
    record.addField(QStringLiteral("Nilai"), db::FieldType::Currency);
    QObject owner;
    ui::RecordBinder binder(record, &owner);
    QLabel name;
    QLabel value;
    QLineEdit entry;
    binder.bind(&name, QStringLiteral("NamaCust"));
    binder.bind(&entry, QStringLiteral("NamaCust"));
    binder.bind(&value, QStringLiteral("Nilai"), ui::Format::Money);

    record.append();
    record.field(QStringLiteral("NamaCust")).setValue(QStringLiteral("Toko Maju"));
    record.field(QStringLiteral("Nilai")).setValue(QVariant::fromValue(db::Currency::fromInteger(1250000)));
    EXPECT_EQ(name.text(), QStringLiteral("Toko Maju"));
    EXPECT_EQ(value.text(), QStringLiteral("1.250.000"));
    record.post();
    record.append(); // a new record begun: nothing to show yet
    EXPECT_EQ(name.text(), QString());
    EXPECT_EQ(value.text(), QString());
    record.cancel(); // back on the posted one
    EXPECT_EQ(name.text(), QStringLiteral("Toko Maju"));
    // The entry, not the label, is the field's widget.
    EXPECT_EQ(binder.widgetFor(QStringLiteral("NamaCust")), &entry);
}

TEST(Guard, ShowsTheMessageOfEveryErrorKind)
{
    EXPECT_EQ(ui::errorText(db::Error(1062, QStringLiteral("Duplicate entry 'A' for key 'PRIMARY'"))),
              QStringLiteral("Duplicate entry 'A' for key 'PRIMARY'"));
    EXPECT_EQ(ui::errorText(std::runtime_error("x")), QStringLiteral("x"));
}

} // namespace

namespace {

TEST(Layout, AShrinkingDisplayKeepsItsWholeTextAndGrowsBackToItsFont)
{
    QLineEdit display;
    QFont big = display.font();
    big.setPointSize(36);
    display.setFont(big);
    ui::shrinkFontToFit(&display);
    display.resize(160, 60);
    display.show();

    display.setText(QStringLiteral("1.234.567.890"));
    const int room = display.contentsRect().width() - 8;
    EXPECT_LT(display.font().pointSize(), 36);
    EXPECT_LE(QFontMetrics(display.font()).horizontalAdvance(display.text()), room);

    display.setText(QStringLiteral("500"));
    EXPECT_EQ(display.font().pointSize(), 36);

    // A narrower display shrinks the same text again.
    display.setText(QStringLiteral("65.500"));
    display.resize(60, 60);
    EXPECT_LT(display.font().pointSize(), 36);
}

} // namespace
