/*
 * Runs the ui layer's message boxes, questions, file choices and modal forms with no user present:
 * a test queues its answers, calls the code that raises the boxes, then reads back what was
 * recorded. A question or modal dialog with no queued answer is reported as a test failure and
 * answered as a refusal, so answers have to be queued before the call. Small forms, a modal pick
 * list and MDI children, serve to check that focus returns to the field that raised a box. One
 * test stands outside the fixture and redirects the process's XDG directories to control which
 * programs the desktop knows.
 */
#include "platform/ui/DesktopApps.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/MdiHost.h"
#include "platform/ui/ServerWait.h"
#include "support/FormTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>

#include <functional>

namespace {

using testsupport::ShownMessage;
using ui::Dialogs;
using ui::MessageKind;

// Pins the application name for each test, because a box raised without a title takes that name as
// its title. The name belongs to the whole process, so the old one is kept in m_name and put back.
class DialogsTest : public testsupport::FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        m_name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp(): first the name, then the base fixture.
        QCoreApplication::setApplicationName(m_name);
        FormTest::TearDown();
    }

private:
    QString m_name;
};

TEST_F(DialogsTest, MessagesAreRecordedWithTheApplicationNameAsDefaultTitle)
{
    Dialogs::information(QStringLiteral("Data berhasil disimpan"));
    Dialogs::warning(QStringLiteral("Kode Barang belum diisi"), QStringLiteral("Perhatian"));
    Dialogs::error(QStringLiteral("Gagal simpan: Duplicate entry"));
    Dialogs::message(QStringLiteral("Selesai"));

    // The lists are compared element by element, so this checks the order of recording as well as
    // the kinds. The warning passes its own title and keeps it; the other three show the
    // application name.
    const QList<ShownMessage> expected{
        {MessageKind::Information, QStringLiteral("Velmora"), QStringLiteral("Data berhasil disimpan")},
        {MessageKind::Warning, QStringLiteral("Perhatian"), QStringLiteral("Kode Barang belum diisi")},
        {MessageKind::Error, QStringLiteral("Velmora"), QStringLiteral("Gagal simpan: Duplicate entry")},
        {MessageKind::Plain, QStringLiteral("Velmora"), QStringLiteral("Selesai")},
    };
    EXPECT_EQ(messages(), expected);
}

// What a delete button of a master form does with its question.
QStringList deleteCodes(const QStringList &codes)
{
    // Asks once for each code, in the order given. A "No" skips that code and the loop goes on
    // with the next, so the result can have gaps: Yes, No, Yes over B001, B002, B003 gives B001
    // and B003.
    QStringList deleted;
    for (const QString &code : codes)
        if (Dialogs::confirm(QStringLiteral("Yakin Hapus Master Barang '%1'..?").arg(code)))
            deleted << code;
    return deleted;
}

TEST_F(DialogsTest, QuestionsAreAnsweredInTheOrderQueued)
{
    // One answer for each of the three codes. With one fewer, the last question would be an
    // unexpected one and fail the test.
    answerYes();
    answerNo();
    answerYes();
    EXPECT_EQ(deleteCodes({QStringLiteral("B001"), QStringLiteral("B002"), QStringLiteral("B003")}),
              (QStringList{QStringLiteral("B001"), QStringLiteral("B003")}));
    // The refused B002 is missing from the deleted codes but was still asked, so all three texts
    // are recorded.
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Yakin Hapus Master Barang 'B001'..?"),
                                           QStringLiteral("Yakin Hapus Master Barang 'B002'..?"),
                                           QStringLiteral("Yakin Hapus Master Barang 'B003'..?")}));
    EXPECT_EQ(messages().front().kind, MessageKind::Confirmation);
}

TEST_F(DialogsTest, QuestionsWithOtherButtonsMapTheirAnswers)
{
    // `given` is the answer queued for the box, `expected` what ask() must return for it. An
    // OK/Cancel box also answers with Yes or No, so a caller tests for the same two values as with
    // a Yes/No question.
    struct Case {
        ui::Buttons buttons;
        ui::Answer given;
        ui::Answer expected;
    };
    const Case cases[] = {
        {ui::Buttons::OkCancel, ui::Answer::Yes, ui::Answer::Yes},
        {ui::Buttons::OkCancel, ui::Answer::No, ui::Answer::No},
        {ui::Buttons::YesNoCancel, ui::Answer::Cancel, ui::Answer::Cancel},
        {ui::Buttons::YesNoCancel, ui::Answer::No, ui::Answer::No},
    };
    for (const Case &c : cases) {
        // The answer is queued before ask() is called, since ask() takes it during the call.
        switch (c.given) {
        case ui::Answer::Yes: answerYes(); break;
        case ui::Answer::No: answerNo(); break;
        case ui::Answer::Cancel: answerCancel(); break;
        }
        EXPECT_EQ(Dialogs::ask(QStringLiteral("Apakah peak season?"), c.buttons), c.expected);
    }
}

TEST_F(DialogsTest, AnUnexpectedQuestionFailsWithItsTextAndIsAnsweredNo)
{
    // Starts as true so that the false below can come from nothing but the call.
    bool answer = true;
    // The macro catches the failure that the question raises and demands exactly one whose message
    // contains this text. The non-fatal form is needed here: the fatal one does not allow its
    // statement to use local variables such as `answer`.
    EXPECT_NONFATAL_FAILURE(answer = Dialogs::confirm(QStringLiteral("Simpan Data..?")), "Simpan Data..?");
    EXPECT_FALSE(answer);
}

TEST_F(DialogsTest, FileChoicesAndOpenedFilesGoThroughTheScript)
{
    chooseSaveFile(QStringLiteral("/tmp/penjualan.xlsx"));
    chooseOpenFile(QString());
    EXPECT_EQ(Dialogs::saveFileName(QStringLiteral("Simpan ke Excel")), QStringLiteral("/tmp/penjualan.xlsx"));
    EXPECT_TRUE(Dialogs::openFileName(QStringLiteral("Import Excel")).isEmpty()) << "an empty choice is a cancel";
    // Opening succeeds by default and just records the path, so no program is started by the test.
    EXPECT_TRUE(Dialogs::openFile(QStringLiteral("/tmp/penjualan.xlsx")));
    EXPECT_EQ(openedFiles(), QStringList{QStringLiteral("/tmp/penjualan.xlsx")});
    // A non-empty start value, so that the empty path below proves that the unexpected file choice
    // came back as a cancel.
    QString path = QStringLiteral("unchanged");
    EXPECT_NONFATAL_FAILURE(path = Dialogs::openFileName(QStringLiteral("Restore")), "Restore");
    EXPECT_TRUE(path.isEmpty());
}

// A desktop's programs for a workbook, by the freedesktop.org rules: none
// in an empty desktop (the desktop's opener would start and open nothing,
// so the file is not handed to it), a desktop entry that declares the type,
// a default given in mimeapps.list, and an association removed there.
TEST(DesktopApps, AWorkbookOpensOnlyWhereADesktopProgramTakesItsType)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The variables by which freedesktop.org programs find their data and configuration
    // directories. `kept` holds the old values in the same order, and the restoring loop pairs the
    // two by index, so its bound of 4 has to follow this list.
    const QByteArray names[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
    QList<QByteArray> kept;
    for (const QByteArray &n : names)
        kept << qgetenv(n.constData());
    // A scope guard, because a failing ASSERT returns from the middle of the test and the
    // variables must be put back on that path too. A variable that was unset is read as empty and
    // comes back as empty, which the XDG rules treat as unset.
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 4; ++i)
            qputenv(names[i].constData(), kept[i]);
    });
    // The desktop's types of files come along; its programs stay behind.
    const QString types = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                 QStringLiteral("mime/packages/freedesktop.org.xml"));
    ASSERT_FALSE(types.isEmpty()) << "the freedesktop.org types of files are not installed";
    QDir().mkpath(home.path() + QStringLiteral("/system/mime/packages"));
    ASSERT_TRUE(QFile::copy(types, home.path() + QStringLiteral("/system/mime/packages/freedesktop.org.xml")));
    // Changed after the types file has been located and copied: locate() searches the directories
    // that these variables name, and would no longer find the installed one. "data" and "config"
    // play the user's own directories, "system" and "etc" the shared ones.
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", (home.path() + QStringLiteral("/system")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (home.path() + QStringLiteral("/etc")).toLocal8Bit());
    // Writes a file below `home`, making its directories first. Truncate replaces earlier content,
    // so the second mimeapps.list below does not keep the section of the first. The file is closed
    // when the lambda returns, so its text is on disk before the next lookup. A failed ASSERT
    // leaves this lambda, not the test.
    const auto write = [&](const QString &relative, const QByteArray &text) {
        const QString path = home.path() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    const QString workbook = home.path() + QStringLiteral("/Laporan.xlsx");
    write(QStringLiteral("Laporan.xlsx"), "PK");

    // The applications directory does not exist yet, so this also covers a lookup with nothing to
    // search.
    EXPECT_TRUE(ui::applicationsFor(workbook).isEmpty());
    EXPECT_FALSE(ui::DesktopDialogs().openFile(workbook)) << "an empty desktop opens nothing";

    write(QStringLiteral("system/applications/calc.desktop"),
          "[Desktop Entry]\nType=Application\nName=Calc\nExec=calc %f\n"
          "MimeType=application/vnd.ms-excel;application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;\n");
    // A second program that takes plain text alone. It must stay out of the first result, while
    // calc is found although the workbook's type stands second in its list.
    write(QStringLiteral("system/applications/viewer.desktop"),
          "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\nMimeType=text/plain;\n");
    EXPECT_EQ(ui::applicationsFor(workbook), QStringList{QStringLiteral("calc.desktop")});
    // Neither entry declares a type for .pdf, and this file is never written, so the lookup has to
    // manage with a path that does not exist.
    EXPECT_TRUE(ui::applicationsFor(home.path() + QStringLiteral("/Laporan.pdf")).isEmpty());

    // The removal stands in the user's configuration and the program in the shared data directory:
    // the user's file has to win over what the entry itself declares.
    write(QStringLiteral("config/mimeapps.list"),
          "[Removed Associations]\napplication/vnd.openxmlformats-officedocument.spreadsheetml.sheet=calc.desktop;\n");
    EXPECT_TRUE(ui::applicationsFor(workbook).isEmpty()) << "an association the user removed";

    // Rewriting the list drops the removal, so calc is back through its own entry. The viewer does
    // not declare the type at all, yet it comes first because the user made it the default.
    write(QStringLiteral("config/mimeapps.list"),
          "[Default Applications]\napplication/vnd.openxmlformats-officedocument.spreadsheetml.sheet=viewer.desktop;\n");
    EXPECT_EQ(ui::applicationsFor(workbook), (QStringList{QStringLiteral("viewer.desktop"), QStringLiteral("calc.desktop")}));
}

// A workbook that no program opens: where it is, and a copy kept where the
// user chooses; "No" keeps only the file written.
TEST_F(DialogsTest, AFileThatNoProgramOpensIsSavedWhereTheUserChooses)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString written = folder.filePath(QStringLiteral("Velmora-abc.xlsx"));
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK");
    f.close();
    // While files can be opened, showFile() returns true and asks nothing.
    EXPECT_TRUE(Dialogs::showFile(written, QStringLiteral("File Excel"), QStringLiteral("Excel 2007 Files (*.xlsx)")));
    EXPECT_TRUE(messages().isEmpty());

    // Stays in force for the rest of the test, so the second showFile() call below meets the same
    // refusal. An answer is queued because showFile() now asks a question.
    noProgramOpensFiles();
    answerNo();
    EXPECT_FALSE(Dialogs::showFile(written, QStringLiteral("File Excel"), QStringLiteral("Excel 2007 Files (*.xlsx)")));
    ASSERT_EQ(messageTexts().size(), 1);
    // Compares the start of the text and leaves the wording of the question after it open. The
    // path is expected with the platform's own separators.
    EXPECT_TRUE(messageTexts().first().startsWith(
        QStringLiteral("File Excel tersimpan di \"%1\", tetapi tidak ada program yang membukanya.").arg(
            QDir::toNativeSeparators(written))));

    clearMessages();
    answerYes();
    // The chosen name has no extension; the file checked below has .xlsx, so showFile() has to add
    // it.
    chooseSaveFile(folder.filePath(QStringLiteral("Neraca Desember")));
    Dialogs::showFile(written, QStringLiteral("File Excel"), QStringLiteral("Excel 2007 Files (*.xlsx)"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Neraca Desember.xlsx"))));
    // The file is copied, not moved: the one first written is still there.
    EXPECT_TRUE(QFile::exists(written));
}

// A pick list in the program's shape: the caller fills `cari`, shows it
// modally and reads `kode` (empty: nothing chosen).
class PickForm : public ui::ModalForm {
public:
    explicit PickForm(QWidget *parent = nullptr) : ModalForm(parent)
    {
        // The title also matters to the tests: an unexpected modal dialog is reported by it.
        setWindowTitle(QStringLiteral("Daftar Barang"));
        auto *layout = new QVBoxLayout(this);
        dbCari = new QLineEdit(this);
        // The fixture's focus() and type() find a widget by its object name, so these names have
        // to match the strings used in the cases below.
        dbCari->setObjectName(QStringLiteral("dbCari"));
        layout->addWidget(dbCari);
        gridList = new QListWidget(this);
        gridList->setObjectName(QStringLiteral("gridList"));
        layout->addWidget(gridList);
        auto *btnPilih = new QPushButton(QStringLiteral("F9 - &Pilih"), this);
        btnPilih->setObjectName(QStringLiteral("btnPilih"));
        layout->addWidget(btnPilih);
        auto *btnKeluar = new QPushButton(QStringLiteral("F10 - &Keluar"), this);
        btnKeluar->setObjectName(QStringLiteral("btnKeluar"));
        layout->addWidget(btnKeluar);

        connect(dbCari, &QLineEdit::textChanged, this, &PickForm::fill);
        connect(btnPilih, &QPushButton::clicked, this, &PickForm::choose);
        connect(btnKeluar, &QPushButton::clicked, this, &QDialog::reject);
        // No other line of this form binds F9 or F10, so the keys named in the button captions
        // depend on this call. It comes after both buttons have been made.
        keys().bindButtons();
        keys().bind(Qt::Key_Return, [this] { choose(); }, gridList);
        keys().setEscapeCloses(true);
    }

    void fill()
    {
        // The list is rebuilt from nothing on each change of the text, which also drops the
        // current row. An empty text is a prefix of every code and lists all three; "B" leaves
        // B001 and B002; "X" leaves none.
        gridList->clear();
        for (const QString &code : {QStringLiteral("B001"), QStringLiteral("B002"), QStringLiteral("C001")})
            if (code.startsWith(dbCari->text()))
                gridList->addItem(code);
    }

    void choose()
    {
        // Accepts even when no row is current. `kode` then stays empty, and that is how the caller
        // learns that nothing was chosen.
        if (QListWidgetItem *item = gridList->currentItem())
            kode = item->text();
        accept();
    }

    QString cari;
    QString kode;
    // Both widgets belong to the form through their Qt parent; the pointers are public so that a
    // test can drive them.
    QLineEdit *dbCari;
    QListWidget *gridList;

protected:
    void showEvent(QShowEvent *event) override
    {
        // setText() emits textChanged, and so fills the list, when the text really changes. With
        // an empty `cari` on a fresh form there is no signal, which is why fill() is also called
        // directly. Both run before the base class handles the event, so the form does not appear
        // with an empty list.
        dbCari->setText(cari);
        fill();
        ModalForm::showEvent(event);
    }
};

// The caller's side of a pick list.
QString pickItem(const QString &cari)
{
    // The form lives on the stack, so `kode` is read after showModal() returns and before the form
    // goes. Any result other than Accepted gives an empty code without looking at `kode`.
    PickForm list;
    list.cari = cari;
    if (list.showModal() != QDialog::Accepted)
        return {};
    return list.kode;
}

TEST_F(DialogsTest, APickListIsAnsweredByDrivingItAndReadAfterItCloses)
{
    // `answer` runs while the dialog is open and plays the user. The result it returns counts for
    // a dialog that is still open by then.
    struct Case {
        const char *what;
        QString cari;
        FormTest::DialogAnswer answer;
        QString expected;
    };
    const std::vector<Case> cases{
        {"Enter in the grid chooses the current row", QStringLiteral("B"),
         [this](QDialog &) {
             // "B" lists just B001 and B002, so two presses of Down end on the last row, B002, and
             // Return in the grid takes it.
             focus(QStringLiteral("gridList"));
             press(Qt::Key_Down);
             press(Qt::Key_Down);
             press(Qt::Key_Return);
             return QDialog::Accepted;
         },
         QStringLiteral("B002")},
        {"typing filters, F9 chooses", QString(),
         [this](QDialog &d) {
             // Typing "C" refills the list through textChanged and leaves C001 alone. The refill
             // leaves no chosen row, so row 0 is set before F9; otherwise the form would be
             // accepted with an empty code.
             type(QStringLiteral("dbCari"), QStringLiteral("C"));
             static_cast<PickForm &>(d).gridList->setCurrentRow(0);
             press(Qt::Key_F9);
             return QDialog::Accepted;
         },
         QStringLiteral("C001")},
        {"F10 leaves without a choice", QStringLiteral("B"),
         [this](QDialog &) {
             press(Qt::Key_F10);
             return QDialog::Accepted; // the form's own result wins
         },
         QString()},
        {"Esc closes", QStringLiteral("B"),
         [this](QDialog &) {
             press(Qt::Key_Escape);
             return QDialog::Accepted;
         },
         QString()},
        {"accepted with no row chosen", QStringLiteral("X"), [](QDialog &) { return QDialog::Accepted; },
         QString()},
    };
    for (const Case &c : cases) {
        // Queued first, because pickItem() does not return until the dialog has been answered. In
        // the last case "X" matches no code, so the form is accepted and still yields an empty
        // string.
        answerDialog(c.answer);
        EXPECT_EQ(pickItem(c.cari), c.expected) << c.what;
    }
}

TEST_F(DialogsTest, AnUnexpectedModalDialogFailsWithItsTitleAndIsRejected)
{
    QString chosen = QStringLiteral("unchanged");
    EXPECT_NONFATAL_FAILURE(chosen = pickItem(QStringLiteral("B")), "Daftar Barang");
    EXPECT_TRUE(chosen.isEmpty());
}

// A master form in the program's shape: an amount, a grid whose cells are
// edited in place, and "F10 - Keluar".
class MasterForm : public ui::MdiForm {
public:
    // The form's name is appended to the name of each widget, so that two of these forms in one
    // host can be told apart: dbJumlahGroup and dbJumlahRakitan.
    explicit MasterForm(const QString &name)
    {
        setObjectName(name);
        setWindowTitle(name);
        auto *layout = new QVBoxLayout(this);
        dbJumlah = new QLineEdit(this);
        dbJumlah->setObjectName(QStringLiteral("dbJumlah") + name);
        layout->addWidget(dbJumlah);
        grid = new QListWidget(this);
        grid->setObjectName(QStringLiteral("grid") + name);
        layout->addWidget(grid);
        btnKeluar = new QPushButton(QStringLiteral("F10 - Keluar"), this);
        btnKeluar->setObjectName(QStringLiteral("btnKeluar") + name);
        layout->addWidget(btnKeluar);
    }

    // An editor over a cell, as the grid opens one.
    QLineEdit *openCellEditor()
    {
        // The editor is a child of the grid's viewport and takes the focus at once. When it is
        // deleted, the nearest place left for the focus is the grid itself.
        auto *editor = new QLineEdit(grid->viewport());
        editor->setObjectName(QStringLiteral("cellEditor"));
        editor->show();
        editor->setFocus();
        return editor;
    }

    QLineEdit *dbJumlah;
    QListWidget *grid;
    QPushButton *btnKeluar;
};

TEST_F(DialogsTest, AfterABoxTheFocusIsBackInTheFormAndFieldThatRaisedIt)
{
    // `raise` shows the box, `question` says that it needs a queued answer, and `focused` is the
    // object name that must have the focus afterwards.
    struct Case {
        const char *what;
        bool cellEditor; // the focus was in a cell editor that the refusal frees
        bool question;
        std::function<void()> raise;
        const char *focused;
    };
    const Case cases[] = {
        {"an error about the amount", false, false, [] { Dialogs::error(QStringLiteral("'abc' bukan angka yang sah")); },
         "dbJumlahRakitan"},
        {"a warning", false, false, [] { Dialogs::warning(QStringLiteral("Kode Barang belum diisi ..!")); },
         "dbJumlahRakitan"},
        {"a question", false, true, [] { Dialogs::confirm(QStringLiteral("Simpan Data..?")); }, "dbJumlahRakitan"},
        {"a refused cell", true, false, [] { Dialogs::error(QStringLiteral("'abc' bukan angka yang sah")); },
         "gridRakitan"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *group = new MasterForm(QStringLiteral("Group"));
        auto *rakitan = new MasterForm(QStringLiteral("Rakitan"));
        host().addForm(group);
        host().addForm(rakitan);
        showWindow(&host());
        // The form added last is the active one. Checked as a precondition: if Group were active
        // from the start, the checks after the box would not show that anything was given back.
        ASSERT_EQ(host().activeSubWindow(), rakitan->subWindow());
        // A QPointer turns null when its widget is deleted. In the cases without an editor it is
        // null from the start, and deleting null does nothing, so one handler serves all cases.
        QPointer<QLineEdit> editor;
        if (c.cellEditor)
            editor = rakitan->openCellEditor();
        else
            focus(rakitan->dbJumlah->objectName());

        // A box as the desktop shows it: the activation it hands back on
        // closing lands on another form, with the focus on that form's
        // button; a refused cell's editor is gone by then.
        onBoxShown([&] {
            delete editor.data();
            host().setActiveSubWindow(group->subWindow());
            group->btnKeluar->setFocus();
        });
        if (c.question)
            answerYes();
        // The record grows over all the cases, so the boxes of this one are counted as a
        // difference.
        const qsizetype before = messages().size();
        c.raise();
        const qsizetype boxes = messages().size() - before;
        // The handler refers to local variables of this pass, so it is removed before they go out
        // of scope. settle() then lets queued activation and focus changes finish before they are
        // checked.
        onBoxShown({});
        settle();

        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(host().activeSubWindow(), rakitan->subWindow());
        EXPECT_EQ(focusedName(), QString::fromLatin1(c.focused));
        // Both forms are closed and the events run, so the next pass does not meet forms with the
        // same object names in the host.
        group->closeForm();
        rakitan->closeForm();
        settle();
    }
}

TEST_F(DialogsTest, AfterAPickListAndTheRefusalOfItsChoiceTheFormKeepsTheFocus)
{
    auto *group = new MasterForm(QStringLiteral("Group"));
    auto *rakitan = new MasterForm(QStringLiteral("Rakitan"));
    host().addForm(group);
    host().addForm(rakitan);
    showWindow(&host());
    // The amount field of Rakitan is where the focus must return after both the list and the box.
    focus(rakitan->dbJumlah->objectName());

    // The list closes and the desktop hands the activation to another form;
    // the choice is then refused with a box.
    answerDialog([&](QDialog &) {
        host().setActiveSubWindow(group->subWindow());
        group->btnKeluar->setFocus();
        return QDialog::Accepted;
    });
    // The result of the list does not matter here. No events are run between its closing and the
    // warning, so the box is raised while the handler's switch to Group may still be in effect.
    PickForm list;
    list.showModal();
    Dialogs::warning(QStringLiteral("Pengisian Data Customer Tidak Lengkap* ..!"));
    settle();

    EXPECT_EQ(host().activeSubWindow(), rakitan->subWindow());
    EXPECT_EQ(focusedName(), QStringLiteral("dbJumlahRakitan"));
    group->closeForm();
    rakitan->closeForm();
    settle();
}

// A statement the server leaves unanswered: the dialog says how long the
// program has waited, closes by itself once the answer comes, and lets the
// user go on waiting or stop.
TEST_F(DialogsTest, TheServerWaitClosesOnTheAnswerOrLetsTheUserStop)
{
    // `goOn` is the expected return value. It is true both when the answer arrives and when the
    // user chooses to wait on; stopping alone gives false.
    struct Case {
        const char *what;
        const char *button; // pressed by the user; none: the answer comes
        bool goOn;
    };
    const Case cases[] = {
        {"the answer comes", nullptr, true},
        {"the user waits on", "btnTunggu", true},
        {"the user stops", "btnBerhenti", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bool arrived = false;
        QString shown;
        answerDialog([&](QDialog &d) {
            // Copied while the dialog is open and compared after the call, when the label may be
            // gone.
            shown = d.findChild<QLabel *>(QStringLiteral("lblServerWait"))->text();
            if (c.button) {
                QTest::mouseClick(d.findChild<QPushButton *>(QString::fromLatin1(c.button)), Qt::LeftButton);
            } else {
                // Setting the flag is all that happens from outside: the dialog has to notice it
                // through the predicate passed to askServerWait() and close itself. qWaitFor()
                // runs the event loop meanwhile, for at most 2000 ms.
                arrived = true;
                EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }, 2000));
            }
            return QDialog::Rejected; // a dialog closed meanwhile keeps its own result
        });
        // The first argument is the time waited so far in seconds; it reappears in the text as
        // "(12 detik)".
        EXPECT_EQ(ui::askServerWait(12, [&arrived] { return arrived; }), c.goOn);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Server database belum menjawab (12 detik).")))
            << shown.toStdString();
    }
}

// A wait of the screen's thread past half a second shows over the active
// window how long the program has waited, with the busy pointer, painted at
// once; it goes when the event loop runs again.
TEST_F(DialogsTest, AServerWaitIsShownOverTheWindowUntilTheEventLoopRunsAgain)
{
    QWidget window;
    window.resize(400, 300);
    showWindow(&window);
    // The progress label is placed over the active window, so the window is made active explicitly
    // and this is confirmed before the calls.
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    // Two calls in one wait, with no events run between them. The time is in milliseconds and
    // shown in seconds to one decimal: the second call's 1260 is 1.26 and reads "1.3 detik", so
    // the label has to be brought up to date.
    ui::showServerProgress(700);
    ui::showServerProgress(1260);
    QWidget *shown = ui::serverProgress();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->window(), &window);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(qobject_cast<QLabel *>(shown)->text(), QStringLiteral("Menunggu jawaban server database ... 1.3 detik"));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The label goes once events run, so `shown` is not used after this and the checks look it up
    // afresh. Override cursors form a stack; finding none after two calls shows that no extra one
    // was left behind.
    settle();
    EXPECT_EQ(ui::serverProgress(), nullptr);
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblServerProgress")), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
