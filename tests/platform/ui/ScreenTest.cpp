// How the program reads on a laptop's screen: combo boxes as wide as their
// items, windows as large as their grids, the program's own texts and dates
// in Indonesian, and the "no date" shown empty.

#include "platform/db/MemTable.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Language.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MdiHost.h"
#include "platform/ui/RecordBinder.h"

#include "support/FormTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using db::FieldType;
using namespace Qt::StringLiterals;

namespace {

// Fixture for the tests of what the user sees. The style and the language belong to the
// application object, not to one form, so they are set once before the first test and every test
// here reads texts and widths under them.
class ScreenTest : public testsupport::FormTest {
protected:
    static void SetUpTestSuite()
    {
        ui::applyStyle(*qApp);
        // The expected words below, such as Des, Simpan and Batal, depend on this call.
        ui::applyLanguage(*qApp);
    }
};

// The room a combo box gives the text of its current item.
int textRoom(const QComboBox &combo)
{
    // The option is filled from the widget because the style computes the parts of a combo box
    // from it. The edit field is what remains of the box beside its frame and arrow, so it is
    // narrower than the widget's own width.
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.rect = combo.rect();
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
}

// Three boxes are shown empty and filled afterwards, so a width taken once at the first layout
// would be too small. Each item is then measured in the box's own font against the room the box
// gives its text.
TEST_F(ScreenTest, AComboBoxIsAsWideAsItsLongestItemAlsoWhenFilledAfterItShows)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *inGrid = new QComboBox;
    auto *fitted = new QComboBox;
    auto *plain = new QComboBox;
    // Four characters are fewer than either item has (11 and 17), so this box passes only if its
    // items can widen it beyond the length it was fitted to.
    ui::fitWidth(fitted, 4);
    ui::FieldGrid fields;
    fields.row(u"Divisi"_s, inGrid).row(u"Gudang"_s, fitted);
    layout->addLayout(fields.layout());
    auto *row = new QHBoxLayout;
    row->addWidget(plain);
    // The stretch takes the spare width of the row. Without it the plain box would be drawn out to
    // the window's width and would pass whatever size it asks for.
    row->addStretch(1);
    layout->addLayout(row);
    window.resize(900, 300); // a form with room to spare
    showWindow(&window);

    const QStringList items{u"UNIT GROSIR"_s, u"GD - Gudang Utama"_s};
    const struct {
        const char *what;
        QComboBox *combo;
    } cases[] = {{"in a field grid", inGrid}, {"fitted to 4 characters", fitted}, {"in a plain layout", plain}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Forms fill their boxes when they show, after the first layout.
        c.combo->addItems(items);
        // New items change the size a box asks for, but the layout acts on that only when events
        // are handled, so the width is read after settling.
        settle();
        for (int i = 0; i < items.size(); ++i) {
            c.combo->setCurrentIndex(i);
            EXPECT_GE(textRoom(*c.combo), c.combo->fontMetrics().horizontalAdvance(items[i])) << items[i].toStdString();
        }
    }
}

TEST_F(ScreenTest, EntriesThatTakeTypingAreAsWideAsWhatTheyTake)
{
    QWidget window;
    auto *unit = new QComboBox;
    // This has to come first: a combo box has no line edit to limit until it is editable.
    unit->setEditable(true);
    ui::limitLength(unit->lineEdit(), 10);
    unit->addItems({u"PCS"_s, u"LSN"_s});
    // An entry limited to its column is as wide as the column, not more.
    auto *order = new QLineEdit;
    // Eleven is the length of a code such as SO250100001, which is measured against the entry
    // below.
    ui::limitLength(order, 11);
    // Long entries side by side take together what one long entry takes.
    const auto limited = [](int length) {
        // Made without a parent. The window takes ownership of these entries when it is given the
        // layout that holds them.
        auto *edit = new QLineEdit;
        ui::limitLength(edit, length);
        return edit;
    };
    QLineEdit *armada = limited(100), *npwpName = limited(100), *npwpAddress = limited(200);
    ui::FieldGrid fields;
    fields.row(u"Satuan"_s, unit).row(u"No SO"_s, order).row(u"Jumlah Armada"_s, armada);
    fields.row(u"NPWP (Nama / Alamat)"_s, {npwpName, npwpAddress});
    window.setLayout(fields.layout());
    window.resize(900, 100);
    showWindow(&window);
    // The items have three letters, so a width fit for these ten characters can come only from the
    // limit set on the line edit, not from the list.
    EXPECT_GE(unit->lineEdit()->width(), unit->fontMetrics().horizontalAdvance(u"PCSMNM-001"_s));
    // The width is held from both sides: eleven characters must fit, yet the entry must stay
    // narrower than twenty digits although the window has room for more.
    EXPECT_LT(order->width(), order->fontMetrics().horizontalAdvance(QString(20, u'0')));
    EXPECT_GE(order->width(), order->fontMetrics().horizontalAdvance(u"SO250100001"_s));
    // The pair, limited to 100 and 200, must lie within the span of the single entry limited to
    // 100, with 12 pixels allowed at the right edge. Positions are relative to the parent widget,
    // so they compare only while the entries share one.
    EXPECT_LE(npwpName->geometry().left(), armada->geometry().left());
    EXPECT_LE(npwpAddress->geometry().right(), armada->geometry().right() + 12);

    // A smaller window: the long entries give way, and the row stays inside it.
    window.resize(480, 100);
    settle();
    EXPECT_LE(npwpAddress->geometry().right(), window.width());
    // Giving way has a floor: even the last entry of the row keeps room for twenty digits.
    EXPECT_GE(npwpAddress->width(), npwpAddress->fontMetrics().horizontalAdvance(QString(20, u'0')));
    EXPECT_EQ(order->width(), order->minimumWidth()); // a code keeps its width
}

TEST_F(ScreenTest, TheNoDateShowsEmptyAndMonthsAreIndonesian)
{
    db::MemTable rows;
    rows.addField(u"Tgl"_s, FieldType::Date);
    rows.addField(u"TglBatal"_s, FieldType::DateTime);
    // Row 0 gets a real date and row 1 the date 30/12/1899, which stands for "no date" and must
    // show as nothing in both columns.
    for (const QDate &day : {QDate(2026, 12, 15), QDate(1899, 12, 30)}) {
        rows.append();
        rows.field(u"Tgl"_s).setValue(day);
        rows.field(u"TglBatal"_s).setValue(QDateTime(day, QTime(0, 0)));
        rows.post();
    }
    ui::DbGrid grid;
    // The table is declared before the grid and so is destroyed after it; the grid never holds a
    // dataset that is gone.
    grid.setDataset(&rows);
    // The first column brings its own pattern and shows 15 Des 2026. The second has none and falls
    // back to 15/12/2026, without the midnight its value carries.
    grid.setColumns({{"Tgl", "TANGGAL", 12, "dd mmm yyyy"}, {"TglBatal", "BATAL", 12}});
    // Reads the text the model hands to the view, so the grid need not be shown.
    const auto cell = [&](int row, int column) { return grid.model()->index(row, column).data().toString(); };
    EXPECT_EQ(cell(0, 0), u"15 Des 2026");
    EXPECT_EQ(cell(0, 1), u"15/12/2026");
    EXPECT_EQ(cell(1, 0), QString());
    EXPECT_EQ(cell(1, 1), QString());

    // A bound date entry and a display of the record.
    ui::DateEdit edit;
    edit.setValue(QDate(1899, 12, 30));
    EXPECT_TRUE(edit.isEmpty());
    // Trimmed, so an entry that shows blanks for "no date" counts as empty too.
    EXPECT_EQ(edit.text().trimmed(), QString());
    EXPECT_EQ(ui::displayText(QDate(1899, 12, 30), ui::Format::Date), QString());
    EXPECT_EQ(ui::displayText(QDate(2026, 12, 15), ui::Format::Date), u"15/12/2026");

    // Date edits and calendars name their months in Indonesian.
    EXPECT_EQ(QLocale().monthName(12, QLocale::ShortFormat), u"Des");
    ui::DateEdit monthly;
    // Here capital M stands for the month, as in Qt's date patterns, where small m means minutes;
    // the grid's pattern above writes the month in small letters.
    monthly.setDisplayFormat(u"MMMM yyyy"_s);
    monthly.setValue(QDate(2026, 8, 1));
    EXPECT_EQ(monthly.text(), u"Agustus 2026");
}

// The desktop's message box and question as shown, read before they are closed.
struct ShownBox {
    // Keeps this value when no message box was found, so a test that expects an icon fails instead
    // of passing on nothing.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString text;
};

// A desktop box blocks its caller until it is closed, so the reading is queued before the call to
// show and runs inside the box's own event loop. The function passed in must therefore open a
// modal box; the queued step writes to a local of this function by reference.
ShownBox readDesktopBox(const std::function<void()> &show)
{
    ShownBox seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.icon = box->icon();
        seen.text = box->text();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        // The order of buttons differs between platforms and styles, so they are sorted and the
        // expected lists have to be written in sorted order.
        seen.buttons.sort();
        // Ends the box's event loop, which lets the call to show return. The callers here ignore
        // the answer.
        box->done(QMessageBox::Cancel);
    });
    show();
    return seen;
}

TEST_F(ScreenTest, DesktopBoxesShowTheirKindsIconAndIndonesianButtons)
{
    ui::DesktopDialogs desktop;
    const ShownBox information =
        readDesktopBox([&] { desktop.message(ui::MessageKind::Information, u"Velmora"_s, u"Simpan Data Baru No : 1, Berhasil .."_s); });
    EXPECT_EQ(information.icon, QMessageBox::Information);
    EXPECT_EQ(information.buttons, QStringList{u"OK"_s});
    const ShownBox warning = readDesktopBox([&] { desktop.message(ui::MessageKind::Warning, u"Velmora"_s, u"Kode belum diisi ..!"_s); });
    EXPECT_EQ(warning.icon, QMessageBox::Warning);
    const ShownBox question = readDesktopBox([&] { desktop.ask(u"Velmora"_s, u"Yakin Hapus ..?"_s, ui::Buttons::YesNoCancel); });
    EXPECT_EQ(question.icon, QMessageBox::Question);
    // In sorted order: the ampersand that marks a shortcut letter sorts before any letter, so
    // Batal comes last.
    EXPECT_EQ(question.buttons, (QStringList{u"&Tidak"_s, u"&Ya"_s, u"Batal"_s}));

    // Parts lined up with tabs stand in the columns of a table.
    const ShownBox summary = readDesktopBox([&] {
        desktop.message(ui::MessageKind::Information, u"Velmora"_s,
                        u"No Jual : JT1\r\rHapus Nota\t\t: Approved\nUbah Tanggal Transaksi\t: Denied"_s);
    });
    // Hapus Nota is followed by two tabs, yet its two cells must be neighbours: a run of tabs
    // counts as one column break, with no empty cell between.
    EXPECT_TRUE(summary.text.contains(u"<td style=\"white-space:pre; padding-right:8px\">Hapus Nota</td>"
                                      u"<td style=\"white-space:pre; padding-right:8px\">: Approved</td>"_s))
        << summary.text.toStdString();
    EXPECT_TRUE(summary.text.contains(u">Ubah Tanggal Transaksi</td>"_s)) << summary.text.toStdString();

    // Qt names these standard buttons itself, so this checks that Qt's own texts are translated,
    // not just those of the program's dialogs.
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Close);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), u"Simpan");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Close)->text(), u"Tutup");
}

// The file dialog to open or to save a file speaks the program's language:
// its captions, buttons, tool tips and list titles.
TEST_F(ScreenTest, TheFileDialogSpeaksIndonesian)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(u"Laporan.xlsx"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Some words stand here with and without the ampersand because the search compares whole
    // texts, shortcut mark included.
    const QStringList english{u"Look in:"_s, u"File name:"_s, u"File &name:"_s, u"Files of type:"_s, u"Save"_s,
                              u"&Save"_s, u"Open"_s, u"&Open"_s, u"Cancel"_s, u"Name"_s, u"Size"_s, u"Type"_s,
                              u"Date Modified"_s, u"Back"_s, u"Forward"_s, u"Parent Directory"_s,
                              u"Create New Folder"_s, u"List View"_s, u"Detail View"_s};
    ui::DesktopDialogs desktop;
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        QStringList texts;
        bool shown = false;
        // Queued before the dialog opens, since the call that opens it returns only after it is
        // closed. The cast and the searches below work only on a dialog built of Qt widgets.
        QTimer::singleShot(100, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            for (const QLabel *label : dialog->findChildren<QLabel *>())
                texts << label->text();
            // The tool buttons for going back or changing the view show icons, so their words are
            // found in the tool tips.
            for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
                texts << button->text() << button->toolTip();
            for (const QHeaderView *header : dialog->findChildren<QHeaderView *>())
                for (int i = 0; header->model() && i < header->model()->columnCount(); ++i)
                    texts << header->model()->headerData(i, Qt::Horizontal).toString();
            // Cancels the dialog, and a cancelled choice must come back as an empty string.
            dialog->reject();
        });
        const QString chosen = save ? desktop.saveFileName(u"Export Excel"_s, dir.path(), u"Excel (*.xlsx)"_s)
                                    : desktop.openFileName(u"Import Excel"_s, dir.path(), u"Excel (*.xlsx)"_s);
        EXPECT_EQ(chosen, QString());
        // Without this check a dialog that was never found would leave the list of texts empty,
        // and the search for English words would pass.
        ASSERT_TRUE(shown);
        for (const QString &word : english)
            EXPECT_FALSE(texts.contains(word)) << word.toStdString() << " in " << texts.join(u" | "_s).toStdString();
        // The last word depends on the mode: the accepting button reads Simpan when saving and
        // Buka when opening.
        for (const QString &word : {u"Lihat di:"_s, u"Nama file:"_s, u"Jenis file:"_s, u"Batal"_s, u"Nama"_s,
                                    save ? u"&Simpan"_s : u"&Buka"_s})
            EXPECT_TRUE(texts.contains(word)) << word.toStdString() << " not in " << texts.join(u" | "_s).toStdString();
    }
}

// A report's grid of many columns.
ui::DbGrid *wideGrid(QWidget *parent, db::MemTable &rows)
{
    rows.addField(u"Kode"_s, FieldType::String);
    rows.addField(u"Nama"_s, FieldType::String);
    rows.addField(u"Alamat"_s, FieldType::String);
    rows.addField(u"Kota"_s, FieldType::String);
    rows.addField(u"Hutang"_s, FieldType::Float);
    auto *grid = new ui::DbGrid(parent);
    grid->setDataset(&rows);
    // The declared widths add up to 116 (10 + 30 + 40 + 20 + 16). No record is added, so the
    // grid's width has to come from its columns alone.
    grid->setColumns({{"Kode", "Kode", 10}, {"Nama", "Nama", 30}, {"Alamat", "Alamat", 40}, {"Kota", "Kota", 20},
                      {"Hutang", "Hutang", 16, "#,##0"}});
    return grid;
}

// The header's length is the sum of its sections, including those scrolled out of sight, so it
// tells how wide the grid would have to be to show every column.
int columnsWidth(const ui::DbGrid &grid)
{
    return grid.view()->horizontalHeader()->length();
}

// A modal report with an entry above its grid, so the window's height has to serve more than the
// grid.
class ReportWindow : public ui::ModalForm {
public:
    ReportWindow()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLineEdit(this));
        grid = wideGrid(this, rows);
        layout->addWidget(grid);
    }
    db::MemTable rows;
    ui::DbGrid *grid;
};

TEST_F(ScreenTest, AReportWindowOpensAsWideAsItsGridWithinTheScreenAndResizes)
{
    // The available geometry leaves out what the desktop reserves, such as a task bar.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    ReportWindow report;
    // The handler is handed over first because showModal blocks; the checks run while the window
    // is open, and the returned code is its answer.
    answerDialog([&](QDialog &dialog) {
        // On a screen narrower than the columns the grid need only come within 60 pixels of the
        // screen's width: at 800 pixels, 740 are enough.
        EXPECT_GE(report.grid->width(), std::min(columnsWidth(*report.grid), room.width() - 60));
        // A page of rows to read, where the screen has room.
        const int rowHeight = report.grid->view()->verticalHeader()->defaultSectionSize();
        // Fifteen rows, or half the screen if that is less: rows of 24 pixels ask for 360, but a
        // screen 600 high lowers that to 300.
        EXPECT_GE(report.grid->view()->viewport()->height(), std::min(15 * rowHeight, room.height() / 2));
        EXPECT_LE(dialog.width(), room.width());
        EXPECT_LE(dialog.height(), room.height());
        EXPECT_NE(dialog.minimumSize(), dialog.maximumSize());
        const QSize opened = dialog.size();
        // Shrinking below the opening size shows that this size is a start and not the window's
        // minimum.
        dialog.resize(opened - QSize(100, 50));
        EXPECT_EQ(dialog.size(), opened - QSize(100, 50));
        return QDialog::Rejected;
    });
    report.showModal();

    // A window to be maximised is given the screen's size before it shows,
    // which stays where nothing maximises it (an X server without a window
    // manager; this test's platform maximises every such window itself).
    ui::ModalForm preview;
    preview.setWindowState(Qt::WindowMaximized);
    // The preview is never shown in this test, so its size can come only from this call and not
    // from the platform maximising it.
    ui::fitToScreen(preview);
    EXPECT_EQ(preview.size(), room);
}

// The same grid as a child of the main window, where the area inside that window sets the limit
// instead of the screen.
class ReportChild : public ui::MdiForm {
public:
    ReportChild()
    {
        auto *layout = new QVBoxLayout(this);
        grid = wideGrid(this, rows);
        layout->addWidget(grid);
    }
    db::MemTable rows;
    ui::DbGrid *grid;
};

TEST_F(ScreenTest, AReportInTheMainWindowOpensAsWideAsItsGridWithinTheArea)
{
    ui::MdiHost &area = host();
    auto *child = area.open<ReportChild>();
    settle();
    // A subwindow's geometry is relative to the area's viewport, which is why its edges are
    // compared with 0 and the viewport's width.
    const QRect frame = child->subWindow()->geometry();
    // Unlike the modal case there is no allowance for a narrow area: the test needs a main window
    // wide enough for all the columns.
    EXPECT_GE(child->grid->width(), columnsWidth(*child->grid));
    EXPECT_GE(frame.left(), 0);
    EXPECT_LE(frame.right(), area.viewport()->width());
    child->closeForm();
}

} // namespace
