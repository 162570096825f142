#pragma once

// The manual journal form `TFJurnalUmumEdit` ("Jurnal Umum") and the four
// cash and bank voucher forms (`TFJurnalBKM`, `TFJurnalBKK`, `TFJurnalBBM`,
// `TFJurnalBBK`): one form, given the voucher's member (none for the manual
// journal). The rules, the load, the save and the delete are
// ledger/JournalEntry's; the voucher print is ledger/VoucherPrint's.
//
// Lines: the account code is typed (the name follows) or the name chosen
// from its drop-down (the code follows); a line leaves the grid when it is
// posted without an account, without an amount or with both amounts; Down
// on the last line, or Insert, adds a line, prefilled with what balances the
// journal; the pop-up "Hapus" and Ctrl+Del take a line out of the grid, and
// the next save takes it out of the store.

#include "ledger/JournalEntry.h"

#include "app/DocumentForm.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ledger {

class JournalForm : public app::DocumentForm {
    Q_OBJECT
public:
    ~JournalForm() override;

    const VoucherMember *voucher() const { return m_voucher; }

    void btnSimpanClick();
    void btnHapusClick();
    void btnBatalClick();
    // Enter in the number box: loads the journal of the form's date and number.
    void loadJournal();
    // F1 and the number box's button: the journal list.
    void pickJournal();
    // The pop-up "Hapus": the current line leaves the grid.
    void removeLine();
    // Down on the last line, or Insert: a new line.
    void addLine();
    // The design button of a voucher form (super users).
    void btnDesignClick();

    ui::DateEdit *dbTanggal;
    QLineEdit *dbNoBukti;
    QPushButton *btnNoBukti;
    QLabel *lblJenis;
    QLineEdit *dbKeterangan;
    QComboBox *cbDivisi = nullptr;         // the manual journal's division: an empty item, then the divisions
    QLineEdit *dbPenerima = nullptr;       // a voucher's payer or payee
    QLabel *lblPosting;
    ui::DbGrid *GridJurnal;
    QMenu *PopupMenu1;
    QPushButton *btnHapus, *btnBatal, *btnSimpan, *btnKeluar;
    QPushButton *btnDesign = nullptr;
    db::MemTable dmdJurnal;

    // An account the grid offers: its code and name.
    struct Account {
        QString code;
        QString name;
    };

protected:
    JournalForm(QWidget *parent, const VoucherMember *voucher);
    void FormShow() override;

private:
    void readAccounts();
    void readDivisions();
    const Division *currentDivision() const;
    // The box shows the division of that index (-1: the empty item); its
    // name is written to the header.
    void chooseDivisionRow(int index);
    void drawNumber();
    // drawNumber() after a save or delete, which has its outcome already:
    // false when the server gave no number (the box is left empty and the
    // number owed to the next entry).
    bool drawNextNumber();
    void dateLeft();
    // After every answered save: the entries emptied, the date back to the
    // work date for a voucher, a new number (drawNextNumber()'s answer).
    bool resetAfterSave();
    void clearLines();
    std::vector<JournalLine> gridLines() const;
    void showTotals();
    // What a new line starts with.
    Prefill prefill() const;
    // The line rules: the faulty lines leave the grid, the current one too
    // when `withCurrent` (it is being left).
    void dropFaultyLines(bool withCurrent);
    void codeTyped();
    void nameChosen();
    static QString choiceText(const Account &account);
    QStringList nameChoices() const;
    bool firstLineCurrent() const;

    const VoucherMember *m_voucher;
    std::vector<Account> m_accounts;
    std::vector<Division> m_divisions;
    DivisionChoice m_division;
    bool m_loaded = false;       // the last load found the journal
    QDate m_loadedDate;
    QString m_loadedNumber;
    QDate m_shownDate;           // the date the number was drawn for
    bool m_numberOwed = false;   // the last draw failed: the next entry draws
    app::DrawnNumber m_drawn;    // the number of the new journal on the screen, until it is stored
    app::ScopedFlag m_dropping;  // a line is being dropped by its rules
    // The header the entries are bound to.
    static const db::Mapping<JournalHeader> &headerFields();
    db::StructRecord<JournalHeader> m_header{headerFields()};
    ui::RecordBinder m_binder{m_header, this};
};

class TFJurnalUmumEdit : public JournalForm {
    Q_OBJECT
public:
    explicit TFJurnalUmumEdit(QWidget *parent = nullptr);
};

// A voucher kind's code ("BKM") as a template argument.
template <std::size_t N>
struct VoucherKind {
    char code[N];
    constexpr VoucherKind(const char (&text)[N]) { std::copy_n(text, N, code); }
};

// The voucher form of kind `Kind`: a class of its own per kind, so that the
// menu opens and finds each apart.
template <VoucherKind Kind>
class VoucherForm : public JournalForm {
public:
    explicit VoucherForm(QWidget *parent = nullptr) : JournalForm(parent, voucherMember(QString::fromLatin1(Kind.code)))
    {
    }
};

using TFJurnalBKM = VoucherForm<"BKM">;
using TFJurnalBKK = VoucherForm<"BKK">;
using TFJurnalBBM = VoucherForm<"BBM">;
using TFJurnalBBK = VoucherForm<"BBK">;

} // namespace ledger
