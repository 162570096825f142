#include "app/DocumentForm.h"
#include "app/DocumentStore.h"

#include "platform/db/MemTable.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MdiHost.h"

#include "support/FormTest.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// A document form with a number box, one entry and a lines grid; it counts
// the loads and the item codes its change hook saw outside filling.
class TFDokumenUji : public app::DocumentForm {
public:
    explicit TFDokumenUji(QWidget *parent = nullptr) : app::DocumentForm(parent)
    {
        setObjectName(u"FDokumenUji"_s);
        lines.addField(u"ItemDet"_s, db::FieldType::Integer);
        lines.addField(u"KodeBrg"_s, db::FieldType::String);
        lines.beforePost = [this](db::MemTable &t) { numberLine(t, u"ItemDet"_s); };
        lines.onFieldChange = [this](db::MemTable &t, int field) {
            if (!isFilling() && t.fieldName(field) == u"KodeBrg")
                typed << t.currentValue(field).toString();
        };
        dbNo = ui::make<QLineEdit>(this, u"dbNo"_s);
        dbKet = ui::make<QLineEdit>(this, u"dbKet"_s);
        grid = ui::make<ui::DbGrid>(this, u"grid"_s);
        grid->setDataset(&lines);
        grid->setColumns({ui::Column(u"ItemDet"_s, u"No."_s, 3), ui::Column(u"KodeBrg"_s, u"Kode"_s, 10).editable()});
        menu = addHapusMenu(grid, [this] { ++hapus; });
        bindLineKeys(grid, lines, u"KodeBrg"_s, [this] { return !refuseNewLine; });
        bindNumberBox(dbNo, true, [this] { loaded << dbNo->text(); });
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(dbNo);
        layout->addWidget(dbKet);
        layout->addWidget(grid);
    }
    ~TFDokumenUji() override { grid->setDataset(nullptr); }

    void addLine(const QString &code)
    {
        lines.append();
        lines.field(u"KodeBrg"_s).setValue(code);
        lines.post();
    }

    void bindEnterOnly(QLineEdit *box)
    {
        bindNumberBox(box, false, [this, box] { loaded << box->text(); }, false);
    }

    void bindNumber(QLineEdit *box, std::function<void()> load) { bindNumberBox(box, true, std::move(load)); }

    using app::DocumentForm::lineForPick;
    using app::DocumentForm::readOnly;
    using app::DocumentForm::postPendingLine;

    db::MemTable lines;
    QLineEdit *dbNo, *dbKet;
    ui::DbGrid *grid;
    QMenu *menu;
    QStringList loaded, typed;
    int hapus = 0;
    bool refuseNewLine = false;
};

class DocumentFormTest : public testsupport::FormTest {
protected:
    TFDokumenUji *open()
    {
        auto *form = host().open<TFDokumenUji>();
        showWindow(form->window());
        return form;
    }
};

TEST_F(DocumentFormTest, FillingLinesNestsAndEndsOnAnException)
{
    TFDokumenUji *f = open();
    f->lines.append();
    {
        const auto outer = f->fillingLines();
        {
            const auto inner = f->fillingLines();
            f->lines.field(u"KodeBrg"_s).setValue(u"A"_s);
        }
        EXPECT_TRUE(f->isFilling());
        f->lines.field(u"KodeBrg"_s).setValue(u"B"_s);
    }
    EXPECT_FALSE(f->isFilling());
    try {
        const auto filling = f->fillingLines();
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(f->isFilling());
    f->lines.field(u"KodeBrg"_s).setValue(u"C"_s);
    EXPECT_EQ(f->typed, QStringList{u"C"_s});  // only the cell set outside filling

    // Loading a document is a guard of its own, beside filling.
    try {
        const auto loading = f->loadingDocument();
        const auto again = f->loadingDocument();
        EXPECT_TRUE(f->isLoading());
        EXPECT_FALSE(f->isFilling());
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(f->isLoading());
}

TEST_F(DocumentFormTest, NumberBoxTypesUpperCaseAndLoadsOnEnterOrOnLeavingAfterAChange)
{
    TFDokumenUji *f = open();
    type(u"dbNo"_s, u"br26000001"_s);
    EXPECT_EQ(f->dbNo->text(), u"BR26000001"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(f->loaded, QStringList{u"BR26000001"_s});
    // Left without a change: no second load.
    focus(u"dbKet"_s);
    EXPECT_EQ(f->loaded.size(), 1);
    type(u"dbNo"_s, u"br2"_s);
    focus(u"dbKet"_s);
    EXPECT_EQ(f->loaded, (QStringList{u"BR26000001"_s, u"BR2"_s}));

    // A display takes neither typing nor the focus.
    QLineEdit *display = TFDokumenUji::readOnly(ui::make<QLineEdit>(f, u"dbNama"_s));
    EXPECT_TRUE(display->isReadOnly());
    EXPECT_EQ(display->focusPolicy(), Qt::NoFocus);

    // A box that loads on Enter only stays quiet when left.
    auto *enterOnly = ui::make<QLineEdit>(f, u"dbNoEnter"_s);
    f->layout()->addWidget(enterOnly);
    f->bindEnterOnly(enterOnly);
    type(u"dbNoEnter"_s, u"so1"_s);
    focus(u"dbKet"_s);
    EXPECT_EQ(f->loaded.size(), 2);
    focus(u"dbNoEnter"_s);
    press(Qt::Key_Return);
    EXPECT_EQ(f->loaded.last(), u"so1"_s);
}

TEST_F(DocumentFormTest, ANumberBoxBoundToTheHeadersFieldLoadsWhenTypedAndLeft)
{
    TFDokumenUji *f = open();
    // The number entry bound to the working record's field: leaving it
    // writes the field and shows it again, and the typed number still loads.
    db::MemTable header;
    header.addField(u"NoBukti"_s, db::FieldType::String);
    header.append();
    ui::RecordBinder binder(header, f);
    auto *bound = binder.bind(ui::make<QLineEdit>(f, u"dbNoBound"_s), u"NoBukti"_s);
    f->layout()->addWidget(bound);
    QStringList loaded;
    f->bindNumber(bound, [&] { loaded << header.field(u"NoBukti"_s).asString(); });
    type(u"dbNoBound"_s, u"bk26000007"_s);
    focus(u"dbKet"_s);
    EXPECT_EQ(loaded, QStringList{u"BK26000007"_s});
    EXPECT_EQ(bound->text(), u"BK26000007"_s);
    // Left again without a change: no second load.
    focus(u"dbNoBound"_s);
    focus(u"dbKet"_s);
    EXPECT_EQ(loaded.size(), 1);
}

TEST_F(DocumentFormTest, HapusOnTheGridsMenuAndTheUnsavedLinesRemoval)
{
    TFDokumenUji *f = open();
    ASSERT_EQ(f->menu->actions().size(), 1);
    EXPECT_EQ(f->menu->actions().first()->text(), u"Hapus"_s);
    f->menu->actions().first()->trigger();
    EXPECT_EQ(f->hapus, 1);

    // An empty grid asks nothing; Cancel keeps the line, OK removes it.
    EXPECT_FALSE(TFDokumenUji::removeLineAsked(f->lines, u"Hapus baris ..?"_s));
    EXPECT_TRUE(messages().isEmpty());
    f->addLine(u"A"_s);
    f->addLine(u"B"_s);
    EXPECT_EQ(f->lines.field(u"ItemDet"_s).asInteger(), 2);  // numbered on post
    answerNo();  // Cancel
    EXPECT_FALSE(TFDokumenUji::removeLineAsked(f->lines, u"Hapus baris B ..?"_s));
    EXPECT_EQ(f->lines.recordCount(), 2);
    answerYes();
    EXPECT_TRUE(TFDokumenUji::removeLineAsked(f->lines, u"Hapus baris B ..?"_s));
    EXPECT_EQ(f->lines.recordCount(), 1);
    EXPECT_EQ(messageTexts(), (QStringList{u"Hapus baris B ..?"_s, u"Hapus baris B ..?"_s}));
}

TEST_F(DocumentFormTest, DownAddsALineAfterTheLastFilledOneAndInsertAddsOneAtOnce)
{
    TFDokumenUji *f = open();
    f->grid->view()->setFocus();
    press(Qt::Key_Down);   // an empty grid: the first line, its code cell current
    ASSERT_EQ(f->lines.recordCount(), 1);
    EXPECT_EQ(f->grid->view()->currentIndex().column(), 1);
    press(Qt::Key_Down);   // the last line has no code yet: no second one
    EXPECT_EQ(f->lines.recordCount(), 1);
    f->lines.edit();
    f->lines.field(u"KodeBrg"_s).setValue(u"A"_s);
    f->lines.post();
    press(Qt::Key_Down);
    EXPECT_EQ(f->lines.recordCount(), 2);
    f->lines.moveTo(0);
    press(Qt::Key_Down);   // not the last line: only moves
    EXPECT_EQ(f->lines.recNo(), 1);
    EXPECT_EQ(f->lines.recordCount(), 2);
    press(Qt::Key_Insert);
    EXPECT_EQ(f->lines.recordCount(), 3);
    f->refuseNewLine = true;
    press(Qt::Key_Insert);
    EXPECT_EQ(f->lines.recordCount(), 3);
}

TEST_F(DocumentFormTest, PendingLineIsPostedOrDroppedAndAPickFillsAnEmptyLine)
{
    TFDokumenUji *f = open();
    f->lines.append();  // a line begun and left without an item code
    TFDokumenUji::postPendingLine(f->lines, u"KodeBrg"_s);
    EXPECT_EQ(f->lines.recordCount(), 0);
    f->lines.append();
    f->lines.field(u"KodeBrg"_s).setValue(u"A"_s);
    TFDokumenUji::postPendingLine(f->lines, u"KodeBrg"_s);
    EXPECT_EQ(f->lines.recordCount(), 1);
    EXPECT_EQ(f->lines.state(), db::Dataset::State::Browse);

    // A pick on a filled line adds one; on a line being typed it fills that one.
    TFDokumenUji::lineForPick(f->lines, u"KodeBrg"_s);
    EXPECT_EQ(f->lines.state(), db::Dataset::State::Insert);
    TFDokumenUji::lineForPick(f->lines, u"KodeBrg"_s);
    f->lines.field(u"KodeBrg"_s).setValue(u"B"_s);
    f->lines.post();
    EXPECT_EQ(f->lines.recordCount(), 2);
}

TEST_F(DocumentFormTest, OutcomeShowsTheRefusalAndFocusesTheEntryItNames)
{
    using R = app::DocumentSaveResult;
    struct Case {
        R::Outcome outcome;
        R::Focus focus;
        bool saved;
        QString focused;  // empty: the focus stays on dbKet
        bool warned;
    };
    const Case cases[] = {
        {R::Invalid, R::Focus::Number, false, u"dbNo"_s, true},
        {R::Refused, R::Focus::Grid, false, u"grid"_s, true},
        {R::Refused, R::Focus::Warehouse, false, {}, true},  // no warehouse entry given
        {R::Invalid, R::Focus::Partner, false, u"dbKet2"_s, true},
        {R::Declined, R::Focus::None, false, {}, false},
        {R::Saved, R::Focus::None, true, {}, false},
    };
    TFDokumenUji *f = open();
    auto *partner = ui::make<QLineEdit>(f, u"dbKet2"_s);
    f->layout()->addWidget(partner);
    for (const Case &c : cases) {
        focus(u"dbKet"_s);
        clearMessages();
        R result;
        result.outcome = c.outcome;
        result.focus = c.focus;
        result.message = u"Dokumen ditolak ..!"_s;
        EXPECT_EQ(TFDokumenUji::showOutcome(result, f->dbNo, f->grid, nullptr, partner), c.saved);
        EXPECT_EQ(focusedName(), c.focused.isEmpty() ? u"dbKet"_s : c.focused) << int(c.outcome);
        EXPECT_EQ(messageTexts(), c.warned ? QStringList{u"Dokumen ditolak ..!"_s} : QStringList{});
    }

    // A refusal the store marks as an error is shown as one.
    clearMessages();
    R error;
    error.message = u"Rincian barang belum diisi!"_s;
    error.asError = true;
    EXPECT_FALSE(TFDokumenUji::showOutcome(error, f->dbNo, f->grid));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().front().kind, ui::MessageKind::Error);
    // ... one it marks as plain as a plain message.
    clearMessages();
    R plain;
    plain.message = u"Tanggal tidak boleh kosong!"_s;
    plain.plain = true;
    EXPECT_FALSE(TFDokumenUji::showOutcome(plain, f->dbNo, f->grid));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().front().kind, ui::MessageKind::Plain);

    // A delete: the refusal is shown, only a delete answers true.
    using D = app::DocumentDeleteResult;
    for (const auto &[outcome, deleted, warned] :
         {std::tuple{D::Deleted, true, false}, {D::Declined, false, false}, {D::Refused, false, true}}) {
        clearMessages();
        EXPECT_EQ(TFDokumenUji::showOutcome(D{outcome, u"Tidak dapat dihapus ..!"_s, false}), deleted);
        EXPECT_EQ(messageTexts(), warned ? QStringList{u"Tidak dapat dihapus ..!"_s} : QStringList{});
    }
}

// A refusal may name a header entry by its field, or a line of the grid:
// the line is current while the refusal is read, then the focus moves.
TEST_F(DocumentFormTest, OutcomeFocusesTheFieldsEntryOrTheLineAtFault)
{
    using R = app::DocumentSaveResult;
    TFDokumenUji *f = open();
    f->addLine(u"A"_s);
    f->addLine(u"B"_s);
    f->addLine(u"C"_s);
    int rowWhenWarned = -1;
    const TFDokumenUji::OutcomeEntries entries{
        .number = f->dbNo,
        .grid = f->grid,
        .field = [f](const QString &field) { return field == u"Keterangan" ? f->dbKet : nullptr; },
        .line = [f](int line) { f->lines.moveTo(line); }};

    R onField;
    onField.message = u"Keterangan wajib diisi ..!"_s;
    onField.focus = R::Focus::Field;
    onField.field = u"Keterangan"_s;
    focus(u"dbNo"_s);
    EXPECT_FALSE(TFDokumenUji::showOutcome(onField, entries));
    EXPECT_EQ(focusedName(), u"dbKet"_s);

    R onLine;
    onLine.message = u"Jumlah Barang B harus lebih besar dari 0 ..!"_s;
    onLine.focus = R::Focus::Grid;
    onLine.line = 1;
    f->lines.moveTo(2);
    onBoxShown([&] { rowWhenWarned = f->lines.recNo(); });
    EXPECT_FALSE(TFDokumenUji::showOutcome(onLine, entries));
    onBoxShown({});
    EXPECT_EQ(rowWhenWarned, 1);
    EXPECT_EQ(focusedName(), u"grid"_s);
}

TEST(DrawnNumberTest, DrawsOnceAndKeepsTheNumberThroughTheRuns)
{
    app::DrawnNumber drawn;
    int draws = 0;
    const auto draw = [&] { return u"BR2600000%1"_s.arg(++draws); };
    EXPECT_EQ(drawn.take(draw), u"BR26000001"_s);
    EXPECT_EQ(drawn.take(draw), u"BR26000001"_s);
    EXPECT_EQ(draws, 1);
    drawn.keep(u"BR26000007"_s);  // the header took a later number itself
    EXPECT_EQ(drawn.take(draw), u"BR26000007"_s);
    EXPECT_EQ(draws, 1);
}

} // namespace
